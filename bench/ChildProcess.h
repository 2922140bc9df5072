#pragma once
// Runs a piece of work in a forked child, so that its peak memory is its own
// and no engine or window state outlives it.
#include <QByteArray>
#include <functional>

struct ChildOutcome {
    // False when the child threw, crashed or exited with an error.
    bool Ok = false;
    // What the work returned, or the failure's text.
    QByteArray Output;
    // The child's peak resident set, in kilobytes.
    long PeakKb = 0;
};

// The work runs in the child and its result comes back through a pipe; the
// child exits without running the parent's destructors.
ChildOutcome RunInChild(const std::function<QByteArray()>& work);
