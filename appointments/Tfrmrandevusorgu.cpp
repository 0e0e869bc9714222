#include "appointments/Tfrmrandevusorgu.h"

#include "appointments/AppointmentStore.h"
#include "reports/ReportPreview.h"
#include "session/Tdm.h"
#include "ui/DateEdit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
QList<reports::Column> listColumns() {
    using reports::Column;
    using reports::Field;
    return {Column{QStringLiteral("Tarih"), Field{{QStringLiteral("TARIH")}, reports::Format::Date}, 1.1},
            Column{QStringLiteral("Adı Soyadı"), Field{{QStringLiteral("CAPTION")}}, 2.2},
            Column{QStringLiteral("Baş. Saati"), Field{{QStringLiteral("START")}}, 0.9},
            Column{QStringLiteral("Bitiş Saati"), Field{{QStringLiteral("FINISH")}}, 0.9},
            Column{QStringLiteral("Telefon"), Field{{QStringLiteral("LOCATION")}}, 1.3},
            Column{QStringLiteral("Açıklama"), Field{{QStringLiteral("MESSAGE")}}, 2.2},
            Column{QStringLiteral("Uygulayan"), Field{{QStringLiteral("RESOURCEID")}}, 1.2}};
}
} // namespace

reports::ReportTemplate Tfrmrandevusorgu::dateReport() {
    reports::ReportTemplate t;
    t.name = QStringLiteral("Randevu İşlem Listesi");
    t.titleLines = {QStringLiteral("Randevu İşlem Listesi")};
    t.orientation = QPageLayout::Landscape;
    t.blocks = {reports::Table{.columns = listColumns(), .rowCountText = QStringLiteral("Kayıt Sayısı : ")}};
    return t;
}

reports::ReportTemplate Tfrmrandevusorgu::practitionerReport() {
    reports::ReportTemplate t = dateReport();
    t.name = QStringLiteral("Uygulayan Kişiye Göre Randevu Listesi");
    t.titleLines = {QStringLiteral("Uygulayan Kişiye Göre Randevu Listesi")};
    t.firstTable()->groups = {
        reports::Group{reports::Field{{QStringLiteral("RESOURCEID")}}, QStringLiteral("Uygulayan Kişi : ")}};
    return t;
}

Tfrmrandevusorgu::Tfrmrandevusorgu(Tdm& dm, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_previewer(reports::previewThrough(dm.messages())) {
    setWindowTitle(QStringLiteral("Randevu Sorgu"));
    auto* tabs = new QTabWidget;
    auto* page = new QWidget;
    tabs->addTab(page, QStringLiteral("Sorgu Ekranı"));
    auto* form = new QFormLayout(page);
    m_from = new ui::DateEdit;
    m_to = new ui::DateEdit;
    m_from->setDate(QDate::currentDate());
    m_to->setDate(QDate::currentDate());
    auto* dates = new QHBoxLayout;
    dates->addWidget(m_from);
    dates->addWidget(m_to);
    dates->addStretch();
    form->addRow(QStringLiteral("İşlem Tarihi"), dates);
    m_practitioner = new QComboBox;
    m_practitioner->addItem(QString());
    QStringList names;
    const db::Outcome o = appointments::AppointmentStore(dm.database()).practitioners(&names);
    if (!o)
        dm.messages().error(o.error);
    m_practitioner->addItems(names);
    m_practitioner->setToolTip(QStringLiteral("Uygulayan Kişi"));
    form->addRow(QStringLiteral("Uygulayan Kişi"), m_practitioner);
    m_order = new QComboBox;
    m_order->addItems(
        {QStringLiteral("İşlem Tarihine Göre Sırala"), QStringLiteral("Uygulayan Kişiye Göre Sırala")});
    form->addRow(QStringLiteral("Sıralam Şekli"), m_order);
    auto* byDate = new QPushButton(QStringLiteral("İşlem Tarihine Göre Liste Al"));
    auto* byPractitioner = new QPushButton(QStringLiteral("Uygulayan Kişiye Göre Liste Al"));
    auto* close = new QPushButton(QStringLiteral("Vazgeç"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(byDate);
    buttons->addWidget(byPractitioner);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(buttons);
    connect(byDate, &QPushButton::clicked, this, &Tfrmrandevusorgu::listByDate);
    connect(byPractitioner, &QPushButton::clicked, this, &Tfrmrandevusorgu::listByPractitioner);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void Tfrmrandevusorgu::listByDate() {
    run(false);
}

void Tfrmrandevusorgu::listByPractitioner() {
    if (m_practitioner->currentText().isEmpty()) {
        m_dm.messages().warning(QStringLiteral("Lütfen Uygulayan Kişi alanını boş geçmeyiniz."));
        return;
    }
    run(true);
}

void Tfrmrandevusorgu::run(bool byPractitioner) {
    for (ui::DateEdit* d : {m_from, m_to})
        if (d->typed().kind == ui::TypedDate::Kind::NoDate) {
            m_dm.messages().warning(ui::dateRefusal(QStringLiteral("İşlem Tarihi"), d->text()));
            return;
        }
    appointments::AppointmentStore::ListQuery q;
    q.from = m_from->typed().date;
    q.to = m_to->typed().date;
    q.practitioner = m_practitioner->currentText();
    q.byPractitioner = byPractitioner;
    q.orderByDate = m_order->currentIndex() == 0;
    QList<db::Row> rows;
    const db::Outcome o = appointments::AppointmentStore(m_dm.database()).list(q, &rows);
    if (!o) {
        m_dm.messages().error(o.error);
        return;
    }
    if (rows.isEmpty()) {
        m_dm.messages().information(QStringLiteral("Seçilen ölçütlere uyan randevu yok."));
        return;
    }
    reports::ReportData data;
    data.columns = appointments::AppointmentStore::listColumns();
    for (const db::Row& r : rows)
        data.rows.append(r);
    m_previewer(byPractitioner ? practitionerReport() : dateReport(), data,
                reports::ReportContext::fromInstitution(m_dm.IBKOOP()), this);
    accept();
}
