#pragma once
#include "db/UnitOfWork.h"

#include <QSortFilterProxyModel>
#include <QWidget>
#include <functional>

class QFrame;
class QLineEdit;
class QStandardItemModel;
class QTableView;
class QToolButton;

namespace ui {

// Keeps the rows whose any column contains the filter text, ignoring case the Turkish way.
class PickerFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void setText(const QString& text);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QString m_folded;
};

// An editor whose drop-down is a grid of rows. Typing opens the popup and filters it; a
// double-click (or Enter) on a row picks it: the editor takes that row's value column and
// picked() gives the whole row. The editor also accepts free typing: the typing that opened the
// popup goes on in its filter and stays in the field when no row is picked.
class PopupPicker : public QWidget {
    Q_OBJECT
public:
    explicit PopupPicker(QWidget* parent = nullptr);

    // The popup shows (and filters on) these columns only, the first ones of each row.
    void setCaptions(const QStringList& captions);
    void setRows(const QList<db::Row>& rows);
    // Called each time the popup opens; replaces the rows.
    void setLoader(std::function<QList<db::Row>()> loader) { m_loader = std::move(loader); }
    void setValueColumn(int column) { m_valueColumn = column; }

    QString text() const;
    void setText(const QString& text);
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;

    void showPopup(const QString& filter = {});
    void hidePopup();
    bool isPopupVisible() const;
    void pickRow(int sourceRow);

    QLineEdit* editor() const { return m_edit; }
    QLineEdit* filterEditor() const { return m_filter; }
    QTableView* popupView() const { return m_view; }
    QAbstractItemModel* popupModel() const { return m_proxy; } // filtered rows as shown

signals:
    void picked(const db::Row& row);
    void textEdited(const QString& text); // typed by the user, or set by a pick

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_edit;
    QToolButton* m_button;
    QFrame* m_popup;
    QLineEdit* m_filter;
    QTableView* m_view;
    QStandardItemModel* m_model;
    PickerFilter* m_proxy;
    QList<db::Row> m_rows;
    std::function<QList<db::Row>()> m_loader;
    int m_valueColumn = 0;
    int m_shownColumns = 0; // 0: every column of the rows
    bool m_typing = false;  // the popup was opened by typing in the field
};

} // namespace ui
