#include "FbFieldNames.h"

namespace {

// Names are nearly always ASCII: fold those without the Unicode tables.
char16_t Folded(QChar c)
{
    const char16_t code = c.unicode();
    if (code < 0x80)
        return code >= u'A' && code <= u'Z' ? char16_t(code + (u'a' - u'A')) : code;
    return c.toCaseFolded().unicode();
}

} // namespace

FbFieldNames::FbFieldNames(QStringList names) : FNames(std::move(names))
{
    FIndex.reserve(size_t(FNames.size()));
    for (int i = 0; i < FNames.size(); ++i)
        FIndex.emplace(FNames[i], i);
}

int FbFieldNames::IndexOf(const QString& name) const
{
    const auto found = FIndex.find(name);
    return found == FIndex.end() ? -1 : found->second;
}

size_t FbFieldNames::CaseInsensitiveHash::operator()(const QString& name) const
{
    size_t hash = 0;
    for (const QChar c : name)
        hash = hash * 31 + Folded(c);
    return hash;
}

bool FbFieldNames::CaseInsensitiveEqual::operator()(const QString& a, const QString& b) const
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && Folded(a[i]) != Folded(b[i]))
            return false;
    return true;
}
