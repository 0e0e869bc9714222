#pragma once
#include <QByteArray>
#include <QString>

namespace db {

// True when every character of the text exists in the Windows Turkish code page, the storage
// character set of every text column. On false, *firstBad receives the first character that does not.
bool fitsWin1254(QStringView text, QString* firstBad = nullptr);

// The text as single bytes of the Windows Turkish code page; a character the code page lacks
// becomes "?".
QByteArray toWin1254(QStringView text);

} // namespace db
