#include "stock/Tfrmstoksorgula.h"

#include "customers/CustomerLookup.h"
#include "session/Settings.h"
#include "session/Tdm.h"
#include "stock/LineStore.h"
#include "stock/StockReports.h"
#include "stock/StockRules.h"
#include "stock/StockStore.h"
#include "ui/DateEdit.h"
#include "ui/EnterMovesFocus.h"
#include "ui/Job.h"
#include "ui/PopupPicker.h"
#include "ui/WorkTable.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

namespace {
QLineEdit* lineEdit(const char* name, QWidget* parent, int length) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(length);
    return e;
}

// A date field: its date, or a refusal naming the field when it holds a text that is no date.
bool readDate(Messages& messages, const QString& caption, const ui::DateEdit* edit, QDate* date) {
    const ui::TypedDate t = edit->typed();
    if (t.kind == ui::TypedDate::Kind::NoDate) {
        messages.warning(ui::dateRefusal(caption, edit->text()));
        return false;
    }
    *date = t.date;
    return true;
}
} // namespace

Tfrmstoksorgula::Tfrmstoksorgula(Tdm& dm, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_previewer(reports::previewThrough(dm.messages())),
      m_chooseCustomer([this] { return ChooseCustomer(m_dm, this); }) {
    setObjectName(QStringLiteral("Tfrmstoksorgula"));
    setWindowTitle(QStringLiteral("Stok Sorgula"));
    auto* form = new QFormLayout;
    m_from = new ui::DateEdit(this);
    m_to = new ui::DateEdit(this);
    auto* dates = new QHBoxLayout;
    dates->addWidget(m_from);
    dates->addWidget(new QLabel(QStringLiteral("-"), this));
    dates->addWidget(m_to);
    form->addRow(QStringLiteral("Tarih"), dates);

    // Sale lines keep the customer's name as text: the lookup finds the customer, the field takes
    // the name, and it may also be typed as a pattern.
    m_customer = lineEdit("customer", this, 80);
    QAction* lookup = m_customer->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                            QLineEdit::TrailingPosition);
    lookup->setToolTip(QStringLiteral("Müşteri Ara (F4)"));
    connect(lookup, &QAction::triggered, this, [this] { chooseCustomer(); });
    auto* key = new QShortcut(QKeySequence(Qt::Key_F4), m_customer, nullptr, nullptr, Qt::WidgetShortcut);
    connect(key, &QShortcut::activated, this, [this] { chooseCustomer(); });
    form->addRow(QStringLiteral("Müşteri Adı"), m_customer);

    m_product = new ui::PopupPicker(this);
    m_product->setObjectName(QStringLiteral("product"));
    m_product->setCaptions({QStringLiteral("Barkodu"), QStringLiteral("Stok Kodu"),
                            QStringLiteral("Stok Adı"), QStringLiteral("Marka"), QStringLiteral("Model")});
    m_product->setValueColumn(5);
    m_product->setLoader([this] {
        QList<db::Row> cards;
        const db::Outcome o = stock::readProductCards(m_dm.database(), &cards);
        if (!o)
            m_dm.messages().error(o.error);
        QList<db::Row> rows;
        for (const db::Row& c : cards)
            rows << db::Row{c.value(stock::CardBarcode), c.value(stock::CardCode),
                            c.value(stock::CardName),    c.value(stock::CardBrand),
                            c.value(stock::CardModel),   c.value(stock::CardNumber),
                            c.value(stock::CardKind)};
        return rows;
    });
    connect(m_product, &ui::PopupPicker::picked, this, [this](const db::Row& r) { pickProduct(r); });
    m_productName = new QLabel(this);
    auto* product = new QHBoxLayout;
    product->addWidget(m_product);
    product->addWidget(m_productName, 1);
    form->addRow(QStringLiteral("Ürün Adı"), product);
    m_kind = lineEdit("kind", this, 50);
    form->addRow(QStringLiteral("Cinsi"), m_kind);
    m_model = lineEdit("model", this, 80);
    form->addRow(QStringLiteral("Model"), m_model);
    m_brand = lineEdit("brand", this, 80);
    form->addRow(QStringLiteral("Marka"), m_brand);
    m_firm = new ui::PopupPicker(this);
    m_firm->setObjectName(QStringLiteral("firm"));
    m_firm->setCaptions({QStringLiteral("Firma No"), QStringLiteral("Ünvanı"), QStringLiteral("Adı"),
                         QStringLiteral("Soyadı")});
    m_firm->setValueColumn(1);
    m_firm->setLoader([this] {
        QList<db::Row> rows;
        const db::Outcome o = stock::readFirms(m_dm.database(), &rows);
        if (!o)
            m_dm.messages().error(o.error);
        return rows;
    });
    connect(m_firm, &ui::PopupPicker::picked, this,
            [this] { m_from->editor()->setFocus(Qt::OtherFocusReason); });
    form->addRow(QStringLiteral("Firma Adı"), m_firm);
    m_days = new QSpinBox(this);
    m_days->setObjectName(QStringLiteral("days"));
    m_days->setRange(0, 3650);
    m_days->setValue(stock::kDefaultExpiryDays);
    m_days->setSuffix(QStringLiteral(" gün"));
    const bool expiry = dm.ReportMode == stock::ExpiryList;
    if (expiry)
        form->addRow(QStringLiteral("Son Kullanma Tarihine Kalan"), m_days);
    else
        m_days->hide();

    m_report = new QPushButton(QStringLiteral("Rapor Al"), this);
    m_close = new QPushButton(QStringLiteral("Kapat"), this);
    connect(m_report, &QPushButton::clicked, this, [this] { RaporAl(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_report);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    ui::EnterMovesFocus::install(this);
}

void Tfrmstoksorgula::chooseCustomer() {
    const int customer = m_chooseCustomer ? m_chooseCustomer() : 0;
    if (customer <= 0)
        return;
    QString name;
    const db::Outcome o = stock::customerName(m_dm.database(), customer, &name);
    if (!o) {
        m_dm.messages().error(o.error);
        return;
    }
    m_customer->setText(name);
}

void Tfrmstoksorgula::pickProduct(const db::Row& card) {
    m_product->setText(card.value(5).isNull() ? QString() : QString::number(card.value(5).toLongLong()));
    m_productName->setText(card.value(2).toString());
    m_brand->setText(card.value(3).toString());
    m_model->setText(card.value(4).toString());
    m_kind->setText(card.value(6).toString());
    m_kind->setFocus(Qt::OtherFocusReason);
}

void Tfrmstoksorgula::RaporAl() {
    Messages& messages = m_dm.messages();
    const int mode = m_dm.ReportMode;
    if (!stock::isLineReportMode(mode)) {
        accept();
        return;
    }
    stock::LineFilter f;
    if (!readDate(messages, QStringLiteral("Tarih"), m_from, &f.from) ||
        !readDate(messages, QStringLiteral("Tarih"), m_to, &f.to))
        return;
    const QString product = m_product->text().trimmed();
    if (!product.isEmpty()) {
        bool whole = false;
        const qint64 number = product.toLongLong(&whole);
        if (!whole) {
            messages.warning(
                QStringLiteral("\"Ürün Adı\" alanında listeden bir ürün seçiniz; \"%1\" bir ürün "
                               "numarası değil.")
                    .arg(product));
            return;
        }
        f.product = number;
    }
    f.customer = m_customer->text();
    f.firm = m_firm->text();
    f.brand = m_brand->text();
    f.model = m_model->text();
    f.days = m_days->value();
    const QString workstation = m_dm.settings().workstation();
    if (stock::isBalanceMode(mode)) {
        const ui::UnitJobEnd end = ui::rebuildInBackground(
            this, messages, stock::stockWorkTable(m_dm.database(), workstation),
            QStringLiteral("Stok listesi hazırlanıyor..."),
            [](const ui::WorkTable& t, const db::StillWanted& stillWanted) {
                return stock::RebuildStockWorkTable(t, stock::WorkForm::List, stillWanted);
            });
        if (!end)
            return;
    }
    // A list of every line of a large file takes a while to read: off the window's thread.
    stock::PreparedReport r;
    const ui::UnitJobEnd read =
        ui::runUnitJob(this, messages, m_dm.database(), QStringLiteral("Liste hazırlanıyor..."),
                       [&](QSqlDatabase db, const db::StillWanted&) {
                           return stock::prepareLineReport(db, workstation, mode, f, &r);
                       });
    if (!read)
        return;
    if (r.data.isEmpty()) {
        messages.information(QStringLiteral("Sorgulanan bilgilere uygun kayıt bulunamadı."));
        accept();
        return;
    }
    m_previewer(r.report, r.data, reports::ReportContext::fromInstitution(m_dm.IBKOOP()), this);
    accept();
}
