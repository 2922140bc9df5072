#pragma once
// One row of a codifier (objects, customers, sites, ... positions), the
// codifier chosen by its type, which is also the name of its table.
#include "Serialaze.h"

class TSQLConnection;

class qrvt_kod : public TSerializeList {
public:
    // A type missing from the codifier table becomes "UnKnow".
    explicit qrvt_kod(const QString& codifierType);

    QString ClassName() const override { return QStringLiteral("qrvt_kod"); }
    const TPropertyTable& Properties() const override;

    // Position of the type in the codifier table (0 to 9), -1 when absent.
    static int TypeIndex(const QString& codifierType);
    // Raise "Тип кодификатора <type> не найден." for a type missing from the table.
    static QString KeyColumn(const QString& codifierType);
    static QString NameColumn(const QString& codifierType);
    static QString TableName(const QString& codifierType);
    static QString SelectByCodeSQL(const QString& codifierType);

    // Raises "Запись с кодом <code> для кодификатора <type> не найдена." when no row has the code.
    void LoadByCode(TSQLConnection* connection, const QString& codifierType, const QString& code);

    QString type;
    QString kod;
    QString name;
};
