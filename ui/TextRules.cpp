#include "ui/TextRules.h"

#include "db/Win1254.h"

namespace ui {

QString fileNameFor(const QString& title, const QString& fallback, const QString& extension) {
    QString name;
    name.reserve(title.size());
    for (QChar c : title) {
        const bool unsafe = c.category() == QChar::Other_Control || c == QLatin1Char('/') ||
                            c == QLatin1Char('\\') || QStringLiteral(":*?\"<>|").contains(c);
        name += unsafe ? QLatin1Char(' ') : c;
    }
    name = name.simplified();
    while (name.startsWith(QLatin1Char('.')) || name.startsWith(QLatin1Char(' ')))
        name.remove(0, 1);
    name = name.left(120).trimmed();
    return (name.isEmpty() ? fallback : name) + extension;
}

QString upperAsciiOnly(QStringView text) {
    QString out = text.toString();
    for (QChar& c : out) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - u'a' + u'A');
    }
    return out;
}

QString upperTurkish(QStringView text) {
    // QString::toUpper follows the English rules (i to I) and QLocale's Turkish rules may give
    // several characters for one; a per-letter mapping keeps lengths and the code page.
    QString out = text.toString();
    for (QChar& c : out) {
        if (c == u'i') {
            c = u'\u0130';
        } else if (c == u'\u0131') {
            c = u'I';
        } else {
            const QChar up = c.toUpper();
            if (up != c && db::fitsWin1254(QStringView(&up, 1)))
                c = up;
        }
    }
    return out;
}

} // namespace ui
