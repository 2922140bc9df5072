#pragma once
// Named parameters of a statement text: ":name" outside quoted literals,
// quoted identifiers and comments.
#include <QString>
#include <QStringList>

struct TParsedStatement {
    // The text to prepare: every parameter replaced by "?", comments dropped so
    // that nothing in them can be read as a placeholder further down.
    QString Text;
    // The parameter name of each "?", in order; a name may occur several times.
    QStringList Occurrences;
};

TParsedStatement ParseStatementParams(const QString& sql);
