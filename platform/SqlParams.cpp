#include "SqlParams.h"

#include <QHash>

namespace {

bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

} // namespace

TParsedStatement ParseStatementParams(const QString& sql)
{
    TParsedStatement result;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == u'\'' || c == u'"') {
            // A doubled quote inside a literal simply closes and reopens it.
            const qsizetype close = sql.indexOf(c, i + 1);
            const qsizetype end = close < 0 ? n : close + 1;
            result.Text += sql.mid(i, end - i);
            i = end;
        } else if (c == u'-' && i + 1 < n && sql.at(i + 1) == u'-') {
            const qsizetype eol = sql.indexOf(u'\n', i);
            i = eol < 0 ? n : eol;
        } else if (c == u'/' && i + 1 < n && sql.at(i + 1) == u'*') {
            const qsizetype close = sql.indexOf(QLatin1String("*/"), i + 2);
            i = close < 0 ? n : close + 2;
            result.Text += u' ';
        } else if (c == u':' && i + 1 < n && sql.at(i + 1) == u':') {
            result.Text += QLatin1String("::");
            i += 2;
        } else if (c == u':' && i + 1 < n && isNameChar(sql.at(i + 1))) {
            qsizetype end = i + 1;
            while (end < n && isNameChar(sql.at(end)))
                ++end;
            const QString name = sql.mid(i + 1, end - i - 1);
            if (!result.Names.contains(name, Qt::CaseInsensitive))
                result.Names.append(name);
            result.Occurrences.append(name);
            result.Text += u'?';
            i = end;
        } else {
            result.Text += c;
            ++i;
        }
    }
    return result;
}

std::shared_ptr<const TParsedStatement> ParsedStatement(const QString& sql)
{
    // Statement files bring many texts seen once; the cache starts over when full.
    static QHash<QString, std::shared_ptr<const TParsedStatement>> parsed;
    if (const auto known = parsed.constFind(sql); known != parsed.constEnd())
        return *known;
    if (parsed.size() >= 1024)
        parsed.clear();
    auto statement = std::make_shared<const TParsedStatement>(ParseStatementParams(sql));
    parsed.insert(sql, statement);
    return statement;
}
