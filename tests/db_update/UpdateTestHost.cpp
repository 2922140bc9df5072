/*
 * Helpers for update-window tests: the fixture opens the update form through the module window
 * host, writes input files into its temporary folder, and runs SQL on connections of its own.
 * HostLines then keeps the host log lines of one level.
 */
#include "UpdateTestHost.h"

#include "Cp1251.h"
#include "Unit1.h"
#include "Updatemodule.h"

#include <QFile>
#include <stdexcept>

UpdateHostTest::UpdateHostTest()
    : ModuleWindowTest(renewbase::MyMDIWindow, FormUpdate)
{
}

QString UpdateHostTest::WriteFile(const QString& name, const QString& text)
{
    const QString path = Files.filePath(name);
    QFile file(path);
    // A failed open or a write error throws, so a test stops before the window reads a file that
    // was never written.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(ToCp1251(text)) < 0)
        throw std::runtime_error("cannot write a test file");
    return path;
}

void UpdateHostTest::Execute(const QString& sql)
{
    // The connection lives only for this call and goes out of scope on return.
    auto connection = Connect();
    connection->ExecuteDirect(sql);
}

QList<QStringList> UpdateHostTest::Rows(const QString& sql)
{
    auto connection = Connect();
    return SelectRows(*connection, sql);
}

QStringList HostLines(const QList<HostLogLine>& log, int level)
{
    QStringList lines;
    for (const HostLogLine& line : log)
        if (line.Level == level)
            lines << line.Text;
    return lines;
}
