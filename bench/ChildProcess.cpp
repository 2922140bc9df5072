#include "ChildProcess.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <stdexcept>

namespace {

void WriteAll(int fd, const QByteArray& bytes)
{
    for (qsizetype written = 0; written < bytes.size();) {
        const ssize_t count = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return;
        written += count;
    }
}

QByteArray ReadAll(int fd)
{
    QByteArray bytes;
    char chunk[65536];
    for (;;) {
        const ssize_t count = ::read(fd, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return bytes;
        bytes.append(chunk, count);
    }
}

} // namespace

ChildOutcome RunInChild(const std::function<QByteArray()>& work)
{
    int channel[2];
    if (::pipe(channel) != 0)
        throw std::runtime_error("cannot create a pipe");
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("cannot fork");
    if (pid == 0) {
        ::close(channel[0]);
        int code = 0;
        QByteArray output;
        try {
            output = work();
        } catch (const std::exception& e) {
            output = e.what();
            code = 1;
        }
        WriteAll(channel[1], output);
        ::close(channel[1]);
        ::_exit(code);
    }
    ::close(channel[1]);
    ChildOutcome outcome;
    outcome.Output = ReadAll(channel[0]);
    ::close(channel[0]);
    int status = 0;
    struct rusage usage {};
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    // wait4 reports this child alone; RUSAGE_CHILDREN would give the largest of all so far.
    outcome.PeakKb = usage.ru_maxrss;
    outcome.Ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (WIFSIGNALED(status))
        outcome.Output = "the child died of signal " + QByteArray::number(WTERMSIG(status));
    return outcome;
}
