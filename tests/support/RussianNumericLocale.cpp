#include "RussianNumericLocale.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <clocale>

namespace {

const char* const kLocale = "ru_RU.UTF-8";

// The system's own Russian locale, or one compiled once into a folder of this run.
bool SelectRussianNumbers()
{
    if (std::setlocale(LC_NUMERIC, kLocale))
        return true;
    static QTemporaryDir folder;
    static const bool built = folder.isValid()
        && QProcess::execute(QStringLiteral("localedef"),
                             {QStringLiteral("-i"), QStringLiteral("ru_RU"), QStringLiteral("-f"), QStringLiteral("UTF-8"),
                              folder.filePath(QString::fromLatin1(kLocale))})
            >= 0;
    if (!built)
        return false;
    const QByteArray saved = qgetenv("LOCPATH");
    qputenv("LOCPATH", QFile::encodeName(folder.path()));
    const bool selected = std::setlocale(LC_NUMERIC, kLocale) != nullptr;
    if (saved.isNull())
        qunsetenv("LOCPATH");
    else
        qputenv("LOCPATH", saved);
    return selected;
}

} // namespace

RussianNumericLocale::RussianNumericLocale()
    : FSaved(std::setlocale(LC_NUMERIC, nullptr))
{
    FAvailable = SelectRussianNumbers() && std::localeconv()->decimal_point[0] == ',';
}

RussianNumericLocale::~RussianNumericLocale()
{
    std::setlocale(LC_NUMERIC, FSaved.c_str());
}
