#include "CursorFetchCounter.h"

#include "RawSession.h"

#include <stdexcept>
#include <utility>

using namespace Firebird;

namespace {

CursorFetchCounter* Active = nullptr;
IStatement::VTable* StatementCalls = nullptr;
IResultSet::VTable* CursorCalls = nullptr;
decltype(IStatement::VTable::openCursor) OriginalOpenCursor = nullptr;
decltype(IResultSet::VTable::fetchNext) OriginalFetchNext = nullptr;

} // namespace

CursorFetchCounter::CursorFetchCounter(const QString& database)
{
    if (Active)
        throw std::logic_error("one cursor fetch counter at a time");
    RawSession session(database);
    ITransaction* transaction = session.Begin(RawSession::TransactionKind::ReadOnlyReadCommitted);
    RawSession::Statement& statement = session.Prepare(QStringLiteral("select 1 from rdb$database"), transaction);
    IStatus* status = fb_get_master_interface()->getStatus();
    CheckStatusWrapper wrapper(status);
    IResultSet* cursor = statement.Handle->openCursor(&wrapper, transaction, statement.Input,
                                                      statement.InputBuffer.data(), statement.Output, 0);
    const bool opened = !(status->getState() & IStatus::STATE_ERRORS);
    if (opened) {
        // The call tables are the client library's, one per kind of object.
        StatementCalls = static_cast<IStatement::VTable*>(statement.Handle->cloopVTable);
        CursorCalls = static_cast<IResultSet::VTable*>(cursor->cloopVTable);
        cursor->close(&wrapper);
    }
    status->dispose();
    session.Rollback(transaction);
    if (!opened)
        throw std::runtime_error("cannot open a cursor to count fetches with");
    OriginalOpenCursor = std::exchange(StatementCalls->openCursor, &CursorFetchCounter::OpenCursor);
    OriginalFetchNext = std::exchange(CursorCalls->fetchNext, &CursorFetchCounter::FetchNext);
    Active = this;
}

CursorFetchCounter::~CursorFetchCounter()
{
    StatementCalls->openCursor = OriginalOpenCursor;
    CursorCalls->fetchNext = OriginalFetchNext;
    Active = nullptr;
}

void CursorFetchCounter::Announced(int statement)
{
    FAnnounced = statement;
}

IResultSet* CursorFetchCounter::OpenCursor(IStatement* self, IStatus* status, ITransaction* transaction,
                                           IMessageMetadata* inMetadata, void* inBuffer, IMessageMetadata* outMetadata,
                                           unsigned flags) noexcept
{
    IResultSet* cursor = OriginalOpenCursor(self, status, transaction, inMetadata, inBuffer, outMetadata, flags);
    if (cursor)
        Active->FOwners[cursor] = Active->FAnnounced;
    return cursor;
}

int CursorFetchCounter::FetchNext(IResultSet* self, IStatus* status, void* message) noexcept
{
    const int result = OriginalFetchNext(self, status, message);
    const bool answered = result == IStatus::RESULT_OK || result == IStatus::RESULT_NO_DATA;
    const auto owner = Active->FOwners.find(self);
    if (answered && owner != Active->FOwners.end() && owner->second >= 0) {
        std::vector<int>& fetches = Active->FFetches;
        if (fetches.size() <= size_t(owner->second))
            fetches.resize(size_t(owner->second) + 1);
        ++fetches[size_t(owner->second)];
    }
    return result;
}
