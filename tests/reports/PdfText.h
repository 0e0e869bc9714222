/*
 * Runs poppler's command-line programs on a finished PDF and turns what they print or draw into
 * text, counts, word boxes or an image that a test can compare. The functions that parse printed
 * output go through run, so a tool that fails reaches the test as an empty, zero or -1 result and
 * not as an error. xrefFault needs no tool: it parses the bytes of the file itself.
 */
#pragma once
#include <QFile>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// Reads a PDF back through poppler's command-line tools.
namespace pdftest {

// Blocks for up to two minutes (120000 ms). A program that cannot start, runs over that time or
// exits with a nonzero code gives an empty string, the same as one that printed nothing.
inline QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of pages first..last (all pages when 0).
inline QString text(const QString& pdf, int first = 0, int last = 0) {
    QStringList args;
    if (first > 0)
        args << QStringLiteral("-f") << QString::number(first) << QStringLiteral("-l")
             << QString::number(last);
    // The closing "-" sends the text to standard output, where run collects it, instead of to a
    // file.
    args << QStringLiteral("-enc") << QStringLiteral("UTF-8") << pdf << QStringLiteral("-");
    return run(QStringLiteral("/usr/bin/pdftotext"), args);
}

// Page count and page size line of pdfinfo.
inline int pages(const QString& pdf) {
    const QString info = run(QStringLiteral("/usr/bin/pdfinfo"), {pdf});
    for (const QString& line : info.split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    // Also reached when pdfinfo failed, since run then gives no lines to search.
    return -1;
}

inline QString pageSize(const QString& pdf) {
    const QString info = run(QStringLiteral("/usr/bin/pdfinfo"), {pdf});
    for (const QString& line : info.split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("Page size:")))
            return line.mid(10).trimmed();
    return {};
}

// Number of pictures drawn into the file.
inline int images(const QString& pdf) {
    const QStringList lines = run(QStringLiteral("/usr/bin/pdfimages"), {QStringLiteral("-list"), pdf})
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Three lines mean one picture. A failed run has no lines and counts as 0 too.
    return lines.size() > 2 ? int(lines.size() - 2) : 0; // two heading lines
}

// Whitespace-insensitive containment: pdftotext spaces words by their distance.
inline bool has(const QString& text, const QString& part) {
    return text.simplified().contains(part.simplified());
}

inline int count(const QString& text, const QString& part) {
    return int(text.simplified().count(part.simplified()));
}

// The words of one page with their boxes in points, in reading order.
struct Word {
    QString text;
    QRectF box;
};
inline QList<Word> words(const QString& pdf, int page) {
    const QString html =
        run(QStringLiteral("/usr/bin/pdftotext"),
            {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), QStringLiteral("-f"),
             QString::number(page), QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    // The groups are left, top, right, bottom and the word. The word is taken as it stands in the
    // markup, so escaped characters stay escaped.
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<Word> out;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        out.append({m.captured(5), QRectF(topLeft, bottomRight)});
    }
    return out;
}

// One page drawn by poppler at dpi.
inline QImage picture(const QString& pdf, int page, int dpi) {
    // With -singlefile the tool adds only ".png" to this base, without a page number. The image
    // stays beside the PDF and the next call for the same PDF overwrites it.
    const QString base = pdf + QStringLiteral(".page");
    QProcess p;
    p.start(QStringLiteral("/usr/bin/pdftoppm"),
            {QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-r"),
             QString::number(dpi), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
             QString::number(page), pdf, base});
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return {};
    return QImage(base + QStringLiteral(".png"));
}

// Checks the cross-reference table against the file: every object it lists starts at its offset.
// Empty when it holds, else what is wrong.
inline QString xrefFault(const QString& pdf) {
    QFile f(pdf);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read");
    const QByteArray bytes = f.readAll();
    const qsizetype at = bytes.lastIndexOf("startxref");
    if (at < 0 || !bytes.trimmed().endsWith("%%EOF"))
        return QStringLiteral("no startxref / %%EOF");
    // Skips the 9 letters of "startxref" and takes the first line after them:
    // "startxref\n1234\n%%EOF" gives 1234.
    const qsizetype xref = bytes.mid(at + 9).trimmed().split('\n').value(0).trimmed().toLongLong();
    if (xref <= 0 || !bytes.mid(xref).startsWith("xref"))
        return QStringLiteral("startxref does not point at the table");
    QList<QByteArray> lines = bytes.mid(xref).split('\n');
    const QList<QByteArray> range = lines.value(1).trimmed().split(' ');
    // The line below "xref" holds the first object number and the entry count. With "0 6" the loop
    // checks objects 1 to 5; entry 0 is not looked at.
    const int first = range.value(0).toInt(), count = range.value(1).toInt();
    if (first != 0 || count < 2)
        return QStringLiteral("bad subsection");
    for (int i = 1; i < count; ++i) {
        const QByteArray entry = lines.value(2 + i);
        // Splitting took the line feed, which leaves 19 bytes: 10 digits, a blank, 5 digits, a
        // blank, the letter at index 17 and one more byte.
        if (entry.size() != 19 || entry.at(17) != 'n') // 20 bytes with the line end
            return QStringLiteral("entry %1 malformed").arg(i);
        const qsizetype offset = entry.left(10).toLongLong();
        if (!bytes.mid(offset).startsWith(QByteArray::number(i) + " 0 obj"))
            return QStringLiteral("object %1 not at %2").arg(i).arg(offset);
    }
    // The slice runs from the table to startxref, so a /Size or /Root elsewhere in the file does
    // not count.
    const QByteArray trailer = bytes.mid(xref, at - xref);
    if (!trailer.contains("/Size " + QByteArray::number(count)) || !trailer.contains("/Root"))
        return QStringLiteral("trailer");
    return {};
}

} // namespace pdftest
