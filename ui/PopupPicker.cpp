/*
 * A line edit with a drop-down table to pick a row from, narrowed as the user types. Rows are kept
 * twice in the same order: whole in m_rows, and as display text in m_model, which the view sees
 * through the filtering m_proxy. A view row must therefore go through mapToSource() before
 * pickRow() can use it. Typing in the field or pressing the button opens the popup, the keyboard
 * then belongs to its filter line, and eventFilter() takes the arrow, Enter and Escape keys from
 * there. Captions have to be set before rows, as they decide how many columns are filled.
 */
#include "ui/PopupPicker.h"

#include "ui/Formats.h"
#include "ui/PopupPlacement.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace ui {

namespace {
QString folded(const QString& text) {
    return QLocale(QLocale::Turkish, QLocale::Turkey).toLower(text);
}
} // namespace

void PickerFilter::setText(const QString& text) {
    m_folded = folded(text.trimmed());
    invalidateFilter();
}

bool PickerFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    if (m_folded.isEmpty())
        return true;
    const QAbstractItemModel* m = sourceModel();
    // One matching column is enough, and the match may be anywhere in the text as displayed, not
    // in the raw value.
    for (int c = 0; c < m->columnCount(sourceParent); ++c)
        if (folded(m->index(sourceRow, c, sourceParent).data().toString()).contains(m_folded))
            return true;
    return false;
}

PopupPicker::PopupPicker(QWidget* parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_button(new QToolButton(this)),
      m_popup(new QFrame(this, Qt::Popup)), m_filter(new QLineEdit(m_popup)), m_view(new QTableView(m_popup)),
      m_model(new QStandardItemModel(this)), m_proxy(new PickerFilter(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_edit);
    row->addWidget(m_button);
    m_button->setArrowType(Qt::DownArrow);
    m_button->setFocusPolicy(Qt::NoFocus);
    setFocusProxy(m_edit);
    setFocusPolicy(Qt::StrongFocus);

    m_popup->setFrameShape(QFrame::StyledPanel);
    auto* box = new QVBoxLayout(m_popup);
    box->setContentsMargins(2, 2, 2, 2);
    box->addWidget(m_filter);
    box->addWidget(m_view);
    m_proxy->setSourceModel(m_model);
    m_view->setModel(m_proxy);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->verticalHeader()->hide();
    m_view->horizontalHeader()->setStretchLastSection(true);
    m_filter->installEventFilter(this);

    connect(m_button, &QToolButton::clicked, this, [this] { showPopup(); });
    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString& text) {
        emit textEdited(text);
        if (!isPopupVisible() && !m_edit->isReadOnly()) {
            showPopup(text);
            // Set after showPopup(), which clears it: only a popup opened by typing copies its
            // filter back to the field. One opened by the button leaves the field alone until a
            // row is picked.
            m_typing = true;
        }
    });
    connect(m_filter, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_proxy->setText(text);
        if (m_proxy->rowCount() > 0)
            m_view->selectRow(0);
        // Typing that opened the popup goes on there: the field keeps it as typed, so a value that
        // no row holds (a firm name written by hand) is not cut to its first letter.
        if (m_typing) {
            // With "A" typed in the field and "l" in the filter, the field becomes "Al". QLineEdit
            // does not emit textEdited for setText(), so this starts no loop and the picker's own
            // signal is sent by hand.
            m_edit->setText(text);
            emit textEdited(text);
        }
    });
    connect(m_view, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { pickRow(m_proxy->mapToSource(index).row()); });
}

void PopupPicker::setCaptions(const QStringList& captions) {
    m_shownColumns = int(captions.size());
    m_model->setColumnCount(m_shownColumns);
    m_model->setHorizontalHeaderLabels(captions);
}

void PopupPicker::setRows(const QList<db::Row>& rows) {
    m_rows = rows;
    m_model->setRowCount(0);
    for (const db::Row& r : rows) {
        // Only the captioned columns are shown (and searched); the rest of the row travels with
        // picked().
        QList<QStandardItem*> items;
        // Without captions every value is shown; a row shorter than the captions fills only what
        // it has.
        const qsizetype shown = m_shownColumns > 0 ? std::min<qsizetype>(m_shownColumns, r.size()) : r.size();
        for (qsizetype c = 0; c < shown; ++c)
            items.append(new QStandardItem(formatValue(r.at(c), Format::Auto)));
        m_model->appendRow(items);
    }
    m_view->resizeColumnsToContents();
}

QString PopupPicker::text() const {
    return m_edit->text();
}
void PopupPicker::setText(const QString& text) {
    m_edit->setText(text);
}
void PopupPicker::setReadOnly(bool readOnly) {
    m_edit->setReadOnly(readOnly);
    m_button->setEnabled(!readOnly);
}
bool PopupPicker::isReadOnly() const {
    return m_edit->isReadOnly();
}

void PopupPicker::showPopup(const QString& filter) {
    if (m_edit->isReadOnly())
        return;
    m_typing = false;
    // Read at each opening, and before the widths are added up below, since setRows() fits the
    // columns to their contents.
    if (m_loader)
        setRows(m_loader());
    m_filter->setText(filter);
    m_proxy->setText(filter);
    if (m_proxy->rowCount() > 0)
        m_view->selectRow(0);
    // As wide as the editor at least, wider where the columns need it (within the screen).
    int columns = m_view->frameWidth() * 2 + m_view->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < m_model->columnCount(); ++c)
        columns += m_view->columnWidth(c);
    const QScreen* shown = screen();
    const int most = shown ? shown->availableGeometry().width() : 1600;
    // On a 1920 pixel screen, a 200 pixel editor with columns of 500 gives 500, and columns of
    // 2500 give 1920; it is never under 360.
    const int width = std::min(std::max({this->width(), 360, columns}), std::max(360, most));
    m_popup->resize(width, 240);
    showPopupAt(this, m_popup);
    m_filter->setFocus(Qt::PopupFocusReason);
    m_filter->setCursorPosition(int(filter.size()));
}

void PopupPicker::hidePopup() {
    m_popup->hide();
}
bool PopupPicker::isPopupVisible() const {
    return m_popup->isVisible();
}

void PopupPicker::pickRow(int sourceRow) {
    if (sourceRow < 0 || sourceRow >= m_rows.size())
        return;
    // A copy, so the row stays whole if a slot of the signals below replaces m_rows.
    const db::Row row = m_rows.at(sourceRow);
    hidePopup();
    m_edit->setText(formatValue(row.value(m_valueColumn), Format::Auto));
    m_edit->setFocus(Qt::OtherFocusReason);
    emit textEdited(m_edit->text());
    emit picked(row);
}

bool PopupPicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_filter && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int count = m_proxy->rowCount();
        // The current row in the proxy's numbering, -1 when the filter left none. Down then goes
        // to row 0, and both arrows stop at the ends.
        const int at = m_view->currentIndex().isValid() ? m_view->currentIndex().row() : -1;
        switch (key->key()) {
        case Qt::Key_Down:
            if (count > 0)
                m_view->selectRow(std::min(at + 1, count - 1));
            return true;
        case Qt::Key_Up:
            if (count > 0)
                m_view->selectRow(std::max(at - 1, 0));
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (at >= 0) {
                pickRow(m_proxy->mapToSource(m_proxy->index(at, 0)).row());
            } else {
                // Enter on a text that no row holds is Enter in the field: the form moves on.
                hidePopup();
                m_edit->setFocus(Qt::OtherFocusReason);
                // A new event sent straight to the field, as the original one went to the filter
                // line and ends here.
                QKeyEvent again(QEvent::KeyPress, key->key(), key->modifiers());
                QCoreApplication::sendEvent(m_edit, &again);
            }
            return true;
        case Qt::Key_Escape:
            hidePopup();
            m_edit->setFocus(Qt::OtherFocusReason);
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ui
