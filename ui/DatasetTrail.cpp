#include "audit/Trail.h"
#include "schema/Schema.h"
#include "ui/Dataset.h"

namespace ui {

// Kept apart from the write path: the old values are the row as read, the new ones what the unit
// wrote; a picture is noted as changed, never copied.
void Dataset::recordTrail(db::Work& w, int row, bool deleting) const {
    if (!audit::isFollowed(m_db))
        return;
    const bool inserting = row < 0;
    audit::Change change;
    change.table = m_spec.table;
    change.kind = inserting ? audit::Kind::New : deleting ? audit::Kind::Delete : audit::Kind::Change;
    const db::Row* before = inserting ? nullptr : &m_rows.at(row);
    const db::Row& after = deleting ? *before : m_buffer;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (!deleting && !m_modified.contains(i))
            continue;
        const QString& column = m_columns.at(i);
        if (isLazy(i)) {
            // Only a picture that was read can be compared; a written one has changed.
            const QVariant now = deleting ? QVariant() : after.value(i);
            const QVariant was = m_lazyValues.value(i);
            if (deleting ? was.isNull()
                         : (inserting && now.isNull()) || (m_lazyValues.contains(i) && now == was))
                continue;
            change.columns.append({column, {}, {}, true});
            continue;
        }
        const audit::ColumnChange c = audit::columnChange(column, before ? before->value(i) : QVariant(),
                                                          deleting ? QVariant() : after.value(i));
        if (c.before == c.after && c.before.isNull() == c.after.isNull())
            continue;
        change.columns.append(c);
    }
    change.key = after.value(m_keyIndex);
    if (const int customer = columnIndex(audit::customerColumn(m_spec.table)); customer >= 0) {
        change.customer = after.value(customer);
        if (change.customer.isNull() && before)
            change.customer = before->value(customer);
    }
    audit::record(w, change);
}

} // namespace ui
