#pragma once
// A bare session on Firebird's own client interface, for measuring what the
// statements themselves cost: each distinct text prepared once, values bound
// straight into the engine's message buffers, rows fetched into one buffer.
#include <QList>
#include <QString>
#include <QVariant>

#include <firebird/Interface.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <vector>

// A failure with the engine's formatted status text.
class FbError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class RawSession {
public:
    enum class TransactionKind { ReadCommitted, Snapshot, ReadOnlyReadCommitted };

    // Attaches as SYSDBA speaking UTF-8: a file path opens the embedded engine.
    explicit RawSession(const QString& database);
    ~RawSession();
    RawSession(const RawSession&) = delete;
    RawSession& operator=(const RawSession&) = delete;

    Firebird::ITransaction* Begin(TransactionKind kind);
    void Commit(Firebird::ITransaction*& transaction);
    // Never throws: a rollback is the way out of a failure.
    void Rollback(Firebird::ITransaction*& transaction);

    struct Statement {
        Firebird::IStatement* Handle = nullptr;
        Firebird::IMessageMetadata* Input = nullptr;
        Firebird::IMessageMetadata* Output = nullptr;
        std::vector<unsigned char> InputBuffer;
        std::vector<unsigned char> OutputBuffer;
        bool HasCursor = false;
        bool IsSelect = false;
        bool IsDdl = false;
    };
    // The prepared statement of this text, prepared on first use.
    Statement& Prepare(const QString& text, Firebird::ITransaction* transaction);
    // Frees every prepared statement (what they depend on may have changed).
    void ForgetPrepared();
    int PreparedCount() const { return int(FStatements.size()); }

    // Binds the values by the statement's parameter types, runs it in the
    // transaction and fetches from its cursor up to this many times, stopping
    // at a fetch that finds no further row; the number of rows fetched.
    int Run(Statement& statement, Firebird::ITransaction* transaction, const QList<QVariant>& values,
            int fetches = std::numeric_limits<int>::max());
    // Prepare and Run in one.
    int Run(const QString& text, Firebird::ITransaction* transaction, const QList<QVariant>& values = {});

private:
    void Bind(Statement& statement, const QList<QVariant>& values);
    void Free(Statement& statement);

    Firebird::IMaster* FMaster;
    Firebird::IUtil* FUtil;
    Firebird::IStatus* FStatusHandle;
    std::unique_ptr<Firebird::ThrowStatusWrapper> FStatus;
    Firebird::IAttachment* FAttachment = nullptr;
    std::unordered_map<std::string, Statement> FStatements;
};
