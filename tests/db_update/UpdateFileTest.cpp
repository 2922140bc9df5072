// Reading an update file into its record tree, and the rules of its records.
#include "UpdateTestHost.h"

#include "Classes.h"
#include "Cp1251.h"
#include "ScriptedUi.h"
#include "Unit1.h"
#include "Unpvrs.h"

#include <QFile>
#include <QRegularExpression>
#include <gmock/gmock.h>

using ::testing::HasSubstr;

namespace {

class UpdateFileTest : public ::testing::Test {
protected:
    // Reads the document into a new root; the reader's failure text, or empty.
    QString Read(const QString& xml)
    {
        TStringList lines;
        lines.SetText(QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n") + xml);
        Tree = std::make_unique<kod_pvr>();
        try {
            Tree->DeSerialize(&lines);
            return {};
        } catch (const Exception& e) {
            return e.Message();
        }
    }

    ScriptedUi Ui;
    ScopedUiService UiScope{Ui};
    std::unique_ptr<kod_pvr> Tree;
};

const QString Resource = R"(<popr_res type="%1" kod="101-0001" kod_selvarn="" matokp_mashpred="" kod_ed="кг" naim="Краска" rashod="%2" k91_01="1" ves="0" trud_mash="0" sr_razrad="0" st_shasa="0"/>)";

TEST_F(UpdateFileTest, DemoFileReadsIntoTheWholeTree)
{
    QFile file(QStringLiteral(QUORVANT_SCHEMA_DIR "/demo/upd13.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    TStringList lines;
    lines.SetText(FromCp1251(file.readAll()));
    kod_pvr tree;

    tree.DeSerialize(&lines);

    EXPECT_EQ(tree.base_name, "Демонстрационная база");
    EXPECT_EQ(tree.base_typecode, 2);
    ASSERT_EQ(tree.razdels->Count(), 2);
    EXPECT_EQ(tree.razdels->GetItem(0)->kod, 2);
    EXPECT_EQ(tree.razdels->GetItem(0)->k_nakl, 1.05);
    EXPECT_EQ(tree.razdels->GetItem(1)->name, "Бетонные работы");
    ASSERT_EQ(tree.Count(), 2);
    const sbornik_pvr* collection = tree.GetItem(0);
    EXPECT_EQ(collection->kod, 75);
    EXPECT_EQ(collection->GetParentList(), &tree);
    ASSERT_EQ(collection->Count(), 1);
    const pvr* work = collection->GetItem(0);
    EXPECT_EQ(work->kod, "75-01-001");
    EXPECT_EQ(work->Collection(), collection);
    ASSERT_EQ(work->n_procs->Count(), 1);
    EXPECT_EQ(work->n_procs->GetItem(0)->n_p, 12.5);
    EXPECT_EQ(work->n_procs->GetItem(0)->GetParentList(), nullptr);
    ASSERT_EQ(work->GetCount(), 1);
    const pvr_popr* rate = work->GetItem(0);
    EXPECT_EQ(rate->Work(), work);
    EXPECT_EQ(rate->kod, "75-01-001-01");
    EXPECT_EQ(rate->zarplata, 6.25);
    EXPECT_EQ(rate->kt1->Text(), "75-01-001");
    EXPECT_EQ(rate->tr->r2, 8);
    ASSERT_EQ(rate->Count(), 2);
    EXPECT_EQ(rate->GetItem(1)->GetType(), popr_res::MaterialType);
    EXPECT_DOUBLE_EQ(rate->GetItem(1)->GetRashod(), 0.35);
    EXPECT_EQ(rate->GetItem(1)->GetParentList(), rate);
    const pvr_popr* concrete = tree.GetItem(1)->GetItem(0)->GetItem(0);
    EXPECT_EQ(concrete->kt1->Text(), "");
    EXPECT_EQ(concrete->GetItem(0)->GetType(), popr_res::MachineType);
    EXPECT_DOUBLE_EQ(concrete->GetItem(1)->GetRashod(), 0.00003);
}

TEST_F(UpdateFileTest, AbsentTextsAndElementsKeepTheConstructorValues)
{
    const QString error = Read(R"(<kod_pvr base_typecode="1" unknown="x">
<razdels><razdel kod="1" k_nakl=""/></razdels>
<razdels><razdel kod="2" k_nakl="0"/></razdels>
<notes><sbornik_pvr kod="9"/></notes>
<sbornik_pvr kod="">
  <pvr kod_razd="4" nom_baz="2">
    <pvr_popr number="" trud_rab="" trud_mash="0" zarplata="0" razrad="0">)"
                               + Resource.arg("Неизвестный тип ресурса", "1") + R"(</pvr_popr>
  </pvr>
</sbornik_pvr>
</kod_pvr>)");

    ASSERT_EQ(error, "");
    EXPECT_EQ(Tree->base_name, "");
    ASSERT_EQ(Tree->razdels->Count(), 1);
    EXPECT_EQ(Tree->razdels->GetItem(0)->kod, 1);
    ASSERT_EQ(Tree->Count(), 1);
    const sbornik_pvr* collection = Tree->GetItem(0);
    EXPECT_EQ(collection->kod, 0);
    EXPECT_EQ(collection->vid_rab, "С");
    const pvr* work = collection->GetItem(0);
    EXPECT_EQ(work->kod_razd, 4);
    EXPECT_EQ(work->nom_baz, 2);
    EXPECT_EQ(work->priz_ukr, "ПВР");
    EXPECT_EQ(work->kod, "");
    EXPECT_EQ(work->n_procs->Count(), 0);
    const pvr_popr* rate = work->GetItem(0);
    EXPECT_EQ(rate->number, 0);
    EXPECT_EQ(rate->kt1->Text(), "");
    EXPECT_EQ(rate->tr->r11s, 0);
    ASSERT_EQ(rate->Count(), 1);
    EXPECT_EQ(rate->GetItem(0)->GetType(), popr_res::UnknownType);
    EXPECT_EQ(rate->GetItem(0)->kod_ed, "кг");
}

TEST_F(UpdateFileTest, BrokenFilesFailTheReading)
{
    const struct {
        const char* Name;
        QString Xml;
        QString Message;
    } cases[] = {
        {"root without base_typecode", "<kod_pvr/>", "Could not convert variant of type (Null) into type (String)"},
        {"work without nom_baz", R"(<kod_pvr base_typecode="1"><sbornik_pvr kod="1"><pvr kod_razd="1"/></sbornik_pvr></kod_pvr>)",
         "Could not convert variant of type (Null)"},
        {"collection without kod", R"(<kod_pvr base_typecode="1"><sbornik_pvr/></kod_pvr>)", "Could not convert variant"},
        {"resource of another type",
         R"(<kod_pvr base_typecode="1"><sbornik_pvr kod="1"><pvr kod_razd="1" nom_baz="1"><pvr_popr number="1" trud_rab="0" trud_mash="0" zarplata="0" razrad="0">)"
             + Resource.arg("Материалы", "1") + "</pvr_popr></pvr></sbornik_pvr></kod_pvr>",
         "POPR_RES::PutType() - Неизвестный тип ресурса"},
        {"tr without r11s",
         R"(<kod_pvr base_typecode="1"><sbornik_pvr kod="1"><pvr kod_razd="1" nom_baz="1"><pvr_popr number="1" trud_rab="0" trud_mash="0" zarplata="0" razrad="0"><tr r1="0" r2="0" r3="0" r4="0" r5="0" r5s="0" r6="0" r6s="0" r7s="0" r8s="0" r9s="0" r10s="0"/></pvr_popr></pvr></sbornik_pvr></kod_pvr>)",
         "Could not convert variant"},
        {"consumption whose rounding overflows",
         R"(<kod_pvr base_typecode="1"><sbornik_pvr kod="1"><pvr kod_razd="1" nom_baz="1"><pvr_popr number="1" trud_rab="0" trud_mash="0" zarplata="0" razrad="0">)"
             + Resource.arg("Материал", "1e304") + "</pvr_popr></pvr></sbornik_pvr></kod_pvr>",
         "Floating point overflow"},
        {"element inside a section", R"(<kod_pvr base_typecode="1"><razdels><razdel kod="1" k_nakl="0"><x/></razdel></razdels></kod_pvr>)",
         "Метод TSerializeList::AddNewElement не должен использоваться."},
        {"wrong root", R"(<sm_all base_typecode="1"/>)", "Тип документа не соответствует загружаемому объекту"},
        {"malformed", R"(<kod_pvr base_typecode="1"><razdels></kod_pvr>)", "Ошибка парсера"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_THAT(Read(c.Xml).toStdString(), HasSubstr(c.Message.toStdString()));
    }
    // Only the parser's failure is shown, with the error icon chosen by the module.
    const QList<UiCall> boxes = Ui.CallsOf(UiCallKind::MessageBox);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.first().Caption, "Ошибка загрузки XML-документа");
    EXPECT_EQ(boxes.first().Flags, MB_OK | MB_ICONERROR);
}

TEST_F(UpdateFileTest, EachWrapperOfAFailureNamesTheClassOfItsLevel)
{
    const QString rate = R"(<pvr_popr number="1" trud_rab="0" trud_mash="0" zarplata="0" razrad="0">%1</pvr_popr>)";
    const QString work = R"(<kod_pvr base_typecode="1"><sbornik_pvr kod="1"><pvr kod_razd="1" nom_baz="1">%1</pvr></sbornik_pvr></kod_pvr>)";
    const QStringList toRate{"kod_pvr DeSerialize", "kod_pvr DeSerializeInternal", "sbornik_pvr DeSerializeInternal",
                             "pvr DeSerializeInternal", "pvr_popr DeSerializeInternal", "pvr_popr GetAttributesFromXML"};
    const struct {
        const char* Name;
        QString Xml;
        QStringList Levels;  // class and method of each wrapper, outermost first
    } cases[] = {
        {"tr without r11s",
         work.arg(rate.arg(R"(<tr r1="0" r2="0" r3="0" r4="0" r5="0" r5s="0" r6="0" r6s="0" r7s="0" r8s="0" r9s="0" r10s="0"/>)")),
         toRate + QStringList{"ext_trudoz DeSerializeInternal", "ext_trudoz GetAttributesFromXML"}},
        {"element inside kt1", work.arg(rate.arg("<kt1>01-01<x/></kt1>")), toRate + QStringList{"kod_tabl1 DeSerializeInternal"}},
        {"section without kod", R"(<kod_pvr base_typecode="1"><razdels><razdel k_nakl="0"/></razdels></kod_pvr>)",
         {"kod_pvr DeSerialize", "kod_pvr DeSerializeInternal", "kod_pvr GetAttributesFromXML", "razdel_list DeSerializeInternal",
          "razdel DeSerializeInternal", "razdel GetAttributesFromXML"}},
        {"norm without kod_mest", work.arg(R"(<n_procs><n_proc n_p="0" n_z="0" p_p="0" p_z="0" holost="0" nagr="0"/></n_procs>)"),
         {"kod_pvr DeSerialize", "kod_pvr DeSerializeInternal", "sbornik_pvr DeSerializeInternal", "pvr DeSerializeInternal",
          "pvr GetAttributesFromXML", "n_proc_list DeSerializeInternal", "n_proc DeSerializeInternal", "n_proc GetAttributesFromXML"}},
    };
    const QRegularExpression wrapper("Ошибка объекта: (\\S+)\nМетод: (\\S+)\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString message = Read(c.Xml);
        QStringList levels;
        for (const QRegularExpressionMatch& match : wrapper.globalMatch(message))
            levels << match.captured(1) + ' ' + match.captured(2);
        EXPECT_EQ(levels, c.Levels) << message.toStdString();
    }
}

TEST(ResourceRecord, RoundsTheConsumptionToFiveDecimals)
{
    const std::pair<double, double> cases[] = {
        {0.123456, 0.12346}, {0.0000049, 0}, {0.0000051, 0.00001}, {123.4567891, 123.45679}, {-0.000005, 0}, {2.5, 2.5},
    };
    for (const auto& [value, stored] : cases) {
        popr_res resource;
        resource.SetRashod(value);
        EXPECT_NEAR(resource.GetRashod(), stored, 1e-12) << value;
    }
}

TEST(ResourceRecord, AcceptsOnlyTheThreeTypesAndKeepsThemAsGiven)
{
    popr_res resource;
    EXPECT_THROW(resource.GetType(), Exception);
    resource.PutType(" Материал ");
    EXPECT_EQ(resource.GetType(), " Материал ");
    try {
        resource.PutType("Материалы");
        FAIL() << "accepted an unknown type";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "POPR_RES::PutType() - Неизвестный тип ресурса");
    }
    EXPECT_EQ(resource.GetType(), " Материал ");
}

TEST(RateRecord, BaseRateCodeDropsTheLastHyphenatedPart)
{
    const std::pair<QString, QString> cases[] = {
        {"01-01-001-01", "01-01-001"}, {"46-02-009-02", "46-02-009"}, {"ТЕР", "ТЕР"}, {"01-01-", "01-01"}, {"", ""},
    };
    for (const auto& [code, base] : cases)
        EXPECT_EQ(pvr_popr::BaseRateCode(code), base) << code.toStdString();
}

TEST(Recalculation, RoundHalfUpWorksOnTheFixedPointText)
{
    const std::pair<double, double> cases[] = {
        {0.125, 0.13}, {0.124999, 0.12}, {0.005, 0.01}, {3, 3}, {0.1875, 0.19}, {0, 0},
    };
    for (const auto& [value, rounded] : cases)
        EXPECT_NEAR(RoundHalfUp(value, 2), rounded, 1e-12) << value;
}

TEST(RecordItems, DeletingAndClearingDestroyTheItems)
{
    kod_pvr tree;
    auto* first = new sbornik_pvr;
    first->kod = 1;
    EXPECT_EQ(tree.AddItem(first), 0);
    EXPECT_EQ(tree.AddItem(new sbornik_pvr), 1);
    EXPECT_EQ(first->GetParentList(), &tree);
    tree.DeleteItem(1);
    ASSERT_EQ(tree.Count(), 1);
    EXPECT_EQ(tree.GetItem(0)->kod, 1);
    first->AddItem(new pvr);
    tree.Clear();
    EXPECT_EQ(tree.Count(), 0);
}

} // namespace
