// Every demo document loads whole, so the export of any of them works on the
// demo database: catalogues, indexes, norms and stored resources fit together.
#include "RecordFixture.h"

#include "Sm_itog.h"
#include "Unchecknewfields.h"
#include "Unreg_kat.h"
#include "Unsm_akt.h"
#include "Unsm_lim.h"
#include "Unsm_mash.h"
#include "Unsm_mat.h"

namespace {

class DemoDocumentsTest : public RecordTest {
protected:
    DemoDocumentsTest()
    {
        CheckNewFields(*connection);
        EnsureIallKodFrom(*connection, TTransactionDesc{1, xilREADCOMMITTED});
    }
};

TEST_F(DemoDocumentsTest, EveryDocumentLoadsWithItsLinesPricedAndItsLimits)
{
    const QList<QStringList> keys = SelectRows(*connection, QStringLiteral("select NSM from SM_ITOG order by NSM"));
    ASSERT_FALSE(keys.isEmpty());
    for (const QStringList& key : keys) {
        SCOPED_TRACE(key.value(0).toStdString());
        sm_itog document;
        document.nsm = key.value(0).toInt();
        ASSERT_EQ(FailureOf([&] { document.LoadFromDB(connection.get()); }), QString());
        for (int i = 0; i < document.Count(); ++i)
            if (auto* line = dynamic_cast<sm_akt*>(document.Items(i)); line && line->type == tlPvr)
                for (int j = 0; j < line->Count(); ++j)
                    if (auto* machine = dynamic_cast<sm_mash*>(line->Items(j)))
                        EXPECT_GT(machine->cena_tek, 0) << machine->kod_mash_f.toStdString();
    }
}

// Estimate 101: its lines in the order of their chain, each with what its
// priz_stm asks for, then its limited costs by nnn (stored out of that order).
TEST_F(DemoDocumentsTest, EstimateLinesAndLimitsComeInTheirOrder)
{
    sm_itog document;
    document.nsm = 1;
    document.LoadFromDB(connection.get());

    QStringList written;
    for (int i = 0; i < document.Count(); ++i) {
        TSerializeList* item = document.Items(i);
        if (auto* line = dynamic_cast<sm_akt*>(item))
            written << QStringLiteral("sm_akt %1: %2").arg(line->Ext3->nnn).arg(ItemNames(*line).mid(4).join(QLatin1Char(',')));
        else if (auto* limit = dynamic_cast<sm_lim*>(item))
            written << QStringLiteral("sm_lim %1").arg(limit->kod_zatr);
    }
    EXPECT_EQ(written, QStringList({"sm_akt 11: ", "sm_akt 12: ", "sm_akt 13: sm_calc,sm_calc,sm_mash,sm_mash",
                                    "sm_akt 14: sm_calc,sm_mash,sm_mat", "sm_lim 1", "sm_lim 2", "sm_lim 5"}));
}

} // namespace
