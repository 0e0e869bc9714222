#include "stock/Tfrmstokkartrapor.h"

#include "session/Tdm.h"
#include "stock/GroupStore.h"
#include "stock/StockReports.h"
#include "stock/StockRules.h"
#include "ui/DateEdit.h"
#include "ui/EnterMovesFocus.h"
#include "ui/Job.h"
#include "ui/PopupPicker.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
QLineEdit* lineEdit(const char* name, QWidget* parent, int length) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(length);
    return e;
}

bool readDate(Messages& messages, const QString& caption, const ui::DateEdit* edit, QDate* date) {
    const ui::TypedDate t = edit->typed();
    if (t.kind == ui::TypedDate::Kind::NoDate) {
        messages.warning(ui::dateRefusal(caption, edit->text()));
        return false;
    }
    *date = t.date;
    return true;
}

bool isWhole(const QString& text) {
    bool ok = false;
    text.trimmed().toLongLong(&ok);
    return ok;
}
} // namespace

Tfrmstokkartrapor::Tfrmstokkartrapor(Tdm& dm, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_previewer(reports::previewThrough(dm.messages())) {
    setObjectName(QStringLiteral("Tfrmstokkartrapor"));
    setWindowTitle(QStringLiteral("Stok Sorgula"));
    auto* tabs = new QTabWidget(this);
    auto* page = new QWidget(tabs);
    tabs->addTab(page, QStringLiteral("Sorgulama İşlemi"));
    auto* form = new QFormLayout(page);
    m_numberFrom = lineEdit("numberFrom", page, 12);
    m_numberTo = lineEdit("numberTo", page, 12);
    auto* numbers = new QHBoxLayout;
    numbers->addWidget(m_numberFrom);
    numbers->addWidget(new QLabel(QStringLiteral("-"), page));
    numbers->addWidget(m_numberTo);
    form->addRow(QStringLiteral("Bilgi Kodu"), numbers);
    m_expiryFrom = new ui::DateEdit(page);
    m_expiryTo = new ui::DateEdit(page);
    auto* expiry = new QHBoxLayout;
    expiry->addWidget(m_expiryFrom);
    expiry->addWidget(new QLabel(QStringLiteral("-"), page));
    expiry->addWidget(m_expiryTo);
    form->addRow(QStringLiteral("Son Kul. Tar."), expiry);
    m_name = new ui::PopupPicker(page);
    m_name->setObjectName(QStringLiteral("name"));
    m_name->setCaptions({QStringLiteral("Ürün Adı"), QStringLiteral("Marka"), QStringLiteral("Model")});
    m_name->setLoader([this] {
        QList<db::Row> rows;
        const db::Outcome o = db::readRows(
            m_dm.database(),
            QStringLiteral("SELECT STOKADI, MARKA, MODEL, BARKODU, CINSI FROM STOKKART ORDER BY STOKADI"), {},
            rows);
        if (!o)
            m_dm.messages().error(o.error);
        return rows;
    });
    connect(m_name, &ui::PopupPicker::picked, this, [this](const db::Row& r) { pickCard(r); });
    form->addRow(QStringLiteral("Ürün Adı"), m_name);
    m_brand = lineEdit("brand", page, 30);
    form->addRow(QStringLiteral("Marka"), m_brand);
    m_model = lineEdit("model", page, 30);
    form->addRow(QStringLiteral("Model"), m_model);
    m_kind = lineEdit("kind", page, 50);
    form->addRow(QStringLiteral("Cinsi"), m_kind);
    m_barcode = lineEdit("barcode", page, 30);
    form->addRow(QStringLiteral("Barkodu"), m_barcode);
    m_cardType = new QComboBox(page);
    m_cardType->setObjectName(QStringLiteral("cardType"));
    m_cardType->addItems({QStringLiteral("Ürün Kartı"), QString()});
    form->addRow(QStringLiteral("Kart Tipi"), m_cardType);
    m_condition = new QComboBox(page);
    m_condition->setObjectName(QStringLiteral("condition"));
    m_condition->addItem(QString());
    for (const QString& c : stock::cardConditions())
        if (!c.isEmpty())
            m_condition->addItem(c);
    form->addRow(QStringLiteral("Durumu"), m_condition);
    // The group a card names, from the group tree (the names as cards keep them).
    m_group = new QComboBox(page);
    m_group->setObjectName(QStringLiteral("group"));
    m_group->addItem(QString());
    QList<db::Row> groups;
    if (const db::Outcome o = stock::readGroups(dm.database(), &groups); !o)
        dm.messages().error(o.error);
    for (const db::Row& g : groups) {
        const QString name = stock::cardGroupName(g.value(2).toString());
        if (!name.isEmpty() && m_group->findText(name) < 0)
            m_group->addItem(name);
    }
    form->addRow(QStringLiteral("Stok Grubu"), m_group);

    m_report = new QPushButton(QStringLiteral("Rapor Al"), this);
    m_close = new QPushButton(QStringLiteral("Kapat"), this);
    connect(m_report, &QPushButton::clicked, this, [this] { RaporAl(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_report);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(buttons);
    ui::EnterMovesFocus::install(this);
}

void Tfrmstokkartrapor::pickCard(const db::Row& card) {
    m_name->setText(card.value(0).toString());
    m_brand->setText(card.value(1).toString());
    m_model->setText(card.value(2).toString());
    m_barcode->setText(card.value(3).toString());
    m_kind->setText(card.value(4).toString());
    m_expiryFrom->editor()->setFocus(Qt::OtherFocusReason);
}

void Tfrmstokkartrapor::RaporAl() {
    Messages& messages = m_dm.messages();
    const int mode = m_dm.ReportMode;
    if (!stock::isCardReportMode(mode)) {
        accept();
        return;
    }
    stock::CardFilter f;
    for (const QLineEdit* end : {m_numberFrom, m_numberTo})
        if (!end->text().trimmed().isEmpty() && !isWhole(end->text())) {
            messages.warning(QStringLiteral("\"Bilgi Kodu\" alanlarına yalnızca rakam giriniz."));
            return;
        }
    if (!readDate(messages, QStringLiteral("Son Kul. Tar."), m_expiryFrom, &f.expiryFrom) ||
        !readDate(messages, QStringLiteral("Son Kul. Tar."), m_expiryTo, &f.expiryTo))
        return;
    f.numberFrom = m_numberFrom->text();
    f.numberTo = m_numberTo->text();
    f.name = m_name->text();
    f.brand = m_brand->text();
    f.model = m_model->text();
    f.kind = m_kind->text();
    f.barcode = m_barcode->text();
    f.cardType = m_cardType->currentText();
    f.condition = m_condition->currentText();
    f.group = m_group->currentText();
    // The card lists with pictures read every card's picture: off the window's thread.
    stock::PreparedReport r;
    const ui::UnitJobEnd read = ui::runUnitJob(
        this, messages, m_dm.database(), QStringLiteral("Liste hazırlanıyor..."),
        [&](QSqlDatabase db, const db::StillWanted&) { return stock::prepareCardReport(db, mode, f, &r); });
    if (!read)
        return;
    if (r.data.isEmpty()) {
        messages.information(QStringLiteral("Sorgulanan bilgilere uygun ürün kartı bulunamadı."));
        accept();
        return;
    }
    m_previewer(r.report, r.data, reports::ReportContext::fromInstitution(m_dm.IBKOOP()), this);
    accept();
}
