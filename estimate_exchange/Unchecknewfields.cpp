/*
 * Adds missing columns to the SM_ITOG and SM_AKT tables, choosing each statement by the
 * connection's name, either OracleConnection or IBConnection. CheckNewFields runs each probe
 * select, which asks for no real row (nsm=-1), and treats its failure as a column that must be
 * created. Each Create function adds its own column without probing first. CreateColumn rethrows
 * any error with the creator's name appended. EnsureIallKodFrom handles IALL_KOD_FROM separately:
 * it works inside a transaction, rolls back on failure and lets no error out.
 */
#include "Unchecknewfields.h"

#include "SqlExpr.h"

#include <QStringList>

namespace {

// Creator names the entry in rethrown errors; Probe fails when the column is absent; each
// dialect's list runs in order.
struct TNewColumn {
    const char* Creator;
    QString Probe;
    QStringList Oracle;
    QStringList InterBase;
};

// Shared by both dialects and run right after the VAR_RASCH_MASH column of SM_AKT is added.
const QString VarRaschMashCheck =
    QStringLiteral("alter table SM_AKT add constraint CHK_VAR_RASCH_MASH check (VAR_RASCH_MASH IN (1,2))");

// In the order in which they are probed and added.
const TNewColumn NewColumns[] = {
    {"CreateVarRaschMashSmItog", QStringLiteral("select var_rasch_mash from sm_itog where nsm=-1"),
     {QStringLiteral("ALTER TABLE SM_ITOG ADD VAR_RASCH_MASH NUMBER(10,0)")},
     {QStringLiteral("ALTER TABLE SM_ITOG ADD VAR_RASCH_MASH NUMERIC(10,0)")}},
    {"CreatePrizLimItogSmItog", QStringLiteral("select priz_lim_itog from sm_itog where nsm=-1"),
     {QStringLiteral("ALTER TABLE SM_ITOG ADD PRIZ_LIM_ITOG NUMBER(10,0)")},
     {QStringLiteral("ALTER TABLE SM_ITOG ADD PRIZ_LIM_ITOG NUMERIC(10,0)")}},
    {"CreateParentNnnSmAkt", QStringLiteral("select parent_nnn from sm_akt where nsm=-1"),
     {QStringLiteral("ALTER TABLE SM_AKT ADD PARENT_NNN NUMBER(18,0)")},
     {QStringLiteral("ALTER TABLE SM_AKT ADD PARENT_NNN NUMERIC(18,0)")}},
    {"CreateVarRaschMashSmAkt", QStringLiteral("select var_rasch_mash from sm_akt where nsm=-1"),
     {QStringLiteral("ALTER TABLE SM_AKT ADD VAR_RASCH_MASH NUMBER(10,0) DEFAULT 1"), VarRaschMashCheck},
     {QStringLiteral("ALTER TABLE SM_AKT ADD VAR_RASCH_MASH NUMERIC(10,0) DEFAULT 1"), VarRaschMashCheck}},
    {"CreatePrizObiemSmAkt", QStringLiteral("select priz_obiem from sm_akt where nsm=-1"),
     {QStringLiteral("ALTER TABLE SM_AKT ADD PRIZ_OBIEM NUMBER(10,0)")},
     {QStringLiteral("ALTER TABLE SM_AKT ADD PRIZ_OBIEM NUMERIC(10,0)")}},
    {"CreateObiemOutSmAkt", QStringLiteral("select obiem_out from sm_akt where nsm=-1"),
     {QStringLiteral("ALTER TABLE SM_AKT ADD OBIEM_OUT NUMBER(18,5)")},
     {QStringLiteral("ALTER TABLE SM_AKT ADD OBIEM_OUT NUMERIC(18,5)")}},
};

// A connection named neither OracleConnection nor IBConnection adds nothing and reports nothing.
// An error comes back as its message followed by the creator in parentheses, as in
// "...(CreateObiemOutSmAkt)".
void CreateColumn(TSQLConnection& connection, const TNewColumn& column)
{
    try {
        const QStringList* statements = nullptr;
        if (connection.ConnectionName == QLatin1String("OracleConnection"))
            statements = &column.Oracle;
        else if (connection.ConnectionName == QLatin1String("IBConnection"))
            statements = &column.InterBase;
        if (!statements)
            return;
        // The constraint follows only a column that was added.
        for (const QString& sql : *statements)
            ExecSQLText(connection, sql);
    } catch (const Exception& e) {
        throw Exception(e.Message() + QLatin1Char('(') + QLatin1String(column.Creator) + QLatin1Char(')'));
    }
}

} // namespace

void ExecSQLText(TSQLConnection& connection, const QString& sql)
{
    TSQLQuery query(&connection);
    // A one-off query with parameter checking off, for statements that return no rows.
    query.ParamCheck = false;
    query.SetSQL(sql);
    query.ExecSQL();
}

// Each index has to match the entry's place in NewColumns, from [0] to [5]; these functions add
// the column without a probe.
void CreateVarRaschMashSmItog(TSQLConnection& connection) { CreateColumn(connection, NewColumns[0]); }
void CreatePrizLimItogSmItog(TSQLConnection& connection) { CreateColumn(connection, NewColumns[1]); }
void CreateParentNnnSmAkt(TSQLConnection& connection) { CreateColumn(connection, NewColumns[2]); }
void CreateVarRaschMashSmAkt(TSQLConnection& connection) { CreateColumn(connection, NewColumns[3]); }
void CreatePrizObiemSmAkt(TSQLConnection& connection) { CreateColumn(connection, NewColumns[4]); }
void CreateObiemOutSmAkt(TSQLConnection& connection) { CreateColumn(connection, NewColumns[5]); }

void CheckNewFields(TSQLConnection& connection)
{
    // One query serves every probe; a failure while creating a column is not caught here, so the
    // columns after it are skipped.
    TSQLQuery query(&connection);
    for (const TNewColumn& column : NewColumns) {
        query.SetSQL(column.Probe);
        bool present = true;
        try {
            query.ExecSQL();
        } catch (...) {
            // A probe that fails for any reason reads as a missing column.
            present = false;
        }
        if (!present)
            CreateColumn(connection, column);
    }
}

void EnsureIallKodFrom(TSQLConnection& connection, const TTransactionDesc& desc)
{
    // Opening a select over the whole table provides the field list that FindField searches;
    // FindField returns null when the column is absent.
    TSQLQuery query;
    try {
        connection.StartTransaction(desc);
        query.SetSQLConnection(&connection);
        query.ParamCheck = false;
        query.ClearParams();
        query.SetSQL(QStringLiteral("select * from sm_itog"));
        query.Open();
        const bool present = query.FindField(QStringLiteral("IALL_KOD_FROM")) != nullptr;
        query.Close();
        if (!present) {
            query.SetSQL(QStringLiteral("ALTER TABLE SM_ITOG ADD IALL_KOD_FROM NUMERIC(10,0)"));
            query.ExecSQL();
        }
        // Commits only after the check and any ALTER have run; every failure goes to the rollback
        // below.
        connection.Commit(desc);
    } catch (...) {
        // The export goes on without the column; an open transaction must not
        // outlive the step.
        try {
            if (connection.InTransaction())
                connection.Rollback(desc);
        } catch (...) {
        }
    }
}
