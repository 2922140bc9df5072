#include "FbClient.h"

#include <QStringList>

namespace fb {

Firebird::IMaster* Master()
{
    static Firebird::IMaster* master = Firebird::fb_get_master_interface();
    return master;
}

Firebird::IUtil* Util()
{
    return Master()->getUtilInterface();
}

QString StatusText(const Firebird::IStatus* status)
{
    const ISC_STATUS* vector = status->getErrors();
    QStringList lines;
    char line[1024];
    while (fb_interpret(line, sizeof line, &vector) > 0)
        lines << QString::fromUtf8(line);
    return lines.join(QLatin1Char(' '));
}

Status::Status() : FWrapper(Master()->getStatus()) {}

Status::~Status()
{
    FWrapper.dispose();
}

} // namespace fb
