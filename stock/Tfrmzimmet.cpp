/*
 * Shows a table whose rows name their parent as a tree beside an edit form, and keeps both on the
 * same row. The dataset leads: a reload rebuilds the tree, a change of row moves the tree's
 * selection, and a click in the tree asks the dataset to move. m_filling stops the tree's own
 * signals from going back to the dataset while code changes the tree. For a sub-group, addSubGroup
 * leaves the parent in m_subOf for onNew to read, and fixCode compares the code with the number
 * finally stored.
 */
#include "stock/Tfrmzimmet.h"

#include "session/Tdm.h"
#include "stock/GroupStore.h"
#include "stock/StockRules.h"
#include "ui/FormView.h"

#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QSet>
#include <QTreeWidget>

using ui::Command;
using ui::Editor;

Tfrmzimmet::Tfrmzimmet(Tdm& dm, QWidget* parent)
    : RecordScreen(dm.database(), dm.messages(),
                   {.table = QStringLiteral("TANIMLAR"),
                    .keyColumn = QStringLiteral("SIRANO"),
                    .columns = {"SIRANO", "TANIMNO", "TANIM", "ACIKLAMA", "KOD"},
                    .orderBy = QStringLiteral("SIRANO")},
                   parent),
      m_dm(dm), m_tree(new QTreeWidget(this)) {
    setObjectName(QStringLiteral("Tfrmzimmet"));
    setWindowTitle(QStringLiteral("Stok Grup Tanım"));
    // A top group is its own parent and its code is its number: both follow the number it gets.
    dataset().setNumbering({.scope = {QStringLiteral("TANIMLAR"), QStringLiteral("SIRANO")},
                            .mirrors = {QStringLiteral("TANIMNO"), QStringLiteral("KOD")}});
    setSavedMessage(QString());
    setCommands(
        {{.caption = QStringLiteral("Üst Grup Ekle"), .run = [this] { addTopGroup(); }, .name = "topGroup"},
         {.caption = QStringLiteral("Alt Grup Ekle"), .run = [this] { addSubGroup(); }, .name = "subGroup"},
         {Command::Save, QStringLiteral("Kaydet")},
         {Command::Delete, QStringLiteral("Sil")},
         {Command::Close, QStringLiteral("Çıkış")}});
    // Delete is routed through deleteGroup, so the check for sub-groups and cards runs before the
    // controller deletes.
    controller()->setRun(Command::Delete, [this] { deleteGroup(); });

    ui::FormView* form =
        addForm({{.column = "SIRANO", .caption = "Sıra No", .editor = Editor::Number, .readOnly = true},
                 {.column = "KOD", .caption = "Kod", .readOnly = true},
                 {.column = "TANIMNO", .caption = "Tanım No", .readOnly = true},
                 {.column = "TANIM", .caption = "Tanım"},
                 {.column = "ACIKLAMA", .caption = "Açıklama"}});
    // addForm has already put the form into the body; it is taken out so that it can stand in the
    // row beside the tree.
    body()->removeWidget(form);
    m_tree->setObjectName(QStringLiteral("groupTree"));
    m_tree->setHeaderLabels({QStringLiteral("Tanım No"), QStringLiteral("Sıra No"), QStringLiteral("Tanım"),
                             QStringLiteral("Açıklama")});
    m_tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    auto* row = new QHBoxLayout;
    row->addWidget(m_tree, 3);
    row->addWidget(form, 2, Qt::AlignTop);
    body()->addLayout(row, 1);

    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (m_filling || !item)
            return;
        // When the dataset doesn't move to the clicked row, the selection is set back to the row
        // it is still on, so tree and form don't show different groups.
        if (!dataset().locate(item->data(1, Qt::UserRole)))
            showCurrentInTree();
    });
    connect(&dataset(), &ui::Dataset::reloaded, this, [this] { fillTree(); });
    connect(&dataset(), &ui::Dataset::currentChanged, this, [this] { showCurrentInTree(); });
    connect(&dataset(), &ui::Dataset::posted, this, [this](const QVariant& key, bool inserted) {
        if (inserted)
            fixCode(key);
    });
    resize(760, 460);
}

// With m_subOf empty, onNew sets neither parent nor code, and the numbering's mirrors fill both
// from the new number.
void Tfrmzimmet::addTopGroup() {
    m_subOf.reset();
    newRecord();
}

void Tfrmzimmet::addSubGroup() {
    QTreeWidgetItem* item = m_tree->currentItem();
    // Column 1 holds the group's own number; column 0 is the number of its parent.
    m_subOf = item ? item->text(1) : QString();
    newRecord();
    // onNew has read the parent during newRecord. Cleared here, it can't turn the next new record
    // into a sub-group.
    m_subOf.reset();
}

void Tfrmzimmet::onNew() {
    if (m_subOf) {
        ui::Dataset& d = dataset();
        QString parentCode;
        const db::Outcome o = stock::groupCodeOf(m_dm.database(), *m_subOf, &parentCode);
        if (!o)
            messages().error(o.error);
        d.setValue(QStringLiteral("TANIMNO"), *m_subOf);
        // The number is only a preview until the record is saved; fixCode corrects the code if
        // another one is stored.
        d.setValue(QStringLiteral("KOD"), stock::GroupCode(parentCode, d.previewNumber()));
    }
    if (QWidget* w = editor(QStringLiteral("TANIM")))
        w->setFocus(Qt::OtherFocusReason);
}

// A sub-group's code names its own number: when another workstation took the number shown, the
// code follows the number the group got.
void Tfrmzimmet::fixCode(const QVariant& key) {
    const QString parent = dataset().value(QStringLiteral("TANIMNO")).toString();
    const QString own = QString::number(key.toLongLong());
    // A top group names itself as parent, and its code already follows its number.
    if (parent.isEmpty() || parent == own)
        return;
    QString parentCode;
    if (!stock::groupCodeOf(m_dm.database(), parent, &parentCode))
        return;
    // Suppose the form showed 12 and another workstation saved 12 first: this group gets 13, and
    // its code is built again from the parent's code and 13. Usually the code already matches and
    // nothing is written.
    const QString code = stock::GroupCode(parentCode, key.toLongLong());
    if (dataset().value(QStringLiteral("KOD")).toString() == code)
        return;
    const db::Outcome o = db::runUnit(m_dm.database(), [&](db::Work& w) {
        w.exec(QStringLiteral("UPDATE TANIMLAR SET KOD = ? WHERE SIRANO = ?"), {code, key});
    });
    if (!o)
        messages().error(o.error);
    // The update went past the dataset, so the rows are read again to show the code that is really
    // stored.
    dataset().refresh();
}

void Tfrmzimmet::deleteGroup() {
    ui::Dataset& d = dataset();
    // A record still being entered has nothing stored that could be in use, so the count is
    // skipped and the controller handles it directly.
    if (d.state() != ui::Dataset::State::Insert && d.currentRow() >= 0) {
        int children = 0;
        int cards = 0;
        const db::Outcome o = stock::groupUse(m_dm.database(), d.key().toLongLong(), &children, &cards);
        // Without a count it is unknown whether the group is in use, so nothing is deleted.
        if (!o) {
            messages().error(o.error);
            return;
        }
        if (children > 0 || cards > 0) {
            messages().warning(QStringLiteral("Bu grubun %1 alt grubu ve %2 ürün kartı var; önce onları "
                                              "başka bir gruba taşıyınız veya siliniz. Grup silinmedi.")
                                   .arg(children)
                                   .arg(cards));
            return;
        }
    }
    controller()->deleteRecord();
}

// Works in two passes, since a child's row may come before its parent's: the first makes a loose
// item for each number, the second hangs the items under their parents or at the top.
void Tfrmzimmet::fillTree() {
    // Clearing and filling the tree can change its current item; the flag keeps that from moving
    // the dataset.
    m_filling = true;
    m_tree->clear();
    const ui::Dataset& d = dataset();
    const int keyAt = d.columnIndex(QStringLiteral("SIRANO"));
    const int parentAt = d.columnIndex(QStringLiteral("TANIMNO"));
    QHash<qint64, QTreeWidgetItem*> items;
    QHash<qint64, qint64> parents;
    for (int r = 0; r < d.rowCount(); ++r) {
        const qint64 key = d.rowValue(r, keyAt).toLongLong();
        if (items.contains(key))
            continue; // a repeated number: shown once
        auto* item = new QTreeWidgetItem(
            QStringList{d.rowValue(r, parentAt).toString(), QString::number(key),
                        d.rowValue(r, d.columnIndex(QStringLiteral("TANIM"))).toString(),
                        d.rowValue(r, d.columnIndex(QStringLiteral("ACIKLAMA"))).toString()});
        item->setData(1, Qt::UserRole, key);
        items.insert(key, item);
        bool whole = false;
        // A parent that is blank, not a whole number or the group itself is not recorded, and the
        // second pass then puts the item at the top.
        const qint64 parent = d.rowValue(r, parentAt).toString().trimmed().toLongLong(&whole);
        if (whole && parent != key)
            parents.insert(key, parent);
    }
    // A node whose parent names no row, or whose parents lead back to itself, stands at the top.
    for (int r = 0; r < d.rowCount(); ++r) {
        const qint64 key = d.rowValue(r, keyAt).toLongLong();
        QTreeWidgetItem* item = items.value(key);
        // A repeated number meets the same item again, which already has its place.
        if (!item || item->parent() || m_tree->indexOfTopLevelItem(item) >= 0)
            continue;
        const qint64 parent = parents.value(key, key);
        bool loops = false;
        // Walks up from the parent. With 5 under 7 and 7 under 5, the walk from 5 comes back to 5,
        // so both stand at the top. With 4 under 5 as well, the walk from 4 meets 5 twice without
        // reaching 4: seen ends what would be an endless loop, and 4 hangs under 5.
        QSet<qint64> seen{parent};
        for (qint64 up = parent; parents.contains(up);) {
            up = parents.value(up);
            if (up == key) {
                loops = true;
                break;
            }
            if (seen.contains(up))
                break;
            seen.insert(up);
        }
        if (parent != key && items.contains(parent) && !loops)
            items.value(parent)->addChild(item);
        else
            m_tree->addTopLevelItem(item);
    }
    m_tree->expandAll();
    m_filling = false;
    showCurrentInTree();
}

void Tfrmzimmet::showCurrentInTree() {
    const qint64 key = dataset().key().toLongLong();
    m_filling = true;
    // While a new record is being entered no item matches, so the selection stays on the group it
    // was started from.
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if ((*it)->data(1, Qt::UserRole).toLongLong() == key &&
            dataset().state() != ui::Dataset::State::Insert) {
            m_tree->setCurrentItem(*it);
            break;
        }
    m_filling = false;
}
