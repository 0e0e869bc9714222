#include "reports/Tfrmraporfihrist.h"

#include "reports/CustomerReports.h"
#include "reports/Provinces.h"
#include "reports/ReportPreview.h"
#include "session/Tdm.h"
#include "ui/EnterMovesFocus.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace reports;

namespace {
QLineEdit* lineEdit(const char* name, QWidget* parent, int maxLength) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(maxLength);
    return e;
}

QComboBox* comboBox(const char* name, QWidget* parent, const QStringList& items, bool editable) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(editable);
    c->addItems(items);
    return c;
}
} // namespace

Tfrmraporfihrist::Tfrmraporfihrist(Tdm& dm, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_previewer(previewThrough(dm.messages())) {
    setWindowTitle(QStringLiteral("Müşteri Raporları"));
    setObjectName(QStringLiteral("Tfrmraporfihrist"));

    auto* tabs = new QTabWidget(this);
    auto* page = new QWidget(tabs);
    tabs->addTab(page, QStringLiteral("Sorgu Ekranı"));
    auto* form = new QFormLayout(page);

    // Field lengths follow the KART columns, so a typed pattern never outgrows its column.
    m_numberFrom = lineEdit("numberFrom", page, 10);
    m_numberTo = lineEdit("numberTo", page, 10);
    auto* numbers = new QHBoxLayout;
    numbers->addWidget(m_numberFrom);
    numbers->addWidget(new QLabel(QStringLiteral("-"), page));
    numbers->addWidget(m_numberTo);
    form->addRow(QStringLiteral("Müşteri No"), numbers);
    m_name = lineEdit("name", page, 25);
    form->addRow(QStringLiteral("Adı"), m_name);
    m_surname = lineEdit("surname", page, 25);
    form->addRow(QStringLiteral("Soyadı"), m_surname);
    m_identity = lineEdit("identityNumber", page, 11);
    form->addRow(QStringLiteral("TC Kimlik No"), m_identity);
    m_mother = lineEdit("motherName", page, 25);
    form->addRow(QStringLiteral("Anne Adı "), m_mother);
    m_father = lineEdit("fatherName", page, 25);
    form->addRow(QStringLiteral("Baba Adı"), m_father);
    m_membership = comboBox("membershipType", page, {QString()}, false);
    form->addRow(QStringLiteral("Üyelik Tipi"), m_membership);
    m_province = comboBox("province", page, QStringList{QString()} + turkishProvinces(), false);
    m_province->setMaxVisibleItems(20);
    form->addRow(QStringLiteral("İli"), m_province);
    m_district = lineEdit("district", page, 30);
    form->addRow(QStringLiteral("İlçesi"), m_district);
    m_gender = comboBox("gender", page, {QString(), QStringLiteral("Erkek"), QStringLiteral("Kadın")}, false);
    form->addRow(QStringLiteral("Cinsiyeti"), m_gender);
    m_order = comboBox("order", page,
                       {QStringLiteral("Müşteri No'ya Göre Sırala"), QStringLiteral("Ad Soyad'a Göre Sırala"),
                        QStringLiteral("Üyelik Tipine Göre Sırala"), QString()},
                       false);
    form->addRow(QStringLiteral("Sıralama Şekli"), m_order);

    m_report = new QPushButton(QStringLiteral("Rapor Al"), this);
    m_report->setObjectName(QStringLiteral("report"));
    m_close = new QPushButton(QStringLiteral("Çıkış"), this);
    m_close->setObjectName(QStringLiteral("close"));
    for (QPushButton* b : {m_report, m_close})
        b->setAutoDefault(false);
    connect(m_report, &QPushButton::clicked, this, &Tfrmraporfihrist::RaporAl);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_report);
    buttons->addWidget(m_close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(buttons);

    // Enter moves on through the fields; it does not run "Rapor Al".
    auto* enter = new ui::EnterMovesFocus(this);
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_numberFrom, m_numberTo, m_name, m_surname, m_identity, m_mother,
                                         m_father, m_membership, m_province, m_district, m_gender, m_order})
        enter->add(w);

    m_order->setCurrentIndex(0);
    loadMembershipTypes();
}

void Tfrmraporfihrist::loadMembershipTypes() {
    QStringList types;
    const db::Outcome o = CustomerReportStore(m_dm.database()).membershipTypes(types);
    if (!o) {
        m_dm.messages().error(o.error);
        return;
    }
    m_membership->addItems(types);
}

CustomerFilter Tfrmraporfihrist::filter() const {
    CustomerFilter f;
    f.numberFrom = m_numberFrom->text();
    f.numberTo = m_numberTo->text();
    f.name = m_name->text();
    f.surname = m_surname->text();
    f.identityNumber = m_identity->text();
    f.motherName = m_mother->text();
    f.fatherName = m_father->text();
    f.membershipType = m_membership->currentText();
    f.province = m_province->currentText();
    f.district = m_district->text();
    f.gender = m_gender->currentText();
    switch (m_order->currentIndex()) {
    case 0:
        f.order = CustomerOrder::Number;
        break;
    case 1:
        f.order = CustomerOrder::Name;
        break;
    case 2:
        f.order = CustomerOrder::MembershipType;
        break;
    default:
        f.order = CustomerOrder::None;
        break;
    }
    return f;
}

void Tfrmraporfihrist::RaporAl() {
    const CustomerFilter f = filter();
    // A range end that is not a number would only fail inside the server.
    for (const QString* end : {&f.numberFrom, &f.numberTo}) {
        if (!end->trimmed().isEmpty() && !isCustomerNumber(*end)) {
            m_dm.messages().warning(QStringLiteral("Müşteri No alanlarına yalnızca rakam giriniz."));
            return;
        }
    }
    const std::optional<ReportTemplate> tpl = customerReport(m_dm.ReportMode);
    if (!tpl) {
        accept();
        return;
    }
    ReportData data;
    const db::Outcome o = CustomerReportStore(m_dm.database()).readCustomers(tpl->dataColumns(), f, data);
    if (!o) {
        m_dm.messages().error(o.error);
        reject();
        return;
    }
    if (data.isEmpty()) {
        m_dm.messages().information(QStringLiteral("Sorgulanan bilgilere uygun müşteri bulunamadı."));
        accept();
        return;
    }
    m_previewer(*tpl, data, ReportContext::fromInstitution(m_dm.IBKOOP()), this);
    accept();
}
