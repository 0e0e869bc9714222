#pragma once
#include <QString>
#include <QVariant>

namespace ui {

// How a value is shown on screen and on paper: the grids, footers and pickers of the screens and
// the printed reports all format through formatValue, so a value reads the same in both.
enum class Format {
    Auto, // by the value's type: dates dd.MM.yyyy, numbers plain, texts as they are
    Text,
    Number, // plain number in the Turkish form without grouping: 1042, 1234,5 (numbers and counts)
    Money,  // two decimals and " TL": 1.234,56 TL, -1.234,56 TL
    Date,   // dd.MM.yyyy
    Time,   // HH:mm
    Check,  // "True" / "False" columns: no text, grids show a check mark (see isChecked)
};

// True for the numeric types the database driver hands back.
bool isNumeric(const QVariant& value);

// The value as the user sees it; NULL shows as an empty text. Text blobs (UTF-8 bytes) show as text.
QString formatValue(const QVariant& value, Format format);

// "1.234,56 TL": Turkish grouping and decimal comma, two decimals, the currency after a blank;
// an empty currency shows the amount alone.
QString formatMoney(double amount, const QString& currency = QStringLiteral("TL"));

// A check-box column's stored value ("True"; a true or non-zero value) as a ticked box.
bool isChecked(const QVariant& value);

} // namespace ui
