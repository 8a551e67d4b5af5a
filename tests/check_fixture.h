#pragma once

// A song folder with one case of each thing a check of the library reports, and a clean one.

#include "test_files.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QString>

#include <algorithm>

inline QByteArray songText(const char* title, const char* duration, const char* energy,
                           const char* book = nullptr)
{
    QByteArray s;
    if (title)
        s += QByteArray("{title: ") + title + "}\n";
    if (duration)
        s += QByteArray("{duration: ") + duration + "}\n";
    if (energy)
        s += QByteArray("{energy: ") + energy + "}\n";
    if (book)
        s += QByteArray("{book: ") + book + "}\n";
    return s + "[G]La la\n";
}

// Setlists/Gig.txt has, by line: 1 a divider, 2 a song, 3 a misspelt song ("Yesterdy"), 4 a
// line that names its song by a beginning two file names share, 5 an instruction, 6 a line that
// names nothing near.
inline void writeCheckFolder(const QString& folder)
{
    writeBytes(folder + "/Yesterday.cho", songText("Yesterday", "2:05", "2"));
    writeBytes(folder + "/Yesterday (live).cho", songText("Yesterday", "2:30", "3"));
    writeBytes(folder + "/Hey Jude.cho", songText("Hey Jude", "7:11", "4", "Rock"));
    writeBytes(folder + "/Let It Be.cho", songText("Let It Be", "4:03", nullptr, "rock"));
    writeBytes(folder + "/Blackbird.cho", songText("Blackbird", nullptr, "1", "Folk"));
    writeBytes(folder + "/Sketch.cho", songText(nullptr, "1:00", "1", "Folk"));
    QFile::link(folder + "/nowhere/gone.cho", folder + "/Gone.cho");
    writeBytes(folder + "/Setlists/Gig.txt", "--- Set 1 ---\n"
                                             "Hey Jude\n"
                                             "Yesterdy\n"
                                             "Yesterda\n"
                                             "- Talk -\n"
                                             "Tune to drop D\n");
}

inline void writeCleanFolder(const QString& folder)
{
    writeBytes(folder + "/Hey Jude.cho", songText("Hey Jude", "7:11", "4", "Rock"));
    writeBytes(folder + "/Let It Be.cho", songText("Let It Be", "4:03", "2", "Rock"));
    writeBytes(folder + "/Setlists/Gig.txt", "--- Set 1 ---\nHey Jude.cho\n- Talk -\nLet It Be\n");
}

// A large library whose setlists are full of lines that name no song, and whose file names are
// so alike that nothing narrows the search for the nearest one: that many song files and lines
// (spread over ten setlists), all of the same length and made of the same two letters, so that
// each line is compared with every name at length: seconds of work for a few thousand lines.
inline void writeMisspeltFolder(const QString& folder, int songs, int lines)
{
    QRandomGenerator rng(23);
    const auto randomName = [&rng] {
        QByteArray name(24, 'a');
        for (char& c : name)
            c = rng.bounded(2) ? 'b' : 'a';
        return name;
    };
    QSet<QByteArray> names;
    while (names.size() < songs)
        names.insert(randomName());
    for (const QByteArray& name : names)
        writeBytes(folder + "/" + QString::fromLatin1(name) + ".cho",
                   "{title: " + name + "}\n{duration: 3:00}\n{energy: 2}\n");
    QByteArray setlist;
    for (int j = 0; j < lines; ++j) {
        QByteArray line = randomName();
        while (names.contains(line))
            line = randomName();
        setlist += line + "\n";
        if ((j + 1) % std::max(1, lines / 10) == 0 || j + 1 == lines) {
            writeBytes(folder + QStringLiteral("/Setlists/Gig %1.txt").arg(j), setlist);
            setlist.clear();
        }
    }
}
