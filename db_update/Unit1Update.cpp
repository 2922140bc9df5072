// The rate update run of the first tab and its recalculation of wages and
// other materials.
#include "Unit1.h"

#include "Classes.h"
#include "HostContract.h"
#include "Unpvrs.h"

#include <cmath>
#include <optional>

namespace {

const QString OracleCodesList = QStringLiteral(
    "select kod_tabl,                        substr(kod_tabl, 1, instr(kod_tabl,'-',-1))||'0'||substr(kod_tabl, "
    "instr(kod_tabl,'-',-1)+1,2)                        as kod_tabl_new                        from kod_tabl          "
    "              where substr(kod_tabl, instr(kod_tabl,'-',-1)+1,2)                        in "
    "('1','2','3','4','5','6','7','8','9', '1Г','2Г','3Г','4Г','5Г','6Г','7Г','8Г','9Г')");
const QString InterBaseCodesList = QStringLiteral(
    "select kod_tabl,                              substr(kod_tabl,1,len(kod_tabl)-1)||'-0'||substr(kod_tabl,"
    "len(kod_tabl),len(kod_tabl)+1) as kod_tabl_new                              from kod_tabl where "
    "substr(kod_tabl,len(kod_tabl)-1,len(kod_tabl)+1)                              in "
    "('-1','-2','-3','-4','-5','-6','-7','-8','-9')                              union                              "
    "select kod_tabl,                              substr(kod_tabl,1,len(kod_tabl)-2)||'-0'||substr(kod_tabl,"
    "len(kod_tabl)-1,len(kod_tabl)+3) as kod_tabl_new                              from kod_tabl where kod_tabl "
    "like '%Г'                              and substr(kod_tabl,len(kod_tabl)-2,len(kod_tabl)+3) in "
    "('-1Г','-2Г','-3Г','-4Г','-5Г','-6Г','-7Г','-8Г','-9Г')");
const QString OracleCodesUpdate = QStringLiteral(
    "update kod_tabl set                        kod_tabl = substr(kod_tabl, 1, instr(kod_tabl,'-',-1))||'0'||"
    "substr(kod_tabl, instr(kod_tabl,'-',-1)+1,2)                        where substr(kod_tabl, "
    "instr(kod_tabl,'-',-1)+1,2)                        in ('1','2','3','4','5','6','7','8','9', "
    "'1Г','2Г','3Г','4Г','5Г','6Г','7Г','8Г','9Г')");
const QString InterBaseDigitUpdate = QStringLiteral(
    "update kod_tabl set kod_tabl = substr(kod_tabl,1,len(kod_tabl)-1)||'-0'||substr(kod_tabl,len(kod_tabl),"
    "len(kod_tabl)+1) where substr(kod_tabl,len(kod_tabl)-1,len(kod_tabl)+1) in "
    "('-1','-2','-3','-4','-5','-6','-7','-8','-9')");
const QString InterBaseLetterUpdate = QStringLiteral(
    "update kod_tabl set                        kod_tabl = substr(kod_tabl,1,len(kod_tabl)-1)||'0'||"
    "substr(kod_tabl,len(kod_tabl)-1,len(kod_tabl)+2)                          where kod_tabl  like '%-1Г'         "
    "                or kod_tabl like '%-2Г'                         or kod_tabl like '%-3Г'                      "
    "   or kod_tabl like '%-4Г'                         or kod_tabl like '%-5Г'                         or kod_tabl "
    "like '%-6Г'                         or kod_tabl like '%-7Г'                         or kod_tabl like '%-8Г'   "
    "                       or kod_tabl like '%-9Г'");

const QString OracleWageUpdate = QStringLiteral(
    "update ZARP set zarpl = SR_RAZRAD2ZARPL(sr_razrad,(select trud_rab                                            "
    "       from TRUDOZ                                                   where TRUDOZ.kod_pvr(+) = ZARP.kod_pvr    "
    "                                               and TRUDOZ.n_tabl(+) = ZARP.n_tabl                              "
    "                     and TRUDOZ.trud_rab is not NULL))                                                   where "
    "sr_razrad is not NULL and                                                   kod_pvr=:kod_pvr and kod_pvr not "
    "like '91%'");
const QString InterBaseLabourRows = QStringLiteral(
    "select A.kod_pvr, A.n_tabl, A.trud_rab,                                 (select sr_razrad from ZARP          "
    "                        where ZARP.kod_pvr = A.kod_pvr                                    and ZARP.n_tabl = "
    "A.n_tabl                                    and ZARP.sr_razrad <> 0                                    and "
    "ZARP.sr_razrad is not NULL) as razrad                                  from TRUDOZ A                         "
    "         where A.trud_rab <> 0                                        and A.trud_rab is not NULL             "
    "                            and A.kod_pvr=:kod_pvr and                                                   "
    "A.kod_pvr not like '91%'");
const QString InterBaseWageSelect = QStringLiteral("select * from SR_RAZRAD2ZARPL(:Razrad,:tmpTrud)");
const QString InterBaseWageUpdate = QStringLiteral(
    "update ZARP set zarpl = :tmpZarpl                                   where ZARP.kod_pvr = :tmpKod_pvr       "
    "                            and ZARP.n_tabl = :tmpN_tabl");

std::optional<int> DecimalInteger(const QString& text)
{
    try {
        return StrToInt(text);
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

// One or two characters before a four-character extension: upd05.xml gives 05.
QString UpdateNumberText(const QString& path)
{
    const qsizetype length = path.size();
    const auto from = [&](qsizetype position, qsizetype count) { return path.mid(qMax<qsizetype>(position, 1) - 1, count); };
    const QString first = from(length - 5, 1);
    if (!first.isEmpty() && first.at(0) >= QLatin1Char('0') && first.at(0) <= QLatin1Char('9'))
        return from(length - 5, 2);
    return from(length - 4, 1);
}

bool WithoutWageRecalculation(const QString& kindMark)
{
    static const QStringList excluded{"SR", "MM", "MR", "MP", "SM"};
    return excluded.contains(kindMark);
}

bool HasOtherMaterialShare(int collection)
{
    return (collection >= 70 && collection <= 109) || collection == 119 || collection == 209;
}

} // namespace

double RoundHalfUp(double value, int decimals)
{
    const QString text = QString::number(value, 'f', 6);
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return value;
    const QChar dropped = text.at(dot + decimals + 1);
    const double kept = text.left(dot + decimals + 1).toDouble();
    return dropped >= QLatin1Char('5') && dropped <= QLatin1Char('9') ? kept + std::pow(10.0, -decimals) : kept;
}

void TFormUpdate::BtnPatchClick()
{
    od.Filter = QStringLiteral("(*.xml)|*.xml");
    if (od.Execute())
        EdPatch->setText(od.FileName);
}

void TFormUpdate::BitCalcClick()
{
    const QString path = EdPatch->text();
    if (path.isEmpty())
        return;
    TJournalBatch batch(FJournalBatch, MemoLog);

    Qupdate.Close();
    Qupdate.SetSQL(QStringLiteral("select * from name_base"));
    Qupdate.Open();
    const int baseKind = StrToInt(Qupdate.FieldByName(QStringLiteral("type_code")).AsString());
    if (baseKind == 1) {
        Journal(MemoLog, QStringLiteral("Обновление невозможно! Обновляемая база в другом уровне цен!"));
        return;
    }
    if (baseKind != 2)
        return;

    const QString numberText = UpdateNumberText(path);
    const std::optional<int> number = DecimalInteger(numberText);
    Journal(MemoLog, number ? QStringLiteral("Загружается обновление № ") + numberText
                            : QStringLiteral("Загружается обновление "));

    const int previous = PrevUpdateNumber;
    const bool accepted = !number || *number == previous + 1 || *number == previous
        || (*number == 2 && previous == 0 && WorkExists(QStringLiteral("40001")));
    if (!accepted) {
        if (*number < previous)
            Journal(MemoLog, QStringLiteral(" Загружаемое  обновление № ") + numberText
                                 + QStringLiteral("  имеет более позднюю версию, чем проведенные обновления!  "
                                                  "Загрузить обновление невозможно!"));
        else
            Journal(MemoLog, QStringLiteral("Загрузить обновление № ") + numberText
                                 + QStringLiteral(" невозможно! Загрузите ранее вышедшие!"));
        return;
    }

    if (CheckBox1->isChecked())
        UpdateCorrectionCodes();
    WidenWorkName();
    CheckRateSets();
    // A save that was rolled back leaves the base without the update: nothing
    // may be recalculated from it, nor its number stored.
    if (!SaveUpdate()) {
        Journal(MemoLog, QStringLiteral("Обновление не применено."));
        return;
    }
    if (ChProch->isChecked())
        CalculateOthers();
    if (number)
        StoreUpdateNumber(*number);
    Journal(MemoLog, QStringLiteral("Обновление завершенно!"));
}

bool TFormUpdate::WorkExists(const QString& workCode)
{
    Qupdate.Close();
    Qupdate.SetSQL(QStringLiteral("select * from kod_pvr where kod_pvr=:kod_pvr"));
    Qupdate.ParamByName(QStringLiteral("kod_pvr")).SetAsString(workCode);
    Qupdate.Open();
    return !Qupdate.Eof();
}

void TFormUpdate::UpdateCorrectionCodes()
{
    Journal(MemoLog, QStringLiteral("Проводится обновление поправок"), llInfo);
    Qupdate.Close();
    Qupdate.SetSQL(IsOracle() ? OracleCodesList : IsInterBase() ? InterBaseCodesList : QString());
    Qupdate.Open();
    for (; !Qupdate.Eof(); Qupdate.Next())
        Journal(MemoLog,
                QStringLiteral("Изменили поправку ") + Qupdate.FieldByName(QStringLiteral("kod_tabl")).AsString()
                    + QStringLiteral(" на ") + Qupdate.FieldByName(QStringLiteral("kod_tabl_new")).AsString(),
                llInfo);

    const QStringList updates = IsOracle() ? QStringList{OracleCodesUpdate}
                                           : QStringList{InterBaseDigitUpdate, InterBaseLetterUpdate};
    for (const QString& sql : updates) {
        try {
            Qupdate.Close();
            Qupdate.SetSQL(sql);
            Qupdate.ExecSQL();
        } catch (const Exception& e) {
            Journal(MemoLog, QStringLiteral("Ошибка при обновлении поправок ") + e.Message(), llError);
        }
    }
}

void TFormUpdate::WidenWorkName()
{
    try {
        Qupdate.Close();
        Qupdate.SetSQL(IsOracle() ? QStringLiteral("ALTER TABLE KOD_PVR MODIFY NAIM_PVR VARCHAR2(400)")
                                  : QStringLiteral("ALTER TABLE KOD_PVR ALTER NAIM_PVR TYPE VARCHAR(400)"));
        Qupdate.ExecSQL();
        Journal(MemoLog, QStringLiteral("Измененили длину поля naim_pvr "), llInfo);
    } catch (const Exception& e) {
        Journal(MemoLog, QStringLiteral("Ошибка при изменении длины поля naim_pvr ") + e.Message(), llError);
    }
}

void TFormUpdate::CheckRateSets()
{
    Journal(MemoLog, QStringLiteral("Проверка на совпадение набора расценок с базой"), llInfo);
    TStringList lines;
    lines.LoadFromFile(EdPatch->text());
    FUpdateTree = std::make_unique<kod_pvr>();
    FUpdateTree->DeSerialize(&lines);

    for (int c = 0; c < FUpdateTree->Count(); ++c) {
        const sbornik_pvr* collection = FUpdateTree->GetItem(c);
        for (int w = 0; w < collection->Count(); ++w) {
            const pvr* work = collection->GetItem(w);
            for (int r = 0; r < work->Count(); ++r) {
                const pvr_popr* rate = work->GetItem(r);
                Qupdate.Close();
                Qupdate.SetSQL(QStringLiteral("select * from kod_tabl where kod_pvr=:kod_pvr and                     "
                                              "           kod_tabl=:kod_tabl and n_tabl=:n_tabl and naim_tabl=:naim_tabl"));
                Qupdate.ParamByName(QStringLiteral("kod_pvr")).SetAsString(work->kod);
                Qupdate.ParamByName(QStringLiteral("kod_tabl")).SetAsString(rate->kod);
                Qupdate.ParamByName(QStringLiteral("n_tabl")).SetAsString(QString::number(rate->number));
                Qupdate.ParamByName(QStringLiteral("naim_tabl")).SetAsString(rate->naim);
                Qupdate.Open();
                if (Qupdate.Eof())
                    Journal(MemoLog,
                            QStringLiteral("У работы ") + work->kod
                                + QStringLiteral(" набор расценок не совпадает с базой ") + rate->kod,
                            llInfo);
            }
        }
    }
}

bool TFormUpdate::SaveUpdate()
{
    try {
        SQLConnect.StartTransaction(UpdateTransactionDesc);
        FUpdateTree->SaveIntoDB(&SQLConnect);
        SQLConnect.Commit(UpdateTransactionDesc);
        Journal(MemoLog, QStringLiteral("Сохранение в БД"), llInfo);
        return true;
    } catch (const Exception& e) {
        Journal(MemoLog, QStringLiteral("Ошибка сохранении в базу данных ") + e.Message(), llError);
        if (SQLConnect.InTransaction())
            SQLConnect.Rollback(UpdateTransactionDesc);
        return false;
    }
}

void TFormUpdate::StoreUpdateNumber(int number)
{
    Qupdate.Close();
    Qupdate.SetSQL(QStringLiteral("select * from all_pok where pokazatel='№v'"));
    Qupdate.Open();
    const bool stored = !Qupdate.Eof();
    try {
        Qupdate.Close();
        Qupdate.SetSQL(stored ? QStringLiteral("update all_pok set real_val=:real_val where pokazatel='№v'")
                              : QStringLiteral("insert into all_pok(pokazatel, real_val) values ('№v', :real_val)"));
        Qupdate.ParamByName(QStringLiteral("real_val")).SetAsString(QString::number(number));
        Qupdate.ExecSQL();
        Journal(MemoLog, QStringLiteral("Обновили информацию о номере обновления"), llInfo);
    } catch (const Exception& e) {
        Journal(MemoLog, QStringLiteral("Ошибка при обновлении информации о номере обновления ") + e.Message(),
                llError);
    }
}

// ---- recalculation ----

void TFormUpdate::CalculateOthers()
{
    Journal(MemoLog, QStringLiteral("Запустили расчет прочих"), llInfo);
    RecalculateWages();
    RecalculateOtherMaterials();
}

void TFormUpdate::RecalculateWages()
{
    if (!IsOracle() && !IsInterBase())
        return;
    for (int c = 0; c < FUpdateTree->Count(); ++c) {
        const sbornik_pvr* collection = FUpdateTree->GetItem(c);
        for (int w = 0; w < collection->Count(); ++w) {
            const pvr* work = collection->GetItem(w);
            if (WithoutWageRecalculation(work->priz_stm))
                continue;
            const QString& code = work->kod;
            const QString done = QStringLiteral("Пересчет зарплаты у работы ") + code;
            try {
                if (IsOracle()) {
                    Qupdate.Close();
                    Qupdate.SetSQL(OracleWageUpdate);
                    Qupdate.ParamByName(QStringLiteral("kod_pvr")).SetAsString(code);
                    Qupdate.ExecSQL();
                    Journal(MemoLog, done, llInfo);
                    continue;
                }
                TSQLQuery labour(&SQLConnect);
                TSQLQuery wage(&SQLConnect);
                labour.SetSQL(InterBaseLabourRows);
                labour.ParamByName(QStringLiteral("kod_pvr")).SetAsString(code);
                labour.Open();
                for (; !labour.Eof(); labour.Next()) {
                    wage.SetSQL(InterBaseWageSelect);
                    wage.ParamByName(QStringLiteral("razrad")).SetAsFMTBCD(labour.FieldByName(QStringLiteral("razrad")).AsFloat());
                    wage.ParamByName(QStringLiteral("tmpTrud")).SetAsFMTBCD(labour.FieldByName(QStringLiteral("trud_rab")).AsFloat());
                    wage.Open();
                    const double value = wage.FieldByName(QStringLiteral("v_return")).AsFloat();
                    wage.SetSQL(InterBaseWageUpdate);
                    wage.ParamByName(QStringLiteral("tmpKod_pvr")).SetAsString(labour.FieldByName(QStringLiteral("kod_pvr")).AsString());
                    wage.ParamByName(QStringLiteral("tmpN_tabl")).SetAsString(labour.FieldByName(QStringLiteral("n_tabl")).AsString());
                    wage.ParamByName(QStringLiteral("tmpZarpl")).SetAsFMTBCD(value);
                    wage.ExecSQL();
                    Journal(MemoLog, done, llInfo);
                }
            } catch (const Exception& e) {
                Journal(MemoLog, QStringLiteral("Ошибка при пересчете зарплаты у работы ") + code + QLatin1Char(' ') + e.Message(),
                        llError);
            }
        }
    }
}

void TFormUpdate::RecalculateOtherMaterials()
{
    for (int c = 0; c < FUpdateTree->Count(); ++c) {
        const sbornik_pvr* collection = FUpdateTree->GetItem(c);
        if (!HasOtherMaterialShare(collection->kod))
            continue;
        const double share = collection->kod == 119 || collection->kod == 209 ? 0.03 : 0.02;
        for (int w = 0; w < collection->Count(); ++w) {
            const pvr* work = collection->GetItem(w);
            if (work->kod_razd == 86)
                continue;
            for (int r = 0; r < work->Count(); ++r) {
                const pvr_popr* rate = work->GetItem(r);
                const QString rateNumber = QString::number(rate->number);
                for (int i = 0; i < rate->Count(); ++i) {
                    if (rate->GetItem(i)->kod != QLatin1String("00-00"))
                        continue;
                    double wageShare = 0;
                    Qupdate.Close();
                    Qupdate.SetSQL(QStringLiteral("select zarpl from zarp where kod_pvr=:kod_pvr and n_tabl=:n_tabl"));
                    Qupdate.ParamByName(QStringLiteral("kod_pvr")).SetAsString(work->kod);
                    Qupdate.ParamByName(QStringLiteral("n_tabl")).SetAsString(rateNumber);
                    Qupdate.Open();
                    if (!Qupdate.Eof() && !Qupdate.FieldByName(QStringLiteral("zarpl")).IsNull())
                        wageShare = Qupdate.FieldByName(QStringLiteral("zarpl")).AsFloat() * share;

                    const QString subject = work->kod + QLatin1Char(' ') + rateNumber;
                    try {
                        Qupdate.Close();
                        Qupdate.SetSQL(QStringLiteral("update cnir set rashod=:rashod where kod_pvr=:kod_pvr and "
                                                      "n_tabl=:n_tabl and kod_cnir='00-00'"));
                        Qupdate.ParamByName(QStringLiteral("kod_pvr")).SetAsString(work->kod);
                        Qupdate.ParamByName(QStringLiteral("n_tabl")).SetAsString(rateNumber);
                        const double consumption = RoundHalfUp(wageShare, 2);
                        if (IsInterBase())
                            Qupdate.ParamByName(QStringLiteral("rashod")).SetAsFMTBCD(consumption);
                        else if (IsOracle())
                            Qupdate.ParamByName(QStringLiteral("rashod")).SetAsCurrency(consumption);
                        Qupdate.ExecSQL();
                        Journal(MemoLog, QStringLiteral("Пересчет расхода у прочего материала ") + subject, llInfo);
                    } catch (const Exception& e) {
                        Journal(MemoLog,
                                QStringLiteral("Ошибка при пересчете  расхода у прочего материала ") + subject
                                    + QLatin1Char(' ') + e.Message(),
                                llError);
                    }
                }
            }
        }
    }
}
