#pragma once

// Runs the command-line tool (QUILLORY_CLI, set by the build) and keeps what it said.

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct Run {
    int exitCode;
    QByteArray out;
    QByteArray err;
};

// With stdoutFile, standard output goes into that file instead.
inline Run runCli(const QStringList& args, const QString& stdoutFile = QString())
{
    QProcess p;
    if (!stdoutFile.isEmpty())
        p.setStandardOutputFile(stdoutFile);
    p.start(QUILLORY_CLI, args);
    p.waitForFinished(30000);
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

// In folder, with the variables given ("NAME=value") set over the test's environment.
inline Run runCliIn(const QString& folder, const QStringList& args,
                    const QStringList& variables = {})
{
    QProcess p;
    p.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& v : variables)
        environment.insert(v.section(u'=', 0, 0), v.section(u'=', 1));
    p.setProcessEnvironment(environment);
    p.start(QUILLORY_CLI, args);
    p.waitForFinished(60000);
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}
