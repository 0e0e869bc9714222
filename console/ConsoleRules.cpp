/*
 * Classifies a typed statement by its first words, without parsing the SQL, and compares two
 * passwords. The statement checks share one scan that steps over blanks and comments, so a keyword
 * is also found behind a leading comment. Nothing is kept between calls.
 */
#include "console/ConsoleRules.h"

#include <QByteArray>
#include <QStringList>
#include <sodium.h>

namespace console {

namespace {
// The text after blanks and comments at its start.
qsizetype skipBlanksAndComments(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        if (text.at(i).isSpace()) {
            ++i;
        } else if (text.mid(i, 2) == QLatin1String("--")) {
            const qsizetype end = text.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? n : end + 1;
        } else if (text.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else {
            break;
        }
    }
    return i;
}

// Stops at the first character that cannot be part of a word, so the list may be shorter than
// count. Callers read it with value(), which gives an empty text for a word that is not there.
QStringList leadingWords(const QString& text, int count) {
    QStringList words;
    qsizetype i = skipBlanksAndComments(text);
    while (words.size() < count && i < text.size()) {
        qsizetype j = i;
        while (j < text.size() && (text.at(j).isLetterOrNumber() || text.at(j) == QLatin1Char('_')))
            ++j;
        if (j == i)
            break;
        words.append(text.mid(i, j - i).toUpper());
        i = skipBlanksAndComments(text.mid(j)) + j;
    }
    return words;
}
} // namespace

QString leadingKeyword(const QString& text) {
    return leadingWords(text, 1).value(0);
}

bool isBlank(const QString& text) {
    return skipBlanksAndComments(text) >= text.size();
}

bool controlsTransaction(const QString& text) {
    const QStringList words = leadingWords(text, 2);
    const QString first = words.value(0);
    if (first == QLatin1String("COMMIT") || first == QLatin1String("ROLLBACK") ||
        first == QLatin1String("SAVEPOINT") || first == QLatin1String("RELEASE"))
        return true;
    // Other SET statements pass, so the second word decides.
    return first == QLatin1String("SET") && words.value(1) == QLatin1String("TRANSACTION");
}

bool isPlainSelect(const QString& text) {
    const QString first = leadingKeyword(text);
    return first == QLatin1String("SELECT") || first == QLatin1String("WITH");
}

bool samePassword(const QString& typed, const QString& stored) {
    // A repeated call returns 1, which is no failure.
    if (sodium_init() < 0)
        return false;
    const QByteArray a = typed.toUtf8();
    const QByteArray b = stored.toUtf8();
    unsigned char ha[crypto_generichash_BYTES];
    unsigned char hb[crypto_generichash_BYTES];
    crypto_generichash(ha, sizeof ha, reinterpret_cast<const unsigned char*>(a.constData()), size_t(a.size()),
                       nullptr, 0);
    crypto_generichash(hb, sizeof hb, reinterpret_cast<const unsigned char*>(b.constData()), size_t(b.size()),
                       nullptr, 0);
    return sodium_memcmp(ha, hb, sizeof ha) == 0;
}

} // namespace console
