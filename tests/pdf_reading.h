#pragma once

// A PDF read back with poppler's tools, as any reader of the file sees it: its pages and their
// size, the text on each page with its font and place, and the fonts with whether they are
// embedded.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>
#include <QXmlStreamReader>

#include <optional>

struct PdfText {
    int page = 0; // from 1
    QString text;
    int size = 0; // points, as poppler rounds them
    QString family;
    bool bold = false;
    bool italic = false;
    double top = 0; // points from the top of the page
    double left = 0;
    double height = 0;
};

struct PdfFont {
    QString name;
    bool embedded = false;
};

struct PdfReading {
    bool read = false;
    int pages = 0;
    QSizeF pageSize; // points
    QList<PdfText> texts;
    QList<PdfFont> fonts;

    QList<PdfText> onPage(int page) const
    {
        QList<PdfText> t;
        for (const PdfText& x : texts)
            if (x.page == page)
                t.append(x);
        return t;
    }
    // The texts of a page in reading order, joined with blanks.
    QString pageText(int page) const
    {
        QStringList parts;
        for (const PdfText& x : onPage(page))
            parts << x.text;
        return parts.join(u' ');
    }
    // The first text holding what, on any page.
    std::optional<PdfText> find(const QString& what) const
    {
        for (const PdfText& x : texts)
            if (x.text.contains(what))
                return x;
        return std::nullopt;
    }
    // The pages whose text holds what.
    QList<int> pagesWith(const QString& what) const
    {
        QList<int> found;
        for (int p = 1; p <= pages; ++p)
            if (pageText(p).contains(what))
                found << p;
        return found;
    }
};

inline QString runTool(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline PdfReading readPdf(const QByteArray& pdf)
{
    PdfReading r;
    QTemporaryFile file;
    if (!file.open() || file.write(pdf) != pdf.size() || !file.flush())
        return r;
    const QString path = file.fileName();

    const QString info = runTool(QStringLiteral("pdfinfo"), {path});
    const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    const auto size =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
    if (!pages.hasMatch() || !size.hasMatch())
        return r;
    r.pages = pages.captured(1).toInt();
    r.pageSize = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());

    // Every page's text with its font, in points (zoom 1).
    QXmlStreamReader xml(
        runTool(QStringLiteral("pdftohtml"),
                {QStringLiteral("-xml"), QStringLiteral("-i"), QStringLiteral("-q"),
                 QStringLiteral("-stdout"), QStringLiteral("-zoom"), QStringLiteral("1"), path}));
    QMap<QString, QPair<int, QString>> fontsById; // id: size, family
    int page = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto a = xml.attributes();
        if (xml.name() == QLatin1String("page")) {
            page = a.value(QLatin1String("number")).toInt();
        } else if (xml.name() == QLatin1String("fontspec")) {
            fontsById[a.value(QLatin1String("id")).toString()] = {
                a.value(QLatin1String("size")).toInt(),
                a.value(QLatin1String("family")).toString()};
        } else if (xml.name() == QLatin1String("text")) {
            PdfText t;
            t.page = page;
            const auto font = fontsById.value(a.value(QLatin1String("font")).toString());
            t.size = font.first;
            t.family = font.second;
            t.top = a.value(QLatin1String("top")).toDouble();
            t.left = a.value(QLatin1String("left")).toDouble();
            t.height = a.value(QLatin1String("height")).toDouble();
            // The text, with <b> and <i> around what is bold or italic.
            int depth = 1;
            while (depth > 0 && !xml.atEnd()) {
                const auto token = xml.readNext();
                if (token == QXmlStreamReader::StartElement) {
                    ++depth;
                    t.bold = t.bold || xml.name() == QLatin1String("b");
                    t.italic = t.italic || xml.name() == QLatin1String("i");
                } else if (token == QXmlStreamReader::EndElement) {
                    --depth;
                } else if (token == QXmlStreamReader::Characters) {
                    t.text += xml.text();
                }
            }
            t.text = t.text.trimmed();
            r.texts.append(t);
        }
    }

    // pdffonts: a table under two lines of headers; "emb" is the third column from the right of
    // the type, read from the fixed columns of the header's dashes.
    const QStringList lines = runTool(QStringLiteral("pdffonts"), {path}).split(u'\n');
    if (lines.size() >= 2) {
        const QStringList dashes = lines[1].split(u' ', Qt::SkipEmptyParts);
        // name, type, encoding, emb, sub, uni, object, ID
        qsizetype at = 0;
        QList<qsizetype> starts;
        for (const QString& d : dashes) {
            at = lines[1].indexOf(d, at);
            starts << at;
            at += d.size();
        }
        for (qsizetype l = 2; l < lines.size(); ++l) {
            if (lines[l].trimmed().isEmpty() || starts.size() < 4)
                continue;
            PdfFont font;
            font.name = lines[l].left(starts[1]).trimmed();
            font.embedded = lines[l].mid(starts[3], 3).trimmed() == QLatin1String("yes");
            r.fonts.append(font);
        }
    }
    r.read = true;
    return r;
}
