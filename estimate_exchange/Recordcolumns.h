#pragma once
// Reading columns of a record's row by the export's rules, and freeing the
// items that a record owns.
#include "Serialaze.h"
#include "SqlExpr.h"

// NULL gives the empty text.
inline QString ColumnText(TSQLQuery& query, const QString& column)
{
    return query.FieldByName(column).AsString();
}

// NULL gives 0; a date or moment gives its class-library serial number.
inline double ColumnFloat(TSQLQuery& query, const QString& column)
{
    return query.FieldByName(column).AsFloat();
}

// NULL gives nullValue; otherwise the text converted to an integer.
inline int ColumnInt(TSQLQuery& query, const QString& column, int nullValue)
{
    TField& field = query.FieldByName(column);
    return field.IsNull() ? nullValue : field.AsInteger();
}

// Destroys every item of the record, once, and empties its list.
inline void FreeItems(TSerializeList& record)
{
    while (record.Count() > 0) {
        TSerializeList* item = record.Items(record.Count() - 1);
        record.Delete(record.Count() - 1);
        delete item;
    }
}
