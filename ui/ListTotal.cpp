#include "ui/ListTotal.h"

#include "ui/BackgroundCount.h"
#include "ui/Dataset.h"

namespace ui {

ListTotal::ListTotal(Dataset& list, QWidget* parent)
    : QLabel(parent), m_list(list), m_counter(new BackgroundCount(list.database(), this)) {
    setObjectName(QStringLiteral("total"));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(m_counter, &BackgroundCount::counted, this, &ListTotal::show);
    // The count could not run off the window's thread: counted here, where a failure is shown.
    connect(m_counter, &BackgroundCount::failed, this, [this] {
        qint64 n = 0;
        if (m_list.countRows(&n))
            show(n);
    });
    connect(&m_list, &Dataset::reloaded, this, &ListTotal::listRead);
}

ListTotal::~ListTotal() = default;

void ListTotal::cancel() {
    m_counter->cancel();
}

void ListTotal::show(qint64 n) {
    setText(QStringLiteral("Toplam : %L1").arg(n));
}

void ListTotal::listRead() {
    if (m_held)
        return;
    if (!m_list.canFetchMore()) {
        show(m_list.rowCount());
        return;
    }
    clear(); // no total of other rows while counting
    db::Params params;
    const QString sql = m_list.summarySql(QStringLiteral("COUNT(*)"), {}, &params);
    m_counter->request(sql, params);
}

} // namespace ui
