#pragma once
// The database the three jobs run on: a copy of the template with a rate
// base, one estimate of many lines and many document headers added.
#include "RateBase.h"

#include <QString>

// The estimate's caption in the export window's list (kind of work 20, number 9001).
inline const QString EstimateCaption = QStringLiteral("209001");

// Adds to the database the rate base of sizes.Rates rates (works, rates,
// labour, wages, norms, catalogue entries) and the estimate of sizes.Lines
// lines, each priced line with its accruals and stored machines and materials,
// and sizes.Documents further document headers (keys from FirstDocumentNsm).
constexpr int FirstDocumentNsm = 100001;

void FillDatabase(const QString& database, const BenchSizes& sizes);
