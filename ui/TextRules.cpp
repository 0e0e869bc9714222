#include "ui/TextRules.h"

namespace ui {

QString upperAsciiOnly(QStringView text) {
    QString out = text.toString();
    for (QChar& c : out) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - u'a' + u'A');
    }
    return out;
}

} // namespace ui
