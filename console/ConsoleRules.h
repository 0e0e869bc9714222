#pragma once
#include <QString>

// The rules of the SQL console, over plain texts.
namespace console {

// The first word of a statement, upper-cased, after blanks and SQL comments ("-- …", "/* … */").
QString leadingKeyword(const QString& text);

// Nothing but blanks and comments: no statement at all.
bool isBlank(const QString& text);

// Statements that end or shape the transaction itself (COMMIT, ROLLBACK, SAVEPOINT, RELEASE,
// SET TRANSACTION). Each statement of the console runs and commits in a unit of its own; one of
// these sent as SQL would end that unit behind the connection's back and break its handle.
bool controlsTransaction(const QString& text);

// A SELECT (or a WITH … SELECT) that can be run again to read its further pages without changing
// anything.
bool isPlainSelect(const QString& text);

// Whether the typed password is the stored one. Both are hashed to the same length and the hashes
// compared in constant time, so how long the comparison takes tells nothing about the password.
bool samePassword(const QString& typed, const QString& stored);

} // namespace console
