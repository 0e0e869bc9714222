#pragma once
#include "rules/Money.h"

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
// an empty currency shows the amount alone. The amount is rounded to kuruş first, so a float
// residue such as -0.0000001 shows "0,00 TL", never "-0,00 TL".
QString formatMoney(double amount, const QString& currency = QStringLiteral("TL"));
// The amount as a money box shows it for editing: kuruş, no grouping ("1234,56", never "-0,00").
QString moneyEditText(double amount);

// Money is shown and compared rounded to kuruş, by the rule every amount of the program follows.
using rules::roundedToKurus;
using rules::sameMoney;

// The program's one reading of a typed number (amounts, rates, percents, counts), by the Turkish
// rules the program also shows numbers in: the comma separates the fraction ("1250,50", ",5");
// the point groups thousands and only in groups of three ("1.250", "1.250.000,75"); a leading
// minus is allowed; blanks around are ignored. Anything else is no number: "99.99", "1.5",
// "12.34.5", "1e5", "12a", "1,2,3" are refused, never guessed at.
enum class TypedNumber { Empty, Number, NotANumber };
TypedNumber readTypedNumber(const QString& text, double* value);

// The start of a typed or stored text, for quoting it in a message: at most `length` characters,
// then "…" when it goes on.
QString quotedStart(const QString& text, int length = 40);

// The refusals of a typed number, naming the field by its caption and quoting at most the start
// of what was typed. decimals: whether the field takes a fraction (its example shows one).
QString notANumberText(const QString& caption, const QString& typed, bool decimals);
QString notWholeText(const QString& caption, const QString& typed);
QString tooLargeText(const QString& caption, const QString& typed, double limit);
// A text longer than its column: the field's caption, its limit and the start of the text.
QString tooLongText(const QString& caption, int limit, const QString& text);

// A check-box column's stored value ("True"; a true or non-zero value) as a ticked box.
bool isChecked(const QVariant& value);

} // namespace ui
