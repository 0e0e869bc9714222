#pragma once
#include <QString>

namespace ui {

// Raises only the letters a to z; every other character (ı, i with dot kept as i, ş, ç, ğ, ö, ü,
// digits, signs) stays as typed.
QString upperAsciiOnly(QStringView text);

// Capitals by the Turkish rules: i becomes İ, ı becomes I, ç ğ ö ş ü and the other letters are
// raised; the upper-casing of names that screens type, import and show. One character stays one
// character, and a letter whose capital the Windows Turkish code page (the storage of every text
// column) cannot hold stays as it is, so the result is always storable when the text was.
QString upperTurkish(QStringView text);

// A file name made of a title: what a path must not hold (slashes, control characters, the
// characters other desktops refuse) replaced by blanks, no leading dot (no hidden file, no ".."),
// at most 120 characters, then extension (".pdf"); fallback when nothing is left.
QString fileNameFor(const QString& title, const QString& fallback, const QString& extension);

} // namespace ui
