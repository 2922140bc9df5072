// References of a document header to codifiers, estimate kinds, object types
// and signatories, loaded by code.
#include "SqlExpr.h"
#include "TestDatabase.h"
#include "Unchecknewfields.h"
#include "Unkod_fio.h"
#include "Unqrvt_kod.h"
#include "Untip_ob.h"
#include "Unvid_sm.h"

#include <gtest/gtest.h>

namespace {

class CodifierTest : public ::testing::Test {
protected:
    TestDatabase Db;
    std::unique_ptr<TSQLConnection> Connection = Db.Connect();

    QString LoadError(const std::function<void()>& load)
    {
        try {
            load();
        } catch (const Exception& e) {
            return e.Message();
        }
        return {};
    }
};

TEST(CodifierTypes, ConstructorKeepsOnlyKnownTypes)
{
    EXPECT_EQ(qrvt_kod("kod_zak").type, "kod_zak");
    EXPECT_EQ(qrvt_kod("KOD_ZAK").type, "UnKnow");
    EXPECT_EQ(qrvt_kod("kod_dol").type, "kod_dol");
    const qrvt_kod record("kod_spos");
    EXPECT_TRUE(record.kod.isEmpty());
    EXPECT_TRUE(record.name.isEmpty());
}

TEST(CodifierTypes, LookupsByType)
{
    const struct {
        QString Type;
        int Index;
        QString Statement;
    } cases[] = {
        {"kod_obct", 0, "select kod_ob as kod, naim_ob as name from kod_obct where kod_ob = :kod"},
        {"kod_zak", 1, "select kod_zakazchik as kod, naim_zak as name from kod_zak where kod_zakazchik = :kod"},
        {"kod_str", 2, "select kod_str as kod, naim_str as name from kod_str where kod_str = :kod"},
        {"kod_podr", 3, "select kod_podr as kod, naim_podr as name from kod_podr where kod_podr = :kod"},
        {"kod_uch", 4, "select kod_uch as kod, naim_uch as name from kod_uch where kod_uch = :kod"},
        {"kod_plos", 5, "select kod_plosh as kod, naim_plosh as name from kod_plos where kod_plosh = :kod"},
        {"kod_pdra", 6, "select kod_podrad as kod, podrad as name from kod_pdra where kod_podrad = :kod"},
        {"kod_spos", 7, "select kod_sposob as kod, sposob as name from kod_spos where kod_sposob = :kod"},
        {"kod_dol", 8, "select dol_kod as kod, dol_nai as name from kod_dol where dol_kod = :kod"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qrvt_kod::TypeIndex(c.Type), c.Index) << c.Type.toStdString();
        EXPECT_EQ(qrvt_kod::SelectByCodeSQL(c.Type), c.Statement);
        EXPECT_EQ(qrvt_kod::TableName(c.Type), c.Type);
    }
    EXPECT_EQ(qrvt_kod::TypeIndex("KOD_ZAK"), -1);
    EXPECT_EQ(qrvt_kod::TypeIndex(""), 9);
    EXPECT_EQ(qrvt_kod::KeyColumn(""), "");

    for (const auto& lookup : {&qrvt_kod::KeyColumn, &qrvt_kod::NameColumn, &qrvt_kod::TableName,
                               &qrvt_kod::SelectByCodeSQL}) {
        try {
            lookup("kod_xyz");
            ADD_FAILURE() << "no error for an unknown type";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "Тип кодификатора kod_xyz не найден.");
        }
    }
}

TEST_F(CodifierTest, CodifierRowByCode)
{
    qrvt_kod record("kod_zak");
    record.LoadByCode(Connection.get(), "kod_obct", "5");
    EXPECT_EQ(record.type, "kod_obct");
    EXPECT_EQ(record.kod, "5");
    EXPECT_EQ(record.name, "Жилой дом по ул. Садовой, 12");

    // A NULL name gives the empty text.
    qrvt_kod site("kod_plos");
    site.LoadByCode(Connection.get(), "kod_plos", "2");
    EXPECT_EQ(site.kod, "2");
    EXPECT_EQ(site.name, "");
}

TEST_F(CodifierTest, MissingCodifierRowOrTypeRaises)
{
    qrvt_kod record("kod_str");
    record.LoadByCode(Connection.get(), "kod_str", "2");
    EXPECT_EQ(LoadError([&] { record.LoadByCode(Connection.get(), "kod_str", "77"); }),
              "Запись с кодом 77 для кодификатора kod_str не найдена.");
    // The record keeps what it held.
    EXPECT_EQ(record.kod, "2");
    EXPECT_EQ(record.name, "Школа на 550 мест в мкр. Заречный");

    Connection->ClearTrace();
    EXPECT_EQ(LoadError([&] { record.LoadByCode(Connection.get(), "kod_xyz", "1"); }),
              "Тип кодификатора kod_xyz не найден.");
    EXPECT_TRUE(Connection->Trace().isEmpty());
}

TEST_F(CodifierTest, EstimateKindAndObjectType)
{
    vid_sm kind;
    kind.LoadByCode(Connection.get(), "40");
    EXPECT_EQ(QStringList({kind.kod, kind.name, kind.glava}), QStringList({"40", "Благоустройство территории", "7"}));
    kind.LoadByCode(Connection.get(), "99");
    EXPECT_EQ(QStringList({kind.kod, kind.name, kind.glava}), QStringList({"", "", ""}));

    tip_obct type;
    type.LoadByCode(Connection.get(), "2");
    EXPECT_EQ(QStringList({type.kod, type.name, type.name_m, type.ed_m}),
              QStringList({"2", "Школа", "Вместимость", "мест"}));
    type.LoadByCode(Connection.get(), "99");
    EXPECT_EQ(QStringList({type.kod, type.name, type.name_m, type.ed_m}), QStringList({"", "", "", ""}));
}

TEST_F(CodifierTest, SignatoryWithPosition)
{
    fio person;
    EXPECT_EQ(person.dol->type, "kod_dol");
    person.LoadByCode(Connection.get(), "4");
    EXPECT_EQ(QStringList({person.kod, person.name, person.phone}),
              QStringList({"4", "Кузнецов Игорь Олегович", "22-16-02"}));
    EXPECT_EQ(QStringList({person.dol->type, person.dol->kod, person.dol->name}),
              QStringList({"kod_dol", "3", "Главный инженер проекта"}));
}

TEST_F(CodifierTest, SignatoryWithoutRowTakesPositionMinusOne)
{
    fio missing;
    EXPECT_EQ(LoadError([&] { missing.LoadByCode(Connection.get(), "12"); }),
              "Запись с кодом -1 для кодификатора kod_dol не найдена.");

    ExecSQLText(*Connection, "insert into KOD_DOL (DOL_KOD, DOL_NAI) values (-1, 'Не указана')");
    fio person;
    person.LoadByCode(Connection.get(), "12");
    EXPECT_EQ(QStringList({person.kod, person.name, person.phone}), QStringList({"-1", "", ""}));
    EXPECT_EQ(QStringList({person.dol->kod, person.dol->name}), QStringList({"-1", "Не указана"}));
}

TEST_F(CodifierTest, SignatoryWithoutPositionFails)
{
    ExecSQLText(*Connection, "update KOD_FIO set KOD_DOL = NULL where KOD_FIO = 2");
    fio person;
    EXPECT_EQ(LoadError([&] { person.LoadByCode(Connection.get(), "2"); }),
              "Запись с кодом  для кодификатора kod_dol не найдена.");
}

TEST(CodifierXml, SignatoryIsWrittenWithItsPosition)
{
    fio person;
    person.kod = "7";
    person.name = "Орлов";
    TStringList lines;
    person.Serialize(&lines);
    EXPECT_EQ(lines.Text(), "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
                            "<fio kod=\"7\" name=\"Орлов\" phone=\"\">\n<dol type=\"kod_dol\" kod=\"\" name=\"\"/>\n</fio>\r\n");
}

} // namespace
