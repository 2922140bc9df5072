#pragma once
// The output field names of a prepared statement, found by name without
// regard to case. Built once per statement and shared by every query that
// runs it, so opening a query indexes nothing.
#include <QStringList>

#include <unordered_map>

class FbFieldNames {
public:
    explicit FbFieldNames(QStringList names);

    const QStringList& Names() const { return FNames; }
    // The position of the first field of that name, or -1.
    int IndexOf(const QString& name) const;

private:
    struct CaseInsensitiveHash {
        size_t operator()(const QString& name) const;
    };
    struct CaseInsensitiveEqual {
        bool operator()(const QString& a, const QString& b) const;
    };
    QStringList FNames;
    std::unordered_map<QString, int, CaseInsensitiveHash, CaseInsensitiveEqual> FIndex;
};
