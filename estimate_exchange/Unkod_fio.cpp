/*
 * Loads a signing person from KOD_FIO by code, and the position that person holds through an owned
 * qrvt_kod of type kod_dol. The position is serialized as a nested object and freed in the
 * destructor.
 */
#include "Unkod_fio.h"

#include "SqlExpr.h"

namespace {
// The same type builds dol and loads it, so the two cannot disagree.
const QString PositionType = QStringLiteral("kod_dol");
}

fio::fio()
    : dol(new qrvt_kod(PositionType))
{
}

fio::~fio()
{
    delete dol;
}

const TPropertyTable& fio::Properties() const
{
    static const TPropertyTable table = TPropertyTableOf<fio>()
                                            .Add(TPropertyKind::String, "kod", &fio::kod)
                                            .Add(TPropertyKind::String, "name", &fio::name)
                                            .Add(TPropertyKind::String, "phone", &fio::phone)
                                            .Add(TPropertyKind::Object, "dol", &fio::dol);
    return table;
}

void fio::LoadByCode(TSQLConnection* connection, const QString& code)
{
    QString positionCode = QStringLiteral("-1");
    {
        // Scoped so that the person query is closed before the position lookup opens its own.
        TSQLQuery query(connection);
        query.SetSQL(QStringLiteral("select * from KOD_FIO where kod_fio = :kod_fio"));
        query.ParamByName(QStringLiteral("kod_fio")).SetAsString(code);
        query.Open();
        if (query.Eof()) {
            kod = QStringLiteral("-1");
            name.clear();
            phone.clear();
        } else {
            // kod keeps the caller's text, not the stored column value.
            kod = code;
            name = query.FieldByName(QStringLiteral("fio")).AsString();
            phone = query.FieldByName(QStringLiteral("telephone")).AsString();
            positionCode = query.FieldByName(QStringLiteral("kod_dol")).AsString();
        }
    }
    dol->LoadByCode(connection, PositionType, positionCode);
}
