#pragma once
#include <QString>
#include <QVariant>

namespace ui {

// How a value is shown in grids and footers.
enum class Format {
    Auto, // by the value's type: dates dd.MM.yyyy, numbers plain, texts as they are
    Text,
    Number, // plain number in the Turkish form (1.234,5)
    Money,  // two decimals and " TL": 1.234,56 TL, -1.234,56 TL
    Date,   // dd.MM.yyyy
    Time,   // HH:mm
};

// True for the numeric types the database driver hands back.
bool isNumeric(const QVariant& value);

// The value as the user sees it; NULL shows as an empty text.
QString formatValue(const QVariant& value, Format format);

// A number typed in the Turkish form ("1.234,56" or "1234,56"); *ok false when it is none.
double parseNumber(const QString& text, bool* ok);

} // namespace ui
