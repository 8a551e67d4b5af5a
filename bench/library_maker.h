#pragma once

// A song folder as people have them, for the benchmarks: songs of about 2 KB with the
// directives of a real library, file names that do not follow the titles (so that title order is
// not listing order), and setlists of 25 lines.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSettings>
#include <QSize>
#include <QStringList>

#include <utility>

namespace benchlib {

inline const char* const words[] = {
    "night", "river", "golden", "road", "heart",   "blue",   "fire", "morning", "shadow", "dance",
    "home",  "wild",  "silver", "rain", "highway", "summer", "echo", "stone",   "moon",   "lonely"};
inline const char* const chords[] = {"G", "D", "Em", "C", "Am", "F", "A7", "E", "Bm", "D/F#"};
inline const char* const colors[] = {"r", "g", "b", "y", "c", "p", "", "", ""};
inline const char* const books[] = {"Rock", "Ballads", "Covers", "Originals", "Wedding", "Jazz"};

inline QByteArray word(QRandomGenerator& rng)
{
    return words[rng.bounded(int(std::size(words)))];
}

inline QByteArray songFile(QRandomGenerator& rng, const QByteArray& title)
{
    QByteArray s;
    s += "{title: " + title + "}\n";
    s += "{artist: The " + word(rng) + " " + word(rng) + "s}\n";
    s += "{duration: " + QByteArray::number(2 + rng.bounded(5)) + ":" +
         QByteArray::number(10 + rng.bounded(50)) + "}\n";
    s += "{tempo: " + QByteArray::number(60 + rng.bounded(110)) + "}\n";
    s += "{energy: " + QByteArray::number(1 + rng.bounded(5)) + "}\n";
    const QByteArray color = colors[rng.bounded(int(std::size(colors)))];
    if (!color.isEmpty())
        s += "{color: " + color + "}\n";
    for (int b = rng.bounded(3); b > 0; --b)
        s += QByteArray("{book: ") + books[rng.bounded(int(std::size(books)))] + "}\n";
    s += "{key: G}\n\n{start_of_verse}\n";
    while (s.size() < 2000) {
        for (int i = 0; i < 6; ++i)
            s += "[" + QByteArray(chords[rng.bounded(int(std::size(chords)))]) + "]" + word(rng) +
                 " ";
        s += "\n";
    }
    s += "{end_of_verse}\n";
    return s;
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// A song file name as people misspell it in a setlist: a character dropped, two swapped or one
// changed, or a word added. The last character stays, so that the line is never the beginning
// of a file name (which would name that song).
inline QByteArray nearMiss(QRandomGenerator& rng, QByteArray name)
{
    const int at = rng.bounded(int(name.size()) - 1);
    switch (rng.bounded(4)) {
    case 0:
        name.remove(at, 1);
        break;
    case 1:
        std::swap(name[at], name[at + 1]);
        break;
    case 2:
        name[at] = name[at] == '7' ? 'x' : '7';
        break;
    default:
        name += " " + word(rng);
        break;
    }
    return name;
}

// Writes the folder and its Setlists; the bytes written. With nearMisses, that many more lines
// that name no song but are near a song file's name are spread over the setlists.
inline qint64 makeFolder(const QString& folder, int songCount, int setlistCount, int nearMisses = 0)
{
    QDir().mkpath(folder + "/Setlists");
    QRandomGenerator rng(42);
    QStringList names;
    qint64 bytes = 0;
    for (int i = 0; i < songCount; ++i) {
        const QByteArray title = word(rng) + " " + word(rng) + " " + QByteArray::number(i);
        const QString name =
            QStringLiteral("%1 %2").arg(rng.generate() % 100000000, 8, 10, QLatin1Char('0')).arg(i);
        const QByteArray text = songFile(rng, title);
        writeFile(folder + "/" + name + (i % 4 == 0 ? ".pro" : ".cho"), text);
        bytes += text.size();
        names << name;
    }
    for (int i = 0; i < setlistCount; ++i) {
        QByteArray text = "--- Set 1 ---\n/Start gentle\n";
        for (int line = 2; line < 25; ++line) {
            if (line == 12)
                text += "- Introduce the band -\n";
            else if (line == 13)
                text += "--- Set 2 ---\n";
            else
                text += names[rng.bounded(int(names.size()))].toUtf8() + "\n";
        }
        const int misses = nearMisses / setlistCount + (i < nearMisses % setlistCount ? 1 : 0);
        for (int m = 0; m < misses; ++m)
            text += nearMiss(rng, names[rng.bounded(int(names.size()))].toUtf8()) + "\n";
        writeFile(folder + QStringLiteral("/Setlists/Setlist %1.txt").arg(i), text);
        bytes += text.size();
    }
    return bytes;
}

// Preferences that make folder the active source "Bench" (and size the window when a size is
// given).
inline void writeSettings(const QString& ini, const QString& folder, QSize window = {})
{
    QSettings prefs(ini, QSettings::IniFormat);
    prefs.setValue("currentSource", "Bench");
    prefs.setValue("sources",
                   QStringList{QStringLiteral("{\"name\":\"Bench\",\"path\":\"%1\"}").arg(folder)});
    if (window.isValid()) {
        prefs.setValue("winWidth", window.width());
        prefs.setValue("winHeight", window.height());
    }
}

} // namespace benchlib
