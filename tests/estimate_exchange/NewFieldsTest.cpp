// The newer columns of SM_ITOG and SM_AKT: probes, creators and their texts in
// both dialects, and the per-export IALL_KOD_FROM step.
#include "SqlExpr.h"
#include "TestDatabase.h"
#include "Unchecknewfields.h"

#include <gtest/gtest.h>

namespace {

// One probe per column, in the order CheckNewFields checks them; nsm=-1 matches no row, so each
// select only shows whether its column exists.
const QStringList Probes = {
    "select var_rasch_mash from sm_itog where nsm=-1", "select priz_lim_itog from sm_itog where nsm=-1",
    "select parent_nnn from sm_akt where nsm=-1",      "select var_rasch_mash from sm_akt where nsm=-1",
    "select priz_obiem from sm_akt where nsm=-1",      "select obiem_out from sm_akt where nsm=-1",
};

// Sent only right after the VAR_RASCH_MASH column of SM_AKT is added, never for the SM_ITOG column
// of the same name.
const QString ConstraintText = "alter table SM_AKT add constraint CHK_VAR_RASCH_MASH check (VAR_RASCH_MASH IN (1,2))";

// Reads the Firebird system table, where names are kept upper-case, so callers pass table and
// column in upper case.
bool HasColumn(TSQLConnection& connection, const QString& table, const QString& column)
{
    return !SelectRows(connection, QStringLiteral("select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME = '%1' "
                                                  "and RDB$FIELD_NAME = '%2'")
                                       .arg(table, column))
                .isEmpty();
}

bool HasConstraint(TSQLConnection& connection, const QString& name)
{
    return !SelectRows(connection, QStringLiteral("select 1 from RDB$RELATION_CONSTRAINTS where "
                                                  "RDB$CONSTRAINT_NAME = '%1'")
                                       .arg(name))
                .isEmpty();
}

// The case-insensitive match also keeps the lower-case "alter table ... add constraint" text, so a
// constraint attempt shows up here too.
QStringList AlterStatements(const QStringList& trace)
{
    QStringList alters;
    for (const QString& sql : trace)
        if (sql.startsWith(QLatin1String("ALTER"), Qt::CaseInsensitive))
            alters << sql;
    return alters;
}

// Each test gets its own fresh TestDatabase, so columns added by one test never reach another.
class NewFieldsTest : public ::testing::Test {
protected:
    TestDatabase Db;
};

TEST_F(NewFieldsTest, OlderDatabaseGetsEverySixColumnOnceWithTheInterBaseTypes)
{
    auto connection = Db.Connect();
    CheckNewFields(*connection);

    // Each probe is followed by its ALTER, and the constraint comes only after the SM_AKT
    // VAR_RASCH_MASH column, before the next probe.
    EXPECT_EQ(connection->Trace(),
              QStringList({Probes[0], "ALTER TABLE SM_ITOG ADD VAR_RASCH_MASH NUMERIC(10,0)",
                           Probes[1], "ALTER TABLE SM_ITOG ADD PRIZ_LIM_ITOG NUMERIC(10,0)",
                           Probes[2], "ALTER TABLE SM_AKT ADD PARENT_NNN NUMERIC(18,0)",
                           Probes[3], "ALTER TABLE SM_AKT ADD VAR_RASCH_MASH NUMERIC(10,0) DEFAULT 1", ConstraintText,
                           Probes[4], "ALTER TABLE SM_AKT ADD PRIZ_OBIEM NUMERIC(10,0)",
                           Probes[5], "ALTER TABLE SM_AKT ADD OBIEM_OUT NUMERIC(18,5)"}));
    EXPECT_TRUE(HasConstraint(*connection, "CHK_VAR_RASCH_MASH"));
    // The constraint holds: only 1 or 2.
    EXPECT_THROW(ExecSQLText(*connection, "update SM_AKT set VAR_RASCH_MASH = 3"), Exception);

    connection->ClearTrace();
    // On the second run every probe succeeds, so the trace holds the six probes and no ALTER at
    // all.
    CheckNewFields(*connection);
    EXPECT_EQ(connection->Trace(), Probes);
}

TEST_F(NewFieldsTest, OnlyTheMissingColumnIsAdded)
{
    auto connection = Db.Connect();
    // Five of the six columns are made directly, bypassing the checker; ClearTrace then leaves
    // only the check's own statements to compare.
    for (const char* ddl : {"ALTER TABLE SM_ITOG ADD VAR_RASCH_MASH NUMERIC(10,0)",
                            "ALTER TABLE SM_ITOG ADD PRIZ_LIM_ITOG NUMERIC(10,0)",
                            "ALTER TABLE SM_AKT ADD PARENT_NNN NUMERIC(18,0)",
                            "ALTER TABLE SM_AKT ADD VAR_RASCH_MASH NUMERIC(10,0)",
                            "ALTER TABLE SM_AKT ADD PRIZ_OBIEM NUMERIC(10,0)"})
        ExecSQLText(*connection, ddl);
    connection->ClearTrace();

    CheckNewFields(*connection);

    // SM_AKT VAR_RASCH_MASH already exists here, so no constraint is attempted and the single
    // ALTER is the sixth column.
    EXPECT_EQ(AlterStatements(connection->Trace()), QStringList{"ALTER TABLE SM_AKT ADD OBIEM_OUT NUMERIC(18,5)"});
    EXPECT_TRUE(HasColumn(*connection, "SM_AKT", "OBIEM_OUT"));
}

TEST_F(NewFieldsTest, AnotherConnectionNameAddsNothingAndSucceeds)
{
    // With a name other than the IBConnection and OracleConnection names used below, every probe
    // fails, yet nothing is added and nothing throws.
    auto connection = Db.Connect("MyConnection");
    EXPECT_NO_THROW(CheckNewFields(*connection));
    EXPECT_EQ(connection->Trace(), Probes);
    EXPECT_FALSE(HasColumn(*connection, "SM_ITOG", "VAR_RASCH_MASH"));
}

// A creator, its name as it must end the failure message, and the exact text it must send on an
// Oracle-named and on an InterBase-named connection.
struct CreatorCase {
    void (*Creator)(TSQLConnection&);
    const char* Name;
    const char* OracleText;
    const char* InterBaseText;
};

const CreatorCase Creators[] = {
    {CreateVarRaschMashSmItog, "CreateVarRaschMashSmItog", "ALTER TABLE SM_ITOG ADD VAR_RASCH_MASH NUMBER(10,0)",
     "ALTER TABLE SM_ITOG ADD VAR_RASCH_MASH NUMERIC(10,0)"},
    {CreatePrizLimItogSmItog, "CreatePrizLimItogSmItog", "ALTER TABLE SM_ITOG ADD PRIZ_LIM_ITOG NUMBER(10,0)",
     "ALTER TABLE SM_ITOG ADD PRIZ_LIM_ITOG NUMERIC(10,0)"},
    {CreateParentNnnSmAkt, "CreateParentNnnSmAkt", "ALTER TABLE SM_AKT ADD PARENT_NNN NUMBER(18,0)",
     "ALTER TABLE SM_AKT ADD PARENT_NNN NUMERIC(18,0)"},
    {CreateVarRaschMashSmAkt, "CreateVarRaschMashSmAkt", "ALTER TABLE SM_AKT ADD VAR_RASCH_MASH NUMBER(10,0) DEFAULT 1",
     "ALTER TABLE SM_AKT ADD VAR_RASCH_MASH NUMERIC(10,0) DEFAULT 1"},
    {CreatePrizObiemSmAkt, "CreatePrizObiemSmAkt", "ALTER TABLE SM_AKT ADD PRIZ_OBIEM NUMBER(10,0)",
     "ALTER TABLE SM_AKT ADD PRIZ_OBIEM NUMERIC(10,0)"},
    {CreateObiemOutSmAkt, "CreateObiemOutSmAkt", "ALTER TABLE SM_AKT ADD OBIEM_OUT NUMBER(18,5)",
     "ALTER TABLE SM_AKT ADD OBIEM_OUT NUMERIC(18,5)"},
};

// Firebird rejects the Oracle type and, on a second run, a column that exists:
// either way the database's message comes back with the creator's name after it.
TEST_F(NewFieldsTest, CreatorsSendTheirDialectsTextAndNameTheirFailure)
{
    // Both connections reach the same Firebird database; only the name differs, so the dialect of
    // the text follows the connection name, not the server.
    auto oracle = Db.Connect("OracleConnection");
    auto interbase = Db.Connect();
    for (const CreatorCase& creator : Creators) {
        SCOPED_TRACE(creator.Name);
        // For example "(CreateObiemOutSmAkt)" for the last case.
        const QString suffix = QStringLiteral("(%1)").arg(creator.Name);

        oracle->ClearTrace();
        try {
            creator.Creator(*oracle);
            ADD_FAILURE() << "NUMBER is no Firebird type";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().endsWith(suffix)) << e.Message().toStdString();
            // The message must be longer than the suffix, so the database's own text comes before
            // the creator's name.
            EXPECT_GT(e.Message().size(), suffix.size());
        }
        // A column that was not added gets no constraint.
        EXPECT_EQ(oracle->Trace(), QStringList{creator.OracleText});

        interbase->ClearTrace();
        creator.Creator(*interbase);
        // Only the first statement is compared, since the SM_AKT VAR_RASCH_MASH creator also sends
        // the constraint after its column.
        EXPECT_EQ(interbase->Trace().value(0), creator.InterBaseText);
        try {
            creator.Creator(*interbase);
            ADD_FAILURE() << "the column exists already";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().endsWith(suffix)) << e.Message().toStdString();
        }
    }
}

// The name clash makes the constraint fail after the SM_AKT VAR_RASCH_MASH column is added; the
// check stops there and the columns already added stay.
TEST_F(NewFieldsTest, FailingCreatorStopsTheCheckAndKeepsTheEarlierColumns)
{
    auto connection = Db.Connect();
    // Constraint names are unique in a database: the SM_AKT constraint cannot be added.
    ExecSQLText(*connection, "alter table SM_ITOG add constraint CHK_VAR_RASCH_MASH check (NSM > 0)");
    connection->ClearTrace();

    try {
        CheckNewFields(*connection);
        ADD_FAILURE() << "the constraint exists already";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().endsWith("(CreateVarRaschMashSmAkt)")) << e.Message().toStdString();
    }
    // The probes of PRIZ_OBIEM and OBIEM_OUT are never sent once a creator fails.
    EXPECT_FALSE(connection->Trace().contains(Probes[4]));
    EXPECT_FALSE(connection->Trace().contains(Probes[5]));
    EXPECT_TRUE(HasColumn(*connection, "SM_ITOG", "PRIZ_LIM_ITOG"));
    // The column whose constraint failed is still present, so the ALTER and the failed constraint
    // were not undone together.
    EXPECT_TRUE(HasColumn(*connection, "SM_AKT", "VAR_RASCH_MASH"));
    EXPECT_FALSE(HasColumn(*connection, "SM_AKT", "PRIZ_OBIEM"));

    // The next check finds the column and does not try its constraint again.
    connection->ClearTrace();
    CheckNewFields(*connection);
    EXPECT_FALSE(connection->Trace().contains(ConstraintText));
    EXPECT_EQ(AlterStatements(connection->Trace()),
              QStringList({"ALTER TABLE SM_AKT ADD PRIZ_OBIEM NUMERIC(10,0)",
                           "ALTER TABLE SM_AKT ADD OBIEM_OUT NUMERIC(18,5)"}));
}

TEST_F(NewFieldsTest, IallKodFromIsAddedOnlyWhenMissing)
{
    // The same transaction description is used for both connection names.
    const TTransactionDesc desc{1, xilREADCOMMITTED};
    // A fresh database for each name; both get the NUMERIC text, so this step does not switch
    // dialect by connection name.
    for (const QString name : {"IBConnection", "OracleConnection"}) {
        SCOPED_TRACE(name.toStdString());
        TestDatabase db;
        auto connection = db.Connect(name);

        EnsureIallKodFrom(*connection, desc);
        EXPECT_EQ(AlterStatements(connection->Trace()),
                  QStringList{"ALTER TABLE SM_ITOG ADD IALL_KOD_FROM NUMERIC(10,0)"});
        // The step ends its own transaction, so none is left open on the connection.
        EXPECT_FALSE(connection->InTransaction());
        EXPECT_TRUE(HasColumn(*connection, "SM_ITOG", "IALL_KOD_FROM"));

        connection->ClearTrace();
        EnsureIallKodFrom(*connection, desc);
        // The second call only reads sm_itog, finds IALL_KOD_FROM among its fields and sends no
        // ALTER.
        EXPECT_EQ(connection->Trace(), QStringList{"select * from sm_itog"});
    }
}

// The step only needs the field names of sm_itog, which come with its first
// row: a later row that cannot even be fetched must not stop it. (Reading
// every row of a large database on each press of the button is what this
// guards against.) Disabled while the SQL layer on Qt's driver fetches every
// row at Open; it passes once Open reads rows as Next asks for them.
TEST_F(NewFieldsTest, IallKodFromLearnsTheColumnsWithoutFetchingEveryRow)
{
    auto connection = Db.Connect();
    // A computed column that divides by NSM - 999 makes only a row with NSM 999 fail when it is
    // fetched.
    ExecSQLText(*connection, "alter table SM_ITOG add FETCH_PROBE computed by (1 / (NSM - 999))");
    ExecSQLText(*connection, "insert into SM_ITOG (NSM, AKT_SM, READ_ONLY, VID_SM, REG_N) values (999, 1, 0, 10, '999')");
    // These two preconditions prove the first row can be fetched but a full fetch cannot.
    ASSERT_NO_THROW(SelectRows(*connection, "select first 1 * from sm_itog"));
    ASSERT_ANY_THROW(SelectRows(*connection, "select * from sm_itog"));
    connection->ClearTrace();

    EnsureIallKodFrom(*connection, {1, xilREADCOMMITTED});

    // Only the select and the ALTER may be sent; a failed fetch would have stopped the step before
    // its ALTER.
    EXPECT_EQ(connection->Trace(),
              QStringList({"select * from sm_itog", "ALTER TABLE SM_ITOG ADD IALL_KOD_FROM NUMERIC(10,0)"}));
    EXPECT_TRUE(HasColumn(*connection, "SM_ITOG", "IALL_KOD_FROM"));
}

TEST_F(NewFieldsTest, IallKodFromFailureIsSwallowedAndEndsItsTransaction)
{
    auto connection = Db.Connect();
    // With both tables gone, the step's statements fail inside it.
    ExecSQLText(*connection, "drop table SM_AKT");
    ExecSQLText(*connection, "drop table SM_ITOG");

    // The failure is not passed on, and the transaction the step began is not left open.
    EXPECT_NO_THROW(EnsureIallKodFrom(*connection, {1, xilREADCOMMITTED}));
    EXPECT_FALSE(connection->InTransaction());

    // A connection to a database file that does not exist, never opened: the step must not throw
    // here either.
    TSQLConnection unreachable;
    unreachable.ConnectionName = "IBConnection";
    unreachable.DriverName = "Interbase";
    unreachable.Params().Add("Database=" + Db.FileName() + ".missing");
    unreachable.Params().Add("User_Name=SYSDBA");
    EXPECT_NO_THROW(EnsureIallKodFrom(unreachable, {1, xilREADCOMMITTED}));
}

} // namespace
