#pragma once

// Runs the command-line tool (QUILLORY_CLI, set by the build) and keeps what it said.

#include <QByteArray>
#include <QProcess>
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
