#pragma once
#include <QSqlDatabase>
#include <memory>

namespace db {

// Ends a statement that waits too long for a row another workstation holds. Qt's Firebird driver
// starts every transaction in wait mode and offers no way to give it a lock timeout
// (isc_tpb_lock_timeout), so a statement that waits for a row of another workstation's unit would
// wait for as long as that unit runs.
//
// While a LockWatch lives, one shared watchdog thread looks at the statement once it has run for a
// second, and again every second, through the server's monitoring tables on an attachment of the
// watchdog's own: a statement that has entered a record wait (MON$RECORD_WAITS) and has fetched no
// page since the last look is waiting for a lock. Every attachment of the program runs one
// transaction at a time, so what it waits for is held by another attachment. Once it has been seen
// waiting for the given seconds, the statement is cancelled (fb_cancel_operation on Qt's own handle)
// and fails with "operation was cancelled"; finish() tells why. A statement that works, however
// long (the clear of a copied institution, a list build, a backup's reads), or that is merely slow
// on a busy server, is never cancelled. When the monitoring tables cannot be read (no attachment
// for the watchdog), the statement is cancelled once the seconds have passed, as a lock wait never
// hangs a workstation.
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

// Counts of the watchdog since the process started, for the tests and the load benchmark: the
// statements it looked at, and those it cancelled as waiting for a lock.
struct LockWatchCounts {
    int examined = 0;
    int cancelled = 0;
};
LockWatchCounts lockWatchCounts();

} // namespace db
