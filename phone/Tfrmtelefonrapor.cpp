/*
 * Asks for dates, kind and order, reads the matching calls and hands them to the previewer.
 * RaporAl drives it: filter turns the boxes into a CallFilter, readCalls fetches the columns the
 * template names, and the dialog closes once the preview has been called. A refused date, a
 * database error or an empty result gives a message and leaves the dialog open for another try.
 */
#include "phone/Tfrmtelefonrapor.h"

#include "phone/PhoneReport.h"
#include "session/Tdm.h"
#include "ui/DateEdit.h"
#include "ui/EnterMovesFocus.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

Tfrmtelefonrapor::Tfrmtelefonrapor(Tdm& dm, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_previewer(reports::previewThrough(dm.messages())) {
    setObjectName(QStringLiteral("Tfrmtelefonrapor"));
    setWindowTitle(QStringLiteral("Telefon Rapor Listesi"));
    auto* tabs = new QTabWidget(this);
    auto* page = new QWidget(tabs);
    tabs->addTab(page, QStringLiteral("Sorgu Ekranı"));
    auto* form = new QFormLayout(page);

    m_from = new ui::DateEdit(page);
    m_from->setObjectName(QStringLiteral("from"));
    m_to = new ui::DateEdit(page);
    m_to->setObjectName(QStringLiteral("to"));
    auto* dates = new QHBoxLayout;
    dates->addWidget(m_from);
    dates->addWidget(new QLabel(QStringLiteral("-"), page));
    dates->addWidget(m_to);
    form->addRow(QStringLiteral("İşlem Tarihi"), dates);

    m_kind = new QComboBox(page);
    m_kind->setObjectName(QStringLiteral("kind"));
    // The empty first entry stands for every kind, since readCalls adds no condition for an empty
    // operation.
    m_kind->addItems({QString(), QString::fromUtf8(phone::kIncoming), QString::fromUtf8(phone::kOutgoing)});
    // A text that is not among the entries leaves the box on the empty one.
    m_kind->setCurrentText(dm.OperationName);
    form->addRow(QStringLiteral("Görüşme"), m_kind);

    m_order = new QComboBox(page);
    m_order->setObjectName(QStringLiteral("order"));
    // filter goes by position: index 1 is by name, any other by date, so these two entries must
    // keep their order.
    m_order->addItems(
        {QStringLiteral("İşlem Tarihine Göre Sırala"), QStringLiteral("Üye Ad ve Soyadına Göre Sırala")});
    form->addRow(QStringLiteral("Sıralam Şekli"), m_order);

    auto* report = new QPushButton(QStringLiteral("Rapor Al"), this);
    report->setObjectName(QStringLiteral("report"));
    auto* cancel = new QPushButton(QStringLiteral("Vazgeç"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    // Keeps Enter from pressing a button, as it is meant to move between the boxes here.
    for (QPushButton* b : {report, cancel})
        b->setAutoDefault(false);
    connect(report, &QPushButton::clicked, this, &Tfrmtelefonrapor::RaporAl);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(report);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(buttons);
    auto* enter = new ui::EnterMovesFocus(this);
    for (QWidget* w : {static_cast<QWidget*>(m_from), static_cast<QWidget*>(m_to),
                       static_cast<QWidget*>(m_kind), static_cast<QWidget*>(m_order)})
        enter->add(w);
}

// Fills a local filter and copies it to *out only when both dates were accepted, so a refusal
// leaves the caller's filter unchanged.
bool Tfrmtelefonrapor::filter(phone::CallFilter* out) const {
    phone::CallFilter f;
    const std::pair<ui::DateEdit*, QDate*> ends[] = {{m_from, &f.from}, {m_to, &f.to}};
    for (const auto& [box, date] : ends) {
        const ui::TypedDate typed = box->typed();
        // Only text that is no date is refused; the warning quotes it as typed, and the second box
        // isn't checked after the first is refused.
        if (typed.kind == ui::TypedDate::Kind::NoDate) {
            m_dm.messages().warning(ui::dateRefusal(QStringLiteral("İşlem Tarihi"), box->text()));
            return false;
        }
        *date = typed.date;
    }
    f.operation = m_kind->currentText().trimmed();
    f.order =
        m_order->currentIndex() == 1 ? phone::CallFilter::Order::ByName : phone::CallFilter::Order::ByDate;
    *out = f;
    return true;
}

void Tfrmtelefonrapor::RaporAl() {
    phone::CallFilter f;
    if (!filter(&f))
        return;
    // One template serves both the query and the preview, so the selected columns are those the
    // layout prints.
    const reports::ReportTemplate tpl = phone::callReport();
    reports::ReportData data;
    const db::Outcome o = phone::readCalls(m_dm.database(), f, tpl.dataColumns(), data);
    if (!o) {
        m_dm.messages().error(o.error);
        return;
    }
    // Checked after the error, so a failed read is not reported as a search without matches.
    if (data.isEmpty()) {
        m_dm.messages().information(QStringLiteral("Sorgulanan bilgilere uygun görüşme bulunamadı."));
        return;
    }
    // The preview gets this dialog as its parent, so accept comes after the call.
    m_previewer(tpl, data, reports::ReportContext::fromInstitution(m_dm.IBKOOP()), this);
    accept();
}
