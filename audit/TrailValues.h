#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

// The old and new values of one trail entry, as they are kept and shown: plain texts, no SQL.
namespace audit {

// What happened to a record, or what was done: the ISLEM of an entry.
enum class Kind { New, Change, Delete, Read, Statement };
QString kindText(Kind kind); // "yeni", "değişiklik", "silme", "okuma", "konsol"

// One changed column. A picture (binary) column is recorded as changed, without its bytes.
struct ColumnChange {
    QString column;
    QString before; // as shown; a NULL value is a null QString
    QString after;
    bool binary = false;
    bool blanked = false; // the values were personal and have been blanked (anonymisation)
    bool secret = false;  // a password: that it changed, never its values
    bool operator==(const ColumnChange&) const = default;
};

// A value as the trail keeps it: texts as they are, whole numbers without decimals, other numbers
// the Turkish way (1.234,56), dates dd.MM.yyyy, moments dd.MM.yyyy HH:mm:ss; NULL stays null.
QString valueText(const QVariant& value);

// The changes of a record from its values before and after (NULL where a side does not exist:
// a new record has no before, a deleted one no after). Only the columns whose values differ.
ColumnChange columnChange(const QString& column, const QVariant& before, const QVariant& after);

// The columns that hold passwords (the users', the practitioners', the SMS accounts', a
// customer's web password, an institution's legacy mail password): the trail notes that they
// changed and keeps neither value.
bool isSecretColumn(const QString& table, const QString& column);

// DEGERLER: the changed columns as one text (JSON), read back by unpackColumns. A text that is no
// such list gives no columns.
QString packColumns(const QList<ColumnChange>& columns);
QList<ColumnChange> unpackColumns(const QString& packed);

// Blanks the old and new values of the columns that personal says describe the person (names,
// phones, health answers); the column stays listed, so that the change remains visible. True when
// anything was blanked.
bool blankValues(QList<ColumnChange>& columns, const std::function<bool(const QString& column)>& personal);

} // namespace audit
