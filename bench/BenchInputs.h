#pragma once
// The files the update and the loader read: an update file that renews every
// rate of the generated base, and a correction workbook of intervals over it.
#include "RateBase.h"

#include <QString>

// An update file in code page 1251 with sizes.Rates rates, three resources
// each (every hundredth rate brings a material that the catalogue lacks).
// Name it so that its number is the next update of the demo base (upd13.xml).
void WriteUpdateFile(const QString& fileName, const BenchSizes& sizes);

// A workbook of sizes.Rows interval rows, each covering all rates of one
// table of the base; a hundred corrections, each on several rows.
void WriteWorkbook(const QString& fileName, const BenchSizes& sizes);
