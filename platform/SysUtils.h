#pragma once
// Class-library core: the exception family, text conversions and the module's
// decimal separator. Each module links its own copy, so the separator is per module.
#include <QDateTime>
#include <QString>
#include <exception>
#include <string>

class Exception : public std::exception {
public:
    explicit Exception(QString message);
    const QString& Message() const { return FMessage; }
    void SetMessage(const QString& message);
    const char* what() const noexcept override { return FUtf8.c_str(); }

private:
    QString FMessage;
    std::string FUtf8;
};

class EConvertError : public Exception {
public:
    using Exception::Exception;
};

class EDatabaseError : public Exception {
public:
    using Exception::Exception;
};

// The module-wide decimal separator used by StrToFloat and FloatToStr.
extern QChar DecimalSeparator;

// Restores the decimal separator on every path out of a scope.
class DecimalSeparatorScope {
public:
    explicit DecimalSeparatorScope(QChar separator) : FSaved(DecimalSeparator) { DecimalSeparator = separator; }
    ~DecimalSeparatorScope() { DecimalSeparator = FSaved; }
    DecimalSeparatorScope(const DecimalSeparatorScope&) = delete;
    DecimalSeparatorScope& operator=(const DecimalSeparatorScope&) = delete;

private:
    QChar FSaved;
};

// Raises EConvertError "'%s' is not a valid integer value".
int StrToInt(const QString& text);
// Raises EConvertError "'%s' is not a valid floating point value"; the decimal
// separator is DecimalSeparator only.
double StrToFloat(const QString& text);
bool TryStrToFloat(const QString& text, double& value);
// General format, 15 significant digits, DecimalSeparator as separator.
QString FloatToStr(double value);
QString IntToStr(qint64 value);
// Removes blanks and control characters (everything up to U+0020) at both ends.
QString Trim(const QString& text);
// Delphi-style format: dd mm yyyy hh nn ss, ':' is the time separator; other
// characters stand as they are.
QString FormatDateTime(const QString& format, const QDateTime& moment);
// The class library's date-time number: days since 30.12.1899 with the time
// of day as the fraction; before that day the fraction still counts forward
// from midnight (29.12.1899 12:00 is -1.5).
double DateTimeToSerial(const QDate& date, const QTime& time);
