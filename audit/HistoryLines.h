#pragma once
#include "audit/TrailStore.h"

#include <QList>
#include <QString>
#include <functional>

namespace audit {

// One line of the history as shown, printed and exported: an entry's changed column with its old
// and new values side by side, or the page a read showed, or a console statement.
struct HistoryLine {
    QDateTime at;
    QString user;
    QString workstation;
    QString kind;
    QString table;
    QString key;
    QVariant customer;
    QString column; // the column, "Okunan Sayfa" or "Komut"
    QString before;
    QString after;
};

// The lines of an entry, at least one: a change of nothing (an entry whose values were all blanked
// away) still shows that it happened.
// caption, when given, names a changed column for the reader (the table, the column).
using ColumnCaption = std::function<QString(const QString& table, const QString& column)>;
QList<HistoryLine> linesOf(const HistoryEntry& entry, const ColumnCaption& caption = {});

// DEGERLER as a reader takes it in: one line per column, "TUTAR: 100 → 120".
QString readableColumns(const QString& packed);

// The captions of the history's columns, in order, and a line's values in that order (the
// moment as dd.MM.yyyy HH:mm:ss).
QStringList historyCaptions();
QVariantList lineValues(const HistoryLine& line);

} // namespace audit
