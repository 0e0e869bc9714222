#include "ui/TextRules.h"

#include "db/Win1254.h"

namespace ui {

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
