#include "SqlParams.h"

#include <gtest/gtest.h>

namespace {

struct ParamCase {
    const char* sql;
    const char* sent;
    QStringList names;
};

class StatementParams : public ::testing::TestWithParam<ParamCase> {};

TEST_P(StatementParams, ReplacesOnlyRealParameters)
{
    const ParamCase& c = GetParam();
    const TParsedStatement parsed = ParseStatementParams(QString::fromUtf8(c.sql));
    EXPECT_EQ(parsed.Text, QString::fromUtf8(c.sent));
    EXPECT_EQ(parsed.Occurrences, c.names);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StatementParams,
    ::testing::Values(
        ParamCase{"select * from t where a=:a and b = :B_2", "select * from t where a=? and b = ?", {"a", "B_2"}},
        ParamCase{"update t set x=:v where y=:V or z=:v", "update t set x=? where y=? or z=?", {"v", "V", "v"}},
        ParamCase{"select ':a', \"COL:b\" from t where c=:c", "select ':a', \"COL:b\" from t where c=?", {"c"}},
        ParamCase{"select 'it''s :a' from t where c=:c", "select 'it''s :a' from t where c=?", {"c"}},
        ParamCase{"select a -- where b=:b\nfrom t where c=:c", "select a \nfrom t where c=?", {"c"}},
        ParamCase{"select a /* :b */ from t where c=(:c)", "select a   from t where c=(?)", {"c"}},
        ParamCase{"select a::b, 'x' || :кол from t", "select a::b, 'x' || ? from t", {"кол"}},
        ParamCase{"select a : b from t -- :tail", "select a : b from t ", {}},
        ParamCase{"values (:a,:b)", "values (?,?)", {"a", "b"}}));

} // namespace
