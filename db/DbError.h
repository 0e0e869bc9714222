#pragma once
#include <QSqlError>
#include <QString>
#include <stdexcept>

namespace db {

// A database error inside a unit of work. Raised by Work and caught by runUnit, which rolls back
// and turns it into an Outcome; it never crosses into screen code.
class DbFailure : public std::runtime_error {
public:
    explicit DbFailure(QString userText, QString serverText = {});
    const QString& userText() const { return m_user; }
    const QString& serverText() const { return m_server; }

private:
    QString m_user;
    QString m_server;
};

// The text shown to the user for a server error: known engine faults in plain Turkish, everything
// else as the server reported it.
QString userTextFor(const QSqlError& error);
QString userTextFor(const QString& serverText);

// True when the text reports that another process holds the file on the embedded engine.
bool isOpenedElsewhere(const QString& serverText);

} // namespace db
