#pragma once
#include <QSqlDatabase>
#include <memory>

namespace db {

// Ends a statement that waits too long. Qt's Firebird driver starts every transaction in wait mode
// and offers no way to give it a lock timeout (isc_tpb_lock_timeout), so a statement that waits
// for a row of another workstation's unit would wait for as long as that unit runs. While a
// LockWatch lives, one shared watchdog thread cancels the attachment's running statement
// (fb_cancel_operation on Qt's own handle) once the given seconds have passed; the statement then
// fails with "operation was cancelled" and finish() tells why.
class LockWatch {
public:
    LockWatch(const QSqlDatabase& db, int seconds);
    ~LockWatch();
    LockWatch(const LockWatch&) = delete;
    LockWatch& operator=(const LockWatch&) = delete;

    // Ends the watch and tells whether it cancelled the statement; final, since the watchdog no
    // longer looks at it. (A cancel raised just after the statement ended finds nothing running;
    // Firebird does not keep it for the next call.)
    bool finish();

    struct Entry;

private:
    std::shared_ptr<Entry> m_entry;
};

} // namespace db
