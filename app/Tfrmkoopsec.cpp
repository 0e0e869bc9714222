/*
 * Lists the institutions of the local database and puts the code of the picked one into the
 * session. Showing the dialog reloads the table, and activating a row writes InstitutionCode and
 * closes. With no rows, a panel asks for a first title, creates that institution and reloads the
 * table. Other ways of closing go through done(), which refuses while the session has no code.
 */
#include "app/Tfrmkoopsec.h"

#include "app/LoginStore.h"
#include "session/Tdm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
const QString kChooseFirst = QStringLiteral("Lütfen Spor Klubu Seçimi Yapınız");
}

Tfrmkoopsec::Tfrmkoopsec(Tdm& dm, QWidget* parent) : QDialog(parent), m_dm(dm) {
    setObjectName(QStringLiteral("Tfrmkoopsec"));
    setWindowTitle(QStringLiteral("Kurum / Firma Seçimi "));
    m_list = new QTableWidget(0, 3);
    m_list->setHorizontalHeaderLabels(
        {QStringLiteral("Sıra"), QStringLiteral("Ünvanı"), QStringLiteral("Oda")});
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->setColumnWidth(0, 60);
    m_list->setColumnWidth(1, 280);
    // Enter on a row and a double-click both activate it.
    connect(m_list, &QTableWidget::activated, this, [this] { chooseCurrent(); });

    m_firstPanel = new QWidget;
    auto* panelLayout = new QVBoxLayout(m_firstPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    m_firstTitle = new QLineEdit;
    m_firstTitle->setMaxLength(80);
    m_firstTitle->setPlaceholderText(QStringLiteral("Güzellik merkezinin ünvanı"));
    m_create = new QPushButton(QStringLiteral("Oluştur"));
    // In a dialog an auto-default button is clicked by Enter. Left on, Enter in the title field
    // would run createFirst() twice: once through returnPressed and once through the button.
    m_create->setAutoDefault(false);
    auto* row = new QHBoxLayout;
    row->addWidget(m_firstTitle, 1);
    row->addWidget(m_create);
    panelLayout->addWidget(
        new QLabel(QStringLiteral("Henüz tanımlı güzellik merkezi yok. İlk merkezin ünvanı:")));
    panelLayout->addLayout(row);
    connect(m_create, &QPushButton::clicked, this, &Tfrmkoopsec::createFirst);
    connect(m_firstTitle, &QLineEdit::returnPressed, this, &Tfrmkoopsec::createFirst);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(m_firstPanel);
    resize(560, 320);
}

void Tfrmkoopsec::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    reload();
}

void Tfrmkoopsec::reload() {
    QList<loginStore::Institution> rows;
    const db::Outcome o = loginStore::listInstitutions(m_dm.localDatabase(), rows);
    if (!o)
        m_dm.messages().error(o.error);
    // Shrinking the count drops surplus rows, and setItem() deletes the item it replaces, so
    // repeated reloads neither leak nor leave old rows behind.
    m_list->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        auto* code = new QTableWidgetItem(loginStore::codeText(rows[i].code));
        // The numeric code travels with the item, so chooseCurrent() need not parse the displayed
        // text back.
        code->setData(Qt::UserRole, rows[i].code);
        code->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_list->setItem(i, 0, code);
        m_list->setItem(i, 1, new QTableWidgetItem(rows[i].title));
        m_list->setItem(i, 2, new QTableWidgetItem(rows[i].room));
    }
    m_firstPanel->setVisible(rows.isEmpty());
    if (!rows.isEmpty()) {
        // Selecting the row also makes it current, so Enter in the focused table picks the first
        // institution at once.
        m_list->selectRow(0);
        m_list->setFocus();
    } else {
        m_firstTitle->setFocus();
    }
}

void Tfrmkoopsec::chooseCurrent() {
    const int row = m_list->currentRow();
    if (row < 0 || !m_list->item(row, 0))
        return;
    // The code is in the session before the dialog closes. The base class done() is called
    // directly, which passes by the check in the override.
    m_dm.InstitutionCode = loginStore::codeText(m_list->item(row, 0)->data(Qt::UserRole).toDouble());
    QDialog::done(QDialog::Accepted);
}

void Tfrmkoopsec::createFirst() {
    const QString title = m_firstTitle->text().trimmed();
    if (title.isEmpty()) {
        m_dm.messages().warning(QStringLiteral("Lütfen güzellik merkezinin ünvanını yazınız."));
        return;
    }
    // The new code is not put into the session here. After the reload the user still has to
    // activate the row.
    double code = 0;
    const db::Outcome o = loginStore::createInstitution(m_dm.localDatabase(), title, &code);
    if (!o) {
        m_dm.messages().error(o.error);
        return;
    }
    reload();
}

void Tfrmkoopsec::done(int result) {
    // Returning without the base call keeps the dialog open and exec() running. If the session
    // already holds a code, Escape closes the dialog and that code stays in force.
    if (m_dm.InstitutionCode.isEmpty()) {
        m_dm.messages().warning(kChooseFirst);
        return;
    }
    QDialog::done(result);
}

void ChooseInstitution(Tdm& dm, QWidget* parent) {
    Tfrmkoopsec chooser(dm, parent);
    chooser.exec();
}
