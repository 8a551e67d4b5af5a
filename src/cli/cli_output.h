// What every command of quillory-cli shares: the context of its texts, the wrong command line,
// reading a folder and writing the output.
#pragma once

#include <QCoreApplication>
#include <QString>

class DataLayer;
struct LoadControl;

namespace cli {

// The context of the texts of this program.
struct QuilloryCli {
    Q_DECLARE_TR_FUNCTIONS(QuilloryCli)
};

// A wrong command line: one line that says what is wrong, and status 2.
int _wrong(const QString& what);
// A line on standard error.
void _say(const QString& line);
// Reads the folder into library, saying on standard error what was skipped; false, after saying
// so, when the folder does not exist.
bool _load(DataLayer& library, const QString& folder, LoadControl* control = nullptr);
// Writes to standard output; false, with errno telling why, once any write failed.
bool _put(const QByteArray& bytes);
// Ends the output: 0, or 1 with a message when any write failed.
int _finishOutput(bool written);
// The bytes to standard output, then _finishOutput.
int _write(const QByteArray& bytes);
// The bytes to the file out, whole or not at all, or to standard output when out is "".
int _deliver(const QByteArray& bytes, const QString& out);

} // namespace cli
