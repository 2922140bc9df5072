#pragma once
// Columns that newer versions of SM_ITOG and SM_AKT carry and older databases
// lack; the export module adds them itself where a probe shows them missing.
#include <QString>

class TSQLConnection;
struct TTransactionDesc;

// Probes the six start-up columns in order and adds each missing one. A
// creator's failure leaves at once; the later columns are not probed.
void CheckNewFields(TSQLConnection& connection);

// Each adds one column in the dialect of the connection ("OracleConnection" or
// "IBConnection"; any other name adds nothing). A failure carries the
// creator's name in parentheses after its message.
void CreateVarRaschMashSmItog(TSQLConnection& connection);
void CreatePrizLimItogSmItog(TSQLConnection& connection);
void CreateParentNnnSmAkt(TSQLConnection& connection);
void CreateVarRaschMashSmAkt(TSQLConnection& connection);
void CreatePrizObiemSmAkt(TSQLConnection& connection);
void CreateObiemOutSmAkt(TSQLConnection& connection);

// Runs one statement without result rows, the text sent as it stands.
void ExecSQLText(TSQLConnection& connection, const QString& sql);

// Adds SM_ITOG.IALL_KOD_FROM when missing, in a transaction of its own; never
// fails (a failure rolls the transaction back and is dropped).
void EnsureIallKodFrom(TSQLConnection& connection, const TTransactionDesc& desc);
