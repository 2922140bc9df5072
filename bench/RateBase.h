#pragma once
// The codes of the generated rate base, which the database, the update file
// and the workbook share: works of ten rates each, a hundred works to a
// collection (numbered from 301, clear of the demo's), ten sections of ten
// tables; materials and machines that the rates' norms name.
#include <QString>
#include <algorithm>

struct BenchSizes {
    int Lines = 1000;
    int Rates = 10000;
    int Rows = 1000;
    // Document headers besides the estimate, for the export window's lists.
    int Documents = 0;
};

class RateBase {
public:
    static constexpr int RatesPerWork = 10;

    explicit RateBase(int rates) : FRates(std::max(rates, 1)) {}

    int Rates() const { return FRates; }
    int Works() const { return (FRates + RatesPerWork - 1) / RatesPerWork; }
    static int WorkOf(int rate) { return rate / RatesPerWork; }
    static int NumberOf(int rate) { return rate % RatesPerWork + 1; }
    int RatesOf(int work) const { return std::min(RatesPerWork, FRates - work * RatesPerWork); }

    static int Collection(int work) { return 301 + work / 100; }
    static int Section(int work) { return work / 10 % 10 + 1; }
    static int Table(int work) { return work % 10 + 1; }
    static QString WorkCode(int work)
    {
        return QString::asprintf("%d-%02d-%03d", Collection(work), Section(work), Table(work));
    }
    static QString RateCode(int rate) { return WorkCode(WorkOf(rate)) + QString::asprintf("-%02d", NumberOf(rate)); }

    int Materials() const { return std::max(10, FRates / 5); }
    int Machines() const { return std::max(5, FRates / 20); }
    static QString MaterialCode(int material) { return QString::asprintf("501-%05d", material); }
    static QString MachineCode(int machine) { return QString::asprintf("95%04d", machine); }
    // The k-th material of a rate's norms: the base holds k = 0 and 1, the update brings 0 and 2.
    QString RateMaterial(int rate, int k) const { return MaterialCode((3 * rate + k) % Materials()); }
    QString RateMachine(int rate) const { return MachineCode(rate % Machines()); }

private:
    int FRates;
};
