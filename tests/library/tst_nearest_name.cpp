// The nearest song file name for a setlist line: the indexed search gives exactly the answer of
// a plain comparison with every name, ties and all.
#include "core/library/nearest_name.h"

#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <vector>

namespace {

// The textbook edit distance, the whole table.
int plainDistance(QStringView a, QStringView b)
{
    // One row stands for the whole table: before step i, row[j] is the distance from the first i -
    // 1 units of a to the first j units of b. The extra cell is for the empty beginning of b.
    std::vector<int> row(size_t(b.size()) + 1);
    for (qsizetype j = 0; j <= b.size(); ++j)
        row[size_t(j)] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        // The cell up and to the left is about to be overwritten by row[0] = i, which is the cost
        // of deleting i units, so it is saved first.
        int diagonal = row[0];
        row[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int above = row[size_t(j)];
            // The cheapest of dropping a[i - 1], inserting b[j - 1], and keeping or replacing a
            // unit. There is no swap step, so "jdue" against "jude" costs 2.
            row[size_t(j)] = std::min(
                {above + 1, row[size_t(j) - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[size_t(b.size())];
}

// What the nearest name is, compared with every name the slow way: the name (without its
// extension, or with it when the line has one) within a quarter of the line's length of edits
// (at least one, at most four), ignoring case, or a name that holds a line of four or more
// characters; the nearest, and of those equally near the first in code-unit order.
QString plainNearest(const QString& line, const QStringList& names)
{
    const QString wanted = line.toCaseFolded();
    if (wanted.isEmpty())
        return {};
    // Integer division, then the clamp: folded lines of 1 to 7 units allow 1 edit, 8 to 11 allow
    // 2, and 16 or more allow 4.
    const int limit = std::clamp(int(wanted.size() / 4), 1, 4);
    QString best;
    // One past the limit, so a name must come within the limit to be taken. A tie at this starting
    // value cannot win, because no name sorts before the empty best.
    int bestDistance = limit + 1;
    for (const QString& name : names) {
        const QString full = name.toCaseFolded();
        const QString base = songfile::baseName(name).toCaseFolded();
        int d = plainDistance(wanted, base);
        // "Yesterday.chp" is 4 edits from "yesterday" but 1 from "yesterday.cho". Its limit is 13
        // / 4 = 3, so only the comparison with the extension finds it.
        if (wanted.contains(u'.'))
            d = std::min(d, plainDistance(wanted, full));
        // A name that holds the line counts as exactly at the limit: it is accepted, but a name
        // fewer edits away still beats it.
        if (wanted.size() >= 4 && base.contains(wanted))
            d = std::min(d, limit);
        // Distances use folded text, but ties compare the names as spelt, so capitals sort before
        // small letters and the order of the list does not matter.
        if (d < bestDistance || (d == bestDistance && name < best)) {
            bestDistance = d;
            best = name;
        }
    }
    return bestDistance <= limit ? best : QString();
}

// The index is built from setlist items while plainNearest takes bare names; both get the same
// names through this helper.
QList<SetlistItemPtr> songsNamed(const QStringList& names)
{
    QList<SetlistItemPtr> songs;
    for (const QString& name : names)
        songs << SetlistItem::song(name, name, {}, {}, 0, 0, 0);
    return songs;
}

} // namespace

// Qt Test runs a slot once for each row its _data partner adds. The fixed cases check the plain
// search, the index and the scan against written answers; the random ones use the plain search as
// the reference.
class TestNearestName : public QObject {
    Q_OBJECT
private slots:
    void trickyCases_data();
    void trickyCases();
    void agreesWithPlainSearch_data();
    void agreesWithPlainSearch();
    void stopEndsWithNothing();
};

void TestNearestName::trickyCases_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("nearest");
    const QStringList beatles{"Yesterday.cho", "Yesterday (live).pro",
                              "Hey Jude.cho",  "Let It Be.cho",
                              "Help.cho",      "Helpless.cho"};
    QTest::newRow("one letter dropped") << beatles << "Yesterdy"
                                        << "Yesterday.cho";
    // The swap costs two edits, which is just the limit for 8 characters.
    QTest::newRow("two letters swapped") << beatles << "Hey Jdue"
                                         << "Hey Jude.cho";
    QTest::newRow("shouted") << beatles << "LET IT BEE"
                             << "Let It Be.cho";
    // The limit is 16 / 4 = 4 and " reprise" is 8 letters too many. Holding works one way: the
    // name must hold the line, not the line the name.
    QTest::newRow("a word added is too far") << beatles << "Hey Jude reprise"
                                             << "";
    QTest::newRow("the extension misspelt, across the dot") << beatles << "Yesterday.chp"
                                                            << "Yesterday.cho";
    QTest::newRow("another extension") << beatles << "Let It Be.pro"
                                       << "Let It Be.cho";
    QTest::newRow("held in a longer name")
        << QStringList{"07 Wonderwall (2011 remaster).cho"} << "wonderwall"
        << "07 Wonderwall (2011 remaster).cho";
    // The first name holds the line and counts as 10 / 4 = 2; the second is one letter short, so 1
    // wins.
    QTest::newRow("held, but a near name wins")
        << QStringList{"Intro Wonderwall.cho", "Wonderwal.cho"} << "Wonderwall"
        << "Wonderwal.cho";
    QTest::newRow("held by two: the first in code-unit order")
        << QStringList{"b Wonderwall.cho", "B Wonderwall.cho", "a Wonderwall.cho"} << "Wonderwall"
        << "B Wonderwall.cho";
    // Folded, the three spellings of "help" are all 1 edit away and "hemp" is 2, past the limit.
    // Among the three, 'E' sorts before 'e', so "HELP.pro" is first.
    QTest::newRow("a tie: capitals come first")
        << QStringList{"help.cho", "Hemp.cho", "Help.cho", "HELP.pro"} << "Helq"
        << "HELP.pro";
    QTest::newRow("a tie between different names")
        << QStringList{"Kelp.cho", "Yelp.cho", "Help me.cho"} << "Welp"
        << "Kelp.cho";
    // Both are within the limit of 17 / 4 = 4: the first is 4 edits away, the second 2.
    QTest::newRow("the nearer of two within reach")
        << QStringList{"Tune of the night.cho", "Tune of the nihgt.cho"} << "Tune of teh nihgt"
        << "Tune of the nihgt.cho";
    QTest::newRow("accent dropped")
        << QStringList{"Café del Mar.cho", "Cafe Society.cho"} << "Cafe del Mar"
        << "Café del Mar.cho";
    // Nothing composes the accent: e with a combining mark against é costs a replacement and a
    // deletion, 2 edits within a limit of 3.
    QTest::newRow("accent as a combining mark")
        << QStringList{QString::fromUtf8("Caf\u00e9 del Mar.cho")}
        << QString::fromUtf8("Cafe\u0301 del Mar") << QString::fromUtf8("Caf\u00e9 del Mar.cho");
    QTest::newRow("capital accent") << QStringList{QString::fromUtf8("\u00c9t\u00e9 indien.cho")}
                                    << QString::fromUtf8("\u00e9t\u00e9 indian")
                                    << QString::fromUtf8("\u00c9t\u00e9 indien.cho");
    QTest::newRow("outside the basic plane")
        << QStringList{QString::fromUtf8("Moon \U0001F319 song.cho"), "Moon song.cho"}
        << QString::fromUtf8("Mon \U0001F319 song")
        << QString::fromUtf8("Moon \U0001F319 song.cho");
    // The lower bound of one edit lets a single character match any other, so both names tie and
    // "A.cho" comes first.
    QTest::newRow("one character") << QStringList{"A.cho", "B.cho"} << "c"
                                   << "A.cho";
    QTest::newRow("two characters") << QStringList{"Go.cho", "No.cho"} << "Wo"
                                    << "Go.cho";
    QTest::newRow("five characters, too short to split")
        << QStringList{"Hello.cho", "Jello.cho"} << "Hallo"
        << "Hello.cho";
    // "Wherever" is 1 edit away and "Whatever" 2, both within the limit of 2.
    QTest::newRow("eight characters, too short to split")
        << QStringList{"Wherever.cho", "Whatever.cho", "Wherever I May Roam.cho"} << "Whenever"
        << "Wherever.cho";
    QTest::newRow("nothing near") << beatles << "Tune to drop D"
                                  << "";
    QTest::newRow("nothing at all") << QStringList{} << "Yesterday"
                                    << "";
    QTest::newRow("an empty line") << beatles << ""
                                   << "";
    // 16 times 19 characters plus 3 is 307. One letter replaced and one removed make 2 edits; the
    // name ending in " 2" is 4 away, still within the limit, and would win a tie because a blank
    // sorts before a dot.
    const QString longName = QString("A very long medley ").repeated(16) + "end";
    QString misspelt = longName;
    misspelt[100] = u'#';
    misspelt.remove(200, 1);
    QTest::newRow("very long name, two letters off")
        << QStringList{longName + ".cho", longName + " 2.cho"} << misspelt << longName + ".cho";
    QTest::newRow("very long line") << beatles << QString("Yesterday ").repeated(40) << "";
}

void TestNearestName::trickyCases()
{
    QFETCH(QStringList, names);
    QFETCH(QString, line);
    QFETCH(QString, nearest);
    // The reference is held to the written answer first, so a mistake in the row or in
    // plainNearest shows up before the index is judged.
    QCOMPARE(plainNearest(line, names), nearest);
    const auto songs = songsNamed(names);
    const check::NameIndex index(songs);
    QCOMPARE(index.nearest(line), nearest);
    QCOMPARE(index.nearestByScan(line), nearest);
}

void TestNearestName::agreesWithPlainSearch_data()
{
    QTest::addColumn<QString>("letters");
    QTest::addColumn<int>("seed");
    // Few letters make many near names, shared runs and ties; capitals and accents fold.
    QTest::newRow("two letters") << "ab" << 1;
    QTest::newRow("letters and blanks") << "abc  " << 2;
    // The dot among the letters also puts dots into lines without an extension, which brings in
    // the comparison with full names.
    QTest::newRow("capitals and accents") << QString::fromUtf8("aAeE\u00e9\u00c9 .") << 3;
    QTest::newRow("digits") << "0123456789 " << 4;
}

void TestNearestName::agreesWithPlainSearch()
{
    QFETCH(QString, letters);
    QFETCH(int, seed);
    // The seed is fixed by the row, so a failure repeats. Adding or reordering random draws
    // changes all the texts that follow.
    QRandomGenerator rng{quint32(seed)};
    const auto randomText = [&](int length) {
        QString text;
        for (int i = 0; i < length; ++i)
            text += letters[rng.bounded(int(letters.size()))];
        return text;
    };
    QStringList names;
    // Base names are 3 to 24 characters long, and every third name ends in ".pro".
    for (int i = 0; i < 800; ++i)
        names << randomText(3 + rng.bounded(22)) + (i % 3 ? ".cho" : ".pro");
    names.removeDuplicates();
    const auto songs = songsNamed(names);
    const check::NameIndex index(songs);
    for (int i = 0; i < 800; ++i) {
        // Lines near a name as people misspell them, and lines near none.
        QString line = songfile::baseName(names[rng.bounded(int(names.size()))]);
        // Cases 0 to 4 alter a name; 5 falls to default. The drawn names are never empty, so the
        // bounds passed to bounded are above zero.
        switch (rng.bounded(6)) {
        case 0:
            line.remove(rng.bounded(int(line.size())), 1);
            break;
        case 1:
            line[rng.bounded(int(line.size()))] = letters[rng.bounded(int(letters.size()))];
            break;
        case 2:
            // The position may equal the length, so letters can also be added at the end.
            line.insert(rng.bounded(int(line.size()) + 1), randomText(1 + rng.bounded(3)));
            break;
        case 3:
            // Starts again from a full name, so the line normally has an extension and the changed
            // letter may fall inside it.
            line = names[rng.bounded(int(names.size()))];
            line[rng.bounded(int(line.size()))] = letters[rng.bounded(int(letters.size()))];
            break;
        case 4:
            // Keeps at least the last character; an ending of four or more is held by the name it
            // came from.
            line = line.mid(rng.bounded(int(line.size())));
            break;
        default:
            line = randomText(1 + rng.bounded(30));
            break;
        }
        const QString expected = plainNearest(line, names);
        QCOMPARE(index.nearest(line), expected);
        QCOMPARE(index.nearestByScan(line), expected);
    }
}

void TestNearestName::stopEndsWithNothing()
{
    const auto songs = songsNamed({"Yesterday.cho", "Hey Jude.cho"});
    const check::NameIndex index(songs);
    std::atomic<bool> stop{true};
    QCOMPARE(index.nearest(QStringLiteral("Yesterdy and today"), &stop), QString());
    // "Yesterday.cho" is one edit away, so the empty answer comes from the flag being set before
    // the search starts.
    QCOMPARE(index.nearestByScan(QStringLiteral("Yesterdy"), &stop), QString());
    // With the flag cleared, the same index answers again: a stopped search leaves nothing behind
    // that spoils the next.
    stop = false;
    QCOMPARE(index.nearest(QStringLiteral("Yesterdy"), &stop), "Yesterday.cho");
}

QTEST_GUILESS_MAIN(TestNearestName)
#include "tst_nearest_name.moc"
