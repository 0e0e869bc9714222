#pragma once
#include <QProcess>
#include <QString>
#include <QStringList>

// Reads a PDF back through poppler's command-line tools.
namespace pdftest {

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
    args << QStringLiteral("-enc") << QStringLiteral("UTF-8") << pdf << QStringLiteral("-");
    return run(QStringLiteral("/usr/bin/pdftotext"), args);
}

// Page count and page size line of pdfinfo.
inline int pages(const QString& pdf) {
    const QString info = run(QStringLiteral("/usr/bin/pdfinfo"), {pdf});
    for (const QString& line : info.split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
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
    return lines.size() > 2 ? int(lines.size() - 2) : 0; // two heading lines
}

// Whitespace-insensitive containment: pdftotext spaces words by their distance.
inline bool has(const QString& text, const QString& part) {
    return text.simplified().contains(part.simplified());
}

inline int count(const QString& text, const QString& part) {
    return int(text.simplified().count(part.simplified()));
}

} // namespace pdftest
