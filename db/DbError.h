#pragma once
#include <QSqlError>
#include <QString>
#include <stdexcept>

namespace db {

// Why a unit failed, for callers that act on the kind (a dataset re-reads after a conflict).
enum class Fault {
    None,
    Error,      // any other database error
    RowChanged, // the row was changed on another workstation since it was read
    RowGone,    // the row was deleted on another workstation since it was read
    Busy,       // another workstation's unit holds the row: the lock wait ended
    Collision,  // another workstation took the same new number; the unit is run again
    // The server went away (stopped, killed, the network cut): the unit stored nothing, except
    // that a loss during the commit leaves it unknown (lostDuringCommitText). The connection is
    // attached again at the next unit.
    ConnectionLost,
};

// A database error inside a unit of work. Raised by Work and caught by runUnit, which rolls back
// and turns it into an Outcome; it never crosses into screen code.
class DbFailure : public std::runtime_error {
public:
    explicit DbFailure(QString userText, QString serverText = {}, Fault fault = Fault::Error);
    const QString& userText() const { return m_user; }
    const QString& serverText() const { return m_server; }
    Fault fault() const { return m_fault; }

private:
    QString m_user;
    QString m_server;
    Fault m_fault;
};

// The failure for a statement the server refused: its Turkish text and its kind.
DbFailure failureFor(const QSqlError& error);

// The text shown to the user for a server error: known engine faults in plain Turkish, everything
// else as the server reported it.
QString userTextFor(const QSqlError& error);
QString userTextFor(const QString& serverText);
// The kind of a server error (a number collision, a row held or changed by another unit).
Fault faultFor(const QString& serverText);

// Texts of the conflicts between workstations, shared by the unit of work and the dataset.
QString busyText(int seconds);
QString rowChangedText();
QString rowGoneText();

// True when the text reports that another process holds the file on the embedded engine.
bool isOpenedElsewhere(const QString& serverText);

// True when the client library reports that the server is not there (any more): a connection
// broken under a running unit, or a server that cannot be reached.
bool isConnectionLost(const QString& serverText);
// Texts of a lost server: during a unit (nothing stored), during its commit (unknown whether it
// was stored), and at the start of a unit when the server cannot be reached again.
QString connectionLostText();
QString lostDuringCommitText();
QString serverUnreachableText();

} // namespace db
