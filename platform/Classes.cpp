#include "Classes.h"

#include "Cp1251.h"
#include "SysUtils.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>

int TStrings::Add(const QString& line)
{
    const int index = Count();
    Insert(index, line);
    return index;
}

void TStrings::AddStrings(const TStrings& other)
{
    for (int i = 0; i < other.Count(); ++i)
        Add(other.Get(i));
}

QString TStrings::Text() const
{
    // Sized first: a list may hold a whole document in one line.
    qsizetype size = 0;
    for (int i = 0; i < Count(); ++i)
        size += Get(i).size() + 2;
    QString text;
    text.reserve(size);
    for (int i = 0; i < Count(); ++i) {
        text += Get(i);
        text += QLatin1String("\r\n");
    }
    return text;
}

void TStrings::SetText(const QString& text)
{
    Clear();
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        qsizetype end = start;
        while (end < n && text[end] != QLatin1Char('\r') && text[end] != QLatin1Char('\n'))
            ++end;
        Add(text.mid(start, end - start));
        if (end < n && text[end] == QLatin1Char('\r'))
            ++end;
        if (end < n && text[end] == QLatin1Char('\n'))
            ++end;
        start = end;
    }
}

int TStrings::IndexOf(const QString& line) const
{
    const Qt::CaseSensitivity cs = CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (int i = 0; i < Count(); ++i)
        if (Get(i).compare(line, cs) == 0)
            return i;
    return -1;
}

QString TStrings::Names(int index) const
{
    const QString line = Get(index);
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : line.left(eq);
}

int TStrings::IndexOfName(const QString& name) const
{
    const Qt::CaseSensitivity cs = CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (int i = 0; i < Count(); ++i) {
        const QString line = Get(i);
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && QStringView(line).left(eq).compare(name, cs) == 0)
            return i;
    }
    return -1;
}

QString TStrings::Values(const QString& name) const
{
    const int i = IndexOfName(name);
    return i < 0 ? QString() : Get(i).mid(name.size() + 1);
}

void TStrings::SetValue(const QString& name, const QString& value)
{
    const int i = IndexOfName(name);
    if (value.isEmpty()) {
        if (i >= 0)
            Delete(i);
    } else if (i >= 0) {
        Put(i, name + QLatin1Char('=') + value);
    } else {
        Add(name + QLatin1Char('=') + value);
    }
}

QStringList TStrings::ToStringList() const
{
    QStringList lines;
    for (int i = 0; i < Count(); ++i)
        lines.append(Get(i));
    return lines;
}

void TStrings::LoadFromFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    SetText(FromCp1251(file.readAll()));
}

void TStrings::SaveToFile(const QString& fileName) const
{
    SaveFileReplacing(fileName, ToCp1251(Text()));
}

void SaveFileReplacing(const QString& fileName, const QByteArray& bytes)
{
    // Written beside and renamed over the file, so a failed save keeps the old
    // one. Unbuffered, so that every write reports its own failure, and synced
    // before the rename, so that a full disk is found while the old file stays.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw Exception(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString()));
    const auto writeFailed = [&fileName](const QString& reason) {
        return Exception(QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, reason));
    };
    // A short write is followed by another, which then names the reason.
    for (qsizetype written = 0; written < bytes.size();) {
        const qint64 count = file.write(bytes.constData() + written, bytes.size() - written);
        if (count <= 0)
            throw writeFailed(file.errorString());
        written += count;
    }
    if (!file.flush())
        throw writeFailed(file.errorString());
    if (::fsync(file.handle()) != 0)
        throw writeFailed(QString::fromLocal8Bit(std::strerror(errno)));
    if (!file.commit())
        throw writeFailed(file.errorString());
}

void TStringList::CheckIndex(int index, int limit) const
{
    if (index < 0 || index > limit)
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
}

QString TStringList::Get(int index) const
{
    CheckIndex(index, Count() - 1);
    return FLines.at(index);
}

void TStringList::Put(int index, const QString& line)
{
    CheckIndex(index, Count() - 1);
    FLines[index] = line;
}

void TStringList::Insert(int index, const QString& line)
{
    CheckIndex(index, Count());
    FLines.insert(index, line);
}

void TStringList::Delete(int index)
{
    CheckIndex(index, Count() - 1);
    FLines.removeAt(index);
}
