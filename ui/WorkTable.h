#pragma once
#include "db/UnitOfWork.h"
#include "db/WorkerConnection.h"
#include "ui/Job.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>

class Messages;
class QWidget;

namespace ui {

// A work table: the scratch list a screen builds in a table that every workstation shares (TEMPSMS,
// TEMPKART, TEMPSTOK, CARIDURUM). Each row carries the workstation that built it, so two
// workstations' lists never mix: each rebuilds, clears, counts and pages only its own rows. A build
// numbers its rows from 1 in the list's order column, and the pages are read by that number.
//
// How a new list uses it:
//
//   1. The table gets its workstation column (schema/OwnTables.cpp: ownColumns, LAV_MASA as for
//      TEMPSMS) and an index on the workstation and the order column (ownIndexes), so a page of one
//      workstation's list is read without passing the others' rows.
//   2. Its store names the list once, as messaging::smsWorkList does:
//          ui::WorkTable stockList(QSqlDatabase db, const QString& workstation) {
//              return ui::WorkTable(std::move(db), {.table = QStringLiteral("TEMPSTOK")}, workstation);
//          }
//      The workstation is the session's (Settings::workstation()).
//   3. Its build fills the list through rebuild: fill gets the rebuild's unit, inserts the rows
//      (best one INSERT ... SELECT that writes the workstation column from a parameter and numbers
//      the order column), calls goOn between its steps and returns how many rows it added.
//   4. The screen runs the build with rebuildInBackground (empties with clearInBackground): the
//      build's lambda gets the list on the job's attachment (table.on(db) is done for it) and
//      stillWanted, which it passes to rebuild. Then the screen counts and reads its first page
//      through its own connection; the earlier list's deleted rows are removed behind it.
//   5. A dataset over the list (ui/Dataset.h) takes where() and whereParams() as its condition.
class WorkTable {
public:
    struct Spec {
        QString table;
        QString order = QStringLiteral("SIRA"); // the rows' place in the list
        QString workstationColumn = QStringLiteral("LAV_MASA");
    };

    WorkTable(QSqlDatabase db, Spec spec, QString workstation);

    // The same list on another connection (a job's attachment).
    WorkTable on(QSqlDatabase db) const { return WorkTable(db, m_spec, m_workstation); }

    // Called between the steps of a rebuild: ends it when it is no longer wanted.
    using GoOn = std::function<void()>;
    // Adds the rows of a new list through the rebuild's unit; returns how many it added.
    using Fill = std::function<int(db::Work& work, const GoOn& goOn)>;

    // Replaces the workstation's list in one unit: its earlier rows are deleted, then fill adds
    // the new ones. stillWanted (when given) is asked after the deletion, whenever fill calls goOn
    // and before the commit; a false answer ends the unit, so the whole rebuild rolls back and the
    // earlier list stays. A rebuild may run for seconds on a large file: it is cancelled by the
    // user, never by a lock timeout. *count gets the rows added.
    db::Outcome rebuild(const Fill& fill, const db::StillWanted& stillWanted = {},
                        int* count = nullptr) const;
    // Empties the workstation's list.
    db::Outcome clear() const;
    // The number of the workstation's rows and the highest order number (0 for an empty list).
    db::Outcome count(int& rows, qint64* last = nullptr) const;
    // The columns of the rows after the order number after, in list order, at most limit of them,
    // none after upTo when given: a read near the end of the list then stops at its last row
    // instead of walking through the deleted rows of an earlier list that nobody has read since.
    db::Outcome page(const QStringList& columns, qint64 after, int limit, QList<db::Row>& out,
                     std::optional<qint64> upTo = {}) const;

    // The condition on the workstation's rows and its parameter, for a read of the screen's own
    // (a dataset over the list).
    QString where() const;
    db::Params whereParams() const { return {m_workstation}; }

    // The rows of the workstation's earlier list, deleted by a rebuild or a clearing, stay in the
    // file as old versions until the first read that passes them removes them, which takes seconds
    // for a list of every customer. This starts that read behind the shown list, on an attachment
    // of its own (db::readBehind), so neither the rebuild nor the user's first look at the list
    // waits for it. The read ends with the session at the latest.
    void removeEarlierListBehind() const;

    QSqlDatabase database() const { return m_db; }
    const Spec& spec() const { return m_spec; }
    const QString& workstation() const { return m_workstation; }

private:
    QSqlDatabase m_db;
    Spec m_spec;
    QString m_workstation;
};

// Rebuilds a workstation's list off the window's thread: build runs as a unit job (runUnitJob) with
// the list on the job's attachment, and once the new list is in place the earlier one is removed
// behind it. A failure is said through messages; "İptal" or the end of the session leaves the
// earlier list as it was.
UnitJobEnd
rebuildInBackground(QWidget* parent, Messages& messages, const WorkTable& table, const QString& label,
                    const std::function<db::Outcome(const WorkTable&, const db::StillWanted&)>& build);
// Empties a workstation's list the same way (a list of every customer takes seconds to delete).
UnitJobEnd clearInBackground(QWidget* parent, Messages& messages, const WorkTable& table,
                             const QString& label);

} // namespace ui
