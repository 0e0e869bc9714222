#pragma once
#include "ui/Dataset.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace ui {

// The condition one filled filter field (or several filled together) adds to a list's query,
// declared as data; its marks take the fields' values in order, each bound, never pasted:
//   {"b.ISLEMTAR >= ?", {"TARIH1"}}
//   {"CARIKODU BETWEEN ? AND ?", {"NO1", "NO2"}}   (only when both are filled)
//   {"ADI LIKE ?", {"ADI"}}                        (the typed text is the pattern, no % added)
// A text is bound trimmed and as long as itself (CAST(? AS VARCHAR(n))), so that a text longer
// than its column finds nothing instead of failing; a text with a character the database's code
// page lacks can equal no stored value, and the condition is then one no row meets.
struct FilterCondition {
    QString sql;
    QStringList fields;
};

// Whether a field's value counts as filled: not NULL, and not a text of blanks alone.
bool isFilled(const QVariant& value);

// The conditions whose fields are all filled, joined with AND, with their values; an empty
// condition when none is. valueOf gives a field's value by its name.
Condition filterCondition(const QList<FilterCondition>& conditions,
                          const std::function<QVariant(const QString&)>& valueOf);

} // namespace ui
