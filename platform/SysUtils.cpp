#include "SysUtils.h"

#include <cctype>
#include <charconv>
#include <cmath>

QChar DecimalSeparator = QLatin1Char('.');

Exception::Exception(QString message) : FMessage(std::move(message)), FUtf8(FMessage.toStdString()) {}

void Exception::SetMessage(const QString& message)
{
    FMessage = message;
    FUtf8 = message.toStdString();
}

namespace {

bool isBlank(QChar c) { return c.unicode() <= 0x20; }

// Optional blanks, sign, digits, optional fraction, optional exponent, blanks.
bool parseFloat(const QString& text, double& value)
{
    QString s = Trim(text);
    if (s.isEmpty())
        return false;
    QByteArray ascii;
    ascii.reserve(s.size());
    int i = 0;
    const int n = s.size();
    auto digits = [&]() {
        int start = i;
        while (i < n && s[i].isDigit() && s[i].unicode() < 128)
            ascii.append(char(s[i++].unicode()));
        return i - start;
    };
    // from_chars takes a minus sign only.
    if (s[i] == QLatin1Char('-'))
        ascii.append('-');
    if (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))
        ++i;
    int intDigits = digits();
    int fracDigits = 0;
    if (i < n && s[i] == DecimalSeparator) {
        ++i;
        ascii.append('.');
        fracDigits = digits();
    }
    if (intDigits + fracDigits == 0)
        return false;
    bool negativeExponent = false;
    if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        ascii.append('e');
        ++i;
        if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
            negativeExponent = s[i] == QLatin1Char('-');
            ascii.append(char(s[i++].unicode()));
        }
        if (digits() == 0)
            return false;
    }
    if (i != n)
        return false;
    // Not strtod: it reads the decimal character of the C library's locale,
    // which QApplication takes from the desktop.
    const char* const last = ascii.constData() + ascii.size();
    const auto [end, error] = std::from_chars(ascii.constData(), last, value);
    if (error == std::errc::result_out_of_range && negativeExponent) {
        // Too small for a double reads as zero.
        value = ascii.startsWith('-') ? -0.0 : 0.0;
        return true;
    }
    return error == std::errc() && end == last;
}

} // namespace

int StrToInt(const QString& text)
{
    QString s = text;
    int i = 0;
    while (i < s.size() && s[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        negative = s[i++] == QLatin1Char('-');
    int base = 10;
    if (i < s.size() && s[i] == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == QLatin1Char('0') && (s[i + 1] == QLatin1Char('x') || s[i + 1] == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    const QString body = s.mid(i);
    bool ok = !body.isEmpty();
    for (QChar c : body)
        ok = ok && c.unicode() < 128 && (base == 16 ? isxdigit(c.unicode()) : isdigit(c.unicode()));
    qint64 v = ok ? body.toLongLong(&ok, base) : 0;
    if (negative)
        v = -v;
    if (!ok || v < INT32_MIN || v > INT32_MAX)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return int(v);
}

bool TryStrToFloat(const QString& text, double& value) { return parseFloat(text, value); }

double StrToFloat(const QString& text)
{
    double value = 0;
    if (!parseFloat(text, value))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return value;
}

QString FloatToStr(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0)
        return QStringLiteral("0");
    // Whole numbers of up to 15 digits print as they are: no formatting needed.
    if (std::fabs(value) < 1e15 && value == std::trunc(value))
        return QString::number(qint64(value));
    // Not snprintf: it writes the decimal character of the C library's locale.
    char buf[64];
    const char* const end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15).ptr;
    QString s = QString::fromLatin1(buf, end - buf);
    const qsizetype e = s.indexOf(QLatin1Char('e'));
    if (e >= 0) {
        QString mantissa = s.left(e);
        int exponent = s.mid(e + 1).toInt();
        s = mantissa + QLatin1Char('E') + QString::number(exponent);
    }
    s.replace(QLatin1Char('.'), DecimalSeparator);
    return s;
}

QString IntToStr(qint64 value) { return QString::number(value); }

QString Trim(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text[start]))
        ++start;
    while (end > start && isBlank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

double DateTimeToSerial(const QDate& date, const QTime& time)
{
    static const QDate dayZero(1899, 12, 30);
    const double day = double(dayZero.daysTo(date));
    const double fraction = time.isValid() ? time.msecsSinceStartOfDay() / 86400000.0 : 0.0;
    return day < 0 ? day - fraction : day + fraction;
}

QString FormatDateTime(const QString& format, const QDateTime& moment)
{
    struct Token {
        const char* text;
        QString (*render)(const QDateTime&);
    };
    static const Token tokens[] = {
        {"yyyy", [](const QDateTime& m) { return QString::number(m.date().year()).rightJustified(4, QLatin1Char('0')); }},
        {"dd", [](const QDateTime& m) { return QString::number(m.date().day()).rightJustified(2, QLatin1Char('0')); }},
        {"mm", [](const QDateTime& m) { return QString::number(m.date().month()).rightJustified(2, QLatin1Char('0')); }},
        {"hh", [](const QDateTime& m) { return QString::number(m.time().hour()).rightJustified(2, QLatin1Char('0')); }},
        {"nn", [](const QDateTime& m) { return QString::number(m.time().minute()).rightJustified(2, QLatin1Char('0')); }},
        {"ss", [](const QDateTime& m) { return QString::number(m.time().second()).rightJustified(2, QLatin1Char('0')); }},
    };
    QString out;
    for (qsizetype i = 0; i < format.size();) {
        bool matched = false;
        for (const Token& t : tokens) {
            const QLatin1StringView token(t.text);
            if (format.mid(i, token.size()).compare(token, Qt::CaseInsensitive) == 0) {
                out += t.render(moment);
                i += token.size();
                matched = true;
                break;
            }
        }
        if (!matched)
            out += format[i++];
    }
    return out;
}
