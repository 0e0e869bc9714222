#include "messaging/HistoryModel.h"

#include <QColor>

namespace messaging {

namespace {
enum Col { Queued, Screen, User, Name, Number, Text, State, Attempts, Last, Answer, Report, Count };

QString at(const QDateTime& t) {
    return t.isValid() ? t.toString(QStringLiteral("dd.MM.yyyy HH:mm")) : QString();
}
} // namespace

QStringList HistoryModel::captions() {
    return {QStringLiteral("Tarih"),         QStringLiteral("Ekran"),        QStringLiteral("Kullanıcı"),
            QStringLiteral("Adı Soyadı"),    QStringLiteral("Cep Tel"),      QStringLiteral("Mesaj"),
            QStringLiteral("Durum"),         QStringLiteral("Deneme"),       QStringLiteral("Son İşlem"),
            QStringLiteral("Cevap / Sebep"), QStringLiteral("İletim Raporu")};
}

HistoryModel::HistoryModel(QSqlDatabase db, Messages& messages, QObject* parent)
    : QAbstractTableModel(parent), m_db(std::move(db)), m_messages(messages) {}

bool HistoryModel::open(const outbox::HistoryFilter& filter) {
    beginResetModel();
    m_filter = filter;
    m_rows.clear();
    const db::Outcome o = outbox::readHistory(m_db, m_filter, std::nullopt, kPage, m_rows);
    m_more = o && m_rows.size() == kPage;
    endResetModel();
    if (!o)
        m_messages.error(o.error);
    return o.ok;
}

int HistoryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int HistoryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Count;
}

QVariant HistoryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const outbox::HistoryRow& r = m_rows.at(index.row());
    if (role == Qt::ForegroundRole && index.column() == State) {
        switch (r.state) {
        case outbox::State::Sent:
            return QColor(0x1b, 0x5e, 0x20);
        case outbox::State::Failed:
        case outbox::State::Unknown:
            return QColor(0xb7, 0x1c, 0x1c);
        default:
            return {};
        }
    }
    if (role == Qt::ToolTipRole && index.column() == Text)
        return r.text;
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Queued:
        return at(r.queued);
    case Screen:
        return r.screen;
    case User:
        return r.user.isEmpty() ? r.workstation : QStringLiteral("%1 (%2)").arg(r.user, r.workstation);
    case Name:
        return r.name;
    case Number:
        return r.number;
    case Text:
        return r.text.simplified();
    case State: {
        QString state = outbox::stateText(r.state);
        if (r.state == outbox::State::Waiting && r.attempts > 0)
            state += QStringLiteral(" (yeniden denenecek)");
        if (r.resentIn > 0)
            state += QStringLiteral(" (yeniden gönderildi)");
        return state;
    }
    case Attempts:
        return r.attempts;
    case Last:
        return at(r.last);
    case Answer:
        return r.failure.isEmpty() ? r.reply : r.failure;
    case Report:
        return r.report;
    default:
        return {};
    }
}

QVariant HistoryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < Count)
        return captions().at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool HistoryModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && m_more;
}

void HistoryModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || !m_more || m_rows.isEmpty())
        return;
    QList<outbox::HistoryRow> more;
    const db::Outcome o = outbox::readHistory(m_db, m_filter, m_rows.last().key, kPage, more);
    if (!o) {
        m_more = false;
        m_messages.error(o.error);
        return;
    }
    m_more = more.size() == kPage;
    if (more.isEmpty())
        return;
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + more.size() - 1));
    m_rows.append(more);
    endInsertRows();
}

} // namespace messaging
