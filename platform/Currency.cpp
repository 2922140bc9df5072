#include "Currency.h"
#include "SysUtils.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>

double ScaledToDouble(qint64 value, int scale)
{
    // Both exact, so one division rounds once.
    static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                              1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const qint64 exact = qint64(1) << 53;
    if (value >= -exact && value <= exact && scale <= 0 && -scale < int(std::size(kPowersOfTen)))
        return double(value) / kPowersOfTen[-scale];
    // Beyond that the decimal text converts with one rounding.
    const QByteArray text = QByteArray::number(value) + 'e' + QByteArray::number(scale);
    double result = 0;
    std::from_chars(text.constData(), text.constData() + text.size(), result);
    return result;
}

double Currency::ToDouble() const
{
    return ScaledToDouble(Units, -4);
}

Currency Currency::FromDouble(double value)
{
    // 2^50 is beyond the range already; below it the exact product fits 128 bits.
    if (!(std::fabs(value) < 0x1p50))
        throw Exception(QStringLiteral("Invalid floating point operation"));
    // |value| = mantissa * 2^-shift exactly, with a whole mantissa of 53 bits.
    int exponent = 0;
    const auto mantissa = static_cast<unsigned __int128>(std::ldexp(std::frexp(std::fabs(value), &exponent), 53));
    const int shift = 53 - exponent;
    using u128 = unsigned __int128;
    const u128 units = shift < 128 ? (mantissa * 10000u + (u128(1) << (shift - 1))) >> shift : 0;
    if (units > u128(std::numeric_limits<qint64>::max()))
        throw Exception(QStringLiteral("Invalid floating point operation"));
    return {value < 0 ? -qint64(units) : qint64(units)};
}

QDataStream& operator<<(QDataStream& out, const Currency& value)
{
    return out << value.Units;
}

QDataStream& operator>>(QDataStream& in, Currency& value)
{
    return in >> value.Units;
}
