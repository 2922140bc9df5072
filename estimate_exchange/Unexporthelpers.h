#pragma once
// Small helpers shared by the record classes of the exchange file: rounding of
// computed prices, queries with text parameters, and adopting child records.
#include "Serialaze.h"
#include "SqlExpr.h"

#include <QString>
#include <initializer_list>
#include <memory>
#include <utility>

// floor((x + 0.005) * 100) * 0.01: halves go up, also for negative values.
double RoundTo2(double value);

// a / b; a zero divisor raises as the class library's float division does.
double DivideOrRaise(double dividend, double divisor);

// Creates a query on the connection, binds each parameter as text and opens it;
// the query is freed on every path by its owner.
using TTextParams = std::initializer_list<std::pair<const char*, QString>>;
std::unique_ptr<TSQLQuery> OpenQuery(TSQLConnection* connection, const QString& sql, TTextParams params = {});

// Creates a T, appends it to the parent's items (with the parent as its parent
// list when asked) and returns it; none when creating fails. Never raises.
template <class T>
T* AdoptChild(TSerializeList& parent, bool setParentList = true) noexcept
{
    try {
        auto child = std::make_unique<T>();
        if (setParentList)
            child->SetParentList(&parent);
        parent.Add(child.get());
        return child.release();
    } catch (...) {
        return nullptr;
    }
}
