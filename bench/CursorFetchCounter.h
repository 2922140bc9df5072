#pragma once
// The SQL layer announces each statement it sends, not the fetches it makes
// afterwards; this counts them where they are made, at Firebird's client
// interface. A fetch that finds no further row counts too: to learn that, the
// engine may read the rest of a table. While a counter lives, each cursor
// opened in this process counts its fetches for the statement announced last
// before it opened. One counter at a time.
#include <firebird/Interface.h>

#include <QString>

#include <unordered_map>
#include <vector>

class CursorFetchCounter {
public:
    // Hooks the client interface's cursor calls, found through a cursor of its
    // own on the database; they are shared by every attachment of the process.
    explicit CursorFetchCounter(const QString& database);
    ~CursorFetchCounter();
    CursorFetchCounter(const CursorFetchCounter&) = delete;
    CursorFetchCounter& operator=(const CursorFetchCounter&) = delete;

    // Cursors opened from now on belong to the statement of this number.
    void Announced(int statement);
    // The fetches made, by statement number; statements after the last that fetched are left out.
    const std::vector<int>& Fetches() const { return FFetches; }

private:
    static Firebird::IResultSet* CLOOP_CARG OpenCursor(Firebird::IStatement* self, Firebird::IStatus* status,
                                                      Firebird::ITransaction* transaction,
                                                      Firebird::IMessageMetadata* inMetadata, void* inBuffer,
                                                      Firebird::IMessageMetadata* outMetadata, unsigned flags) noexcept;
    static int CLOOP_CARG FetchNext(Firebird::IResultSet* self, Firebird::IStatus* status, void* message) noexcept;

    int FAnnounced = -1;
    std::unordered_map<Firebird::IResultSet*, int> FOwners;
    std::vector<int> FFetches;
};
