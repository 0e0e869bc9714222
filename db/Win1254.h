#pragma once
#include <QString>

namespace db {

// True when every character of the text exists in the Windows Turkish code page, the storage
// character set of every text column. On false, *firstBad receives the first character that does not.
bool fitsWin1254(QStringView text, QString* firstBad = nullptr);

} // namespace db
