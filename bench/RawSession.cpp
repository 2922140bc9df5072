#include "RawSession.h"

#include "Currency.h"

#include <ibase.h>

#include <QDateTime>
#include <QLocale>

#include <cmath>
#include <cstring>

using namespace Firebird;

namespace {

const QDate kDayZero(1899, 12, 30);

// Runs a call of the client interface; its failure becomes an FbError with
// the engine's text.
template <class Call>
auto Checked(IUtil* util, Call call)
{
    try {
        return call();
    } catch (const FbException& e) {
        char text[2048];
        util->formatStatus(text, sizeof text, e.getStatus());
        throw FbError(text);
    }
}

std::vector<unsigned char> TransactionParameters(RawSession::TransactionKind kind)
{
    switch (kind) {
    case RawSession::TransactionKind::Snapshot:
        return {isc_tpb_version3, isc_tpb_write, isc_tpb_concurrency, isc_tpb_wait};
    case RawSession::TransactionKind::ReadOnlyReadCommitted:
        return {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_wait};
    case RawSession::TransactionKind::ReadCommitted:
        break;
    }
    return {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_wait};
}

double NumberOf(const QVariant& value)
{
    if (value.typeId() == qMetaTypeId<Currency>())
        return value.value<Currency>().ToDouble();
    if (value.typeId() != QMetaType::QString)
        return value.toDouble();
    bool ok = false;
    const QString text = value.toString().trimmed();
    const double number = QLocale::c().toDouble(text, &ok);
    if (!ok)
        throw FbError("conversion error from string \"" + text.toStdString() + '"');
    return number;
}

QDateTime MomentOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.typeId() == QMetaType::QDate)
        return QDateTime(value.toDate(), QTime(0, 0));
    if (value.typeId() != QMetaType::QString) {
        // Days since 30.12.1899, the time of day as the fraction.
        const double days = value.toDouble();
        const double whole = std::floor(days);
        return QDateTime(kDayZero.addDays(qint64(whole)), QTime(0, 0)).addMSecs(qint64((days - whole) * 86400000.0));
    }
    const QString text = value.toString().trimmed();
    for (const char* format : {"dd.MM.yyyy hh:mm:ss", "dd.MM.yyyy", "yyyy-MM-dd hh:mm:ss", "yyyy-MM-dd"}) {
        const QDateTime moment = QDateTime::fromString(text, QLatin1String(format));
        if (moment.isValid())
            return moment;
    }
    throw FbError("conversion error from string \"" + text.toStdString() + '"');
}

void PutText(unsigned char* field, unsigned type, unsigned length, const QVariant& value)
{
    const QByteArray bytes = value.toString().toUtf8();
    if (unsigned(bytes.size()) > length)
        throw FbError("string right truncation: \"" + bytes.toStdString() + '"');
    if (type == SQL_TEXT) {
        std::memset(field, ' ', length);
        std::memcpy(field, bytes.constData(), size_t(bytes.size()));
        return;
    }
    const ISC_USHORT size = ISC_USHORT(bytes.size());
    std::memcpy(field, &size, sizeof size);
    std::memcpy(field + sizeof size, bytes.constData(), size_t(bytes.size()));
}

template <class Integer>
void PutScaled(unsigned char* field, int scale, const QVariant& value)
{
    const Integer scaled = Integer(std::llround(NumberOf(value) * std::pow(10.0, -scale)));
    std::memcpy(field, &scaled, sizeof scaled);
}

template <class Value>
void Put(unsigned char* field, Value value)
{
    std::memcpy(field, &value, sizeof value);
}

} // namespace

RawSession::RawSession(const QString& database)
    : FMaster(fb_get_master_interface())
    , FUtil(FMaster->getUtilInterface())
    , FStatusHandle(FMaster->getStatus())
    , FStatus(std::make_unique<ThrowStatusWrapper>(FStatusHandle))
{
    Checked(FUtil, [&] {
        IXpbBuilder* dpb = FUtil->getXpbBuilder(FStatus.get(), IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(FStatus.get(), isc_dpb_user_name, "SYSDBA");
        dpb->insertString(FStatus.get(), isc_dpb_lc_ctype, "UTF8");
        IProvider* provider = FMaster->getDispatcher();
        const QByteArray path = database.toUtf8();
        try {
            FAttachment = provider->attachDatabase(FStatus.get(), path.constData(), dpb->getBufferLength(FStatus.get()),
                                                   dpb->getBuffer(FStatus.get()));
        } catch (...) {
            dpb->dispose();
            provider->release();
            throw;
        }
        dpb->dispose();
        provider->release();
        return 0;
    });
}

RawSession::~RawSession()
{
    ForgetPrepared();
    if (FAttachment) {
        try {
            FAttachment->detach(FStatus.get());
        } catch (const FbException&) {
            FAttachment->release();
        }
    }
    FStatusHandle->dispose();
}

ITransaction* RawSession::Begin(TransactionKind kind)
{
    const std::vector<unsigned char> tpb = TransactionParameters(kind);
    return Checked(FUtil, [&] { return FAttachment->startTransaction(FStatus.get(), unsigned(tpb.size()), tpb.data()); });
}

void RawSession::Commit(ITransaction*& transaction)
{
    Checked(FUtil, [&] {
        transaction->commit(FStatus.get());
        return 0;
    });
    transaction = nullptr;
}

void RawSession::Rollback(ITransaction*& transaction)
{
    if (!transaction)
        return;
    try {
        transaction->rollback(FStatus.get());
    } catch (const FbException&) {
        transaction->release();
    }
    transaction = nullptr;
}

RawSession::Statement& RawSession::Prepare(const QString& text, ITransaction* transaction)
{
    const QByteArray sql = text.toUtf8();
    const auto found = FStatements.find(sql.toStdString());
    if (found != FStatements.end())
        return found->second;
    Statement statement;
    Checked(FUtil, [&] {
        statement.Handle = FAttachment->prepare(FStatus.get(), transaction, unsigned(sql.size()), sql.constData(),
                                                SQL_DIALECT_V6, IStatement::PREPARE_PREFETCH_METADATA);
        statement.Input = statement.Handle->getInputMetadata(FStatus.get());
        statement.Output = statement.Handle->getOutputMetadata(FStatus.get());
        statement.InputBuffer.resize(statement.Input->getMessageLength(FStatus.get()));
        statement.OutputBuffer.resize(statement.Output->getMessageLength(FStatus.get()));
        statement.HasCursor = (statement.Handle->getFlags(FStatus.get()) & IStatement::FLAG_HAS_CURSOR) != 0;
        const unsigned type = statement.Handle->getType(FStatus.get());
        statement.IsSelect = type == isc_info_sql_stmt_select;
        statement.IsDdl = type == isc_info_sql_stmt_ddl;
        return 0;
    });
    return FStatements.emplace(sql.toStdString(), std::move(statement)).first->second;
}

void RawSession::Free(Statement& statement)
{
    if (statement.Input)
        statement.Input->release();
    if (statement.Output)
        statement.Output->release();
    if (statement.Handle) {
        try {
            statement.Handle->free(FStatus.get());
        } catch (const FbException&) {
            statement.Handle->release();
        }
    }
    statement = Statement();
}

void RawSession::ForgetPrepared()
{
    for (auto& [text, statement] : FStatements)
        Free(statement);
    FStatements.clear();
}

void RawSession::Bind(Statement& statement, const QList<QVariant>& values)
{
    IMessageMetadata* meta = statement.Input;
    ThrowStatusWrapper* status = FStatus.get();
    const unsigned count = meta->getCount(status);
    if (unsigned(values.size()) != count)
        throw FbError("the statement takes " + std::to_string(count) + " values, not " + std::to_string(values.size()));
    unsigned char* buffer = statement.InputBuffer.data();
    for (unsigned i = 0; i < count; ++i) {
        const QVariant& value = values[int(i)];
        const ISC_SHORT null = value.isNull() ? -1 : 0;
        std::memcpy(buffer + meta->getNullOffset(status, i), &null, sizeof null);
        if (value.isNull())
            continue;
        unsigned char* field = buffer + meta->getOffset(status, i);
        const unsigned type = meta->getType(status, i) & ~1u;
        switch (type) {
        case SQL_TEXT:
        case SQL_VARYING:
            PutText(field, type, meta->getLength(status, i), value);
            break;
        case SQL_SHORT:
            PutScaled<ISC_SHORT>(field, meta->getScale(status, i), value);
            break;
        case SQL_LONG:
            PutScaled<ISC_LONG>(field, meta->getScale(status, i), value);
            break;
        case SQL_INT64:
            PutScaled<ISC_INT64>(field, meta->getScale(status, i), value);
            break;
        case SQL_FLOAT:
            Put(field, float(NumberOf(value)));
            break;
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            Put(field, NumberOf(value));
            break;
        case SQL_BOOLEAN:
            Put(field, FB_BOOLEAN(value.toBool() ? FB_TRUE : FB_FALSE));
            break;
        case SQL_TYPE_DATE:
        case SQL_TYPE_TIME:
        case SQL_TIMESTAMP: {
            const QDateTime moment = MomentOf(value);
            const QDate d = moment.date();
            const QTime t = moment.time();
            const ISC_DATE date = FUtil->encodeDate(unsigned(d.year()), unsigned(d.month()), unsigned(d.day()));
            const ISC_TIME time = FUtil->encodeTime(unsigned(t.hour()), unsigned(t.minute()), unsigned(t.second()),
                                                    unsigned(t.msec()) * 10);
            if (type == SQL_TYPE_DATE)
                Put(field, date);
            else if (type == SQL_TYPE_TIME)
                Put(field, time);
            else
                Put(field, ISC_TIMESTAMP{date, time});
            break;
        }
        default:
            throw FbError("no binding for parameter type " + std::to_string(type));
        }
    }
}

int RawSession::Run(Statement& statement, ITransaction* transaction, const QList<QVariant>& values, int fetches)
{
    Bind(statement, values);
    return Checked(FUtil, [&] {
        if (!statement.HasCursor) {
            statement.Handle->execute(FStatus.get(), transaction, statement.Input, statement.InputBuffer.data(),
                                      statement.Output, statement.OutputBuffer.data());
            return 0;
        }
        IResultSet* rows = statement.Handle->openCursor(FStatus.get(), transaction, statement.Input,
                                                        statement.InputBuffer.data(), statement.Output, 0);
        int count = 0;
        try {
            for (int fetch = 0; fetch < fetches; ++fetch) {
                if (rows->fetchNext(FStatus.get(), statement.OutputBuffer.data()) != IStatus::RESULT_OK)
                    break;
                ++count;
            }
            rows->close(FStatus.get());
        } catch (...) {
            rows->release();
            throw;
        }
        return count;
    });
}

int RawSession::Run(const QString& text, ITransaction* transaction, const QList<QVariant>& values)
{
    return Run(Prepare(text, transaction), transaction, values);
}
