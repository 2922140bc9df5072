#pragma once
// Named parameters of a statement text: ":name" outside quoted literals,
// quoted identifiers and comments.
#include <QString>
#include <QStringList>
#include <memory>

struct TParsedStatement {
    // The text to prepare: every parameter replaced by "?", comments dropped so
    // that nothing in them can be read as a placeholder further down.
    QString Text;
    // The parameter name of each "?", in order; a name may occur several times.
    QStringList Occurrences;
    // Each name once, as first spelt, without regard to case.
    QStringList Names;
};

TParsedStatement ParseStatementParams(const QString& sql);

// The parse of a text, kept for the texts met before: a run sends a few
// texts many times.
std::shared_ptr<const TParsedStatement> ParsedStatement(const QString& sql);
