/*
 * Implements the rounding, zero-checked division and text-parameter query helpers that the record
 * classes share.
 */
#include "Unexporthelpers.h"

#include <cmath>

double RoundTo2(double value)
{
    // Example: 3.14159 gives floor(314.659) * 0.01 = 3.14, and -1.2349 gives floor(-122.99) * 0.01
    // = -1.23.
    return std::floor((value + 0.005) * 100) * 0.01;
}

double DivideOrRaise(double dividend, double divisor)
{
    if (divisor == 0)
        throw Exception(QStringLiteral("Floating point division by zero"));
    return dividend / divisor;
}

std::unique_ptr<TSQLQuery> OpenQuery(TSQLConnection* connection, const QString& sql, TTextParams params)
{
    auto query = std::make_unique<TSQLQuery>(connection);
    query->SetSQL(sql);
    for (const auto& [name, value] : params)
        query->ParamByName(QString::fromLatin1(name)).SetAsString(value);
    query->Open();
    return query;
}
