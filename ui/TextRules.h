#pragma once
#include <QString>

namespace ui {

// Raises only the letters a to z; every other character (ı, i with dot kept as i, ş, ç, ğ, ö, ü,
// digits, signs) stays as typed. This is the program's own upper-casing rule for typed texts.
QString upperAsciiOnly(QStringView text);

} // namespace ui
