/*
 * Builds the stock list filter screen and turns what is typed into a printed list. lineFilter
 * describes the fields, popups and command for the base class while the screen itself is still
 * under construction, so its lambdas keep the screen pointer and use it later. RaporAl goes in a
 * fixed order: mode, condition(), filter values, work table for the balance lists, background
 * read, preview. A refused value or a failed step returns with the screen still open; a mode
 * without a line list, an empty result and a shown preview close it.
 */
#include "stock/Tfrmstoksorgula.h"

#include "customers/CustomerLookup.h"
#include "session/Settings.h"
#include "session/Tdm.h"
#include "stock/LineStore.h"
#include "stock/StockReports.h"
#include "stock/StockRules.h"
#include "stock/StockStore.h"
#include "ui/Job.h"
#include "ui/WorkTable.h"

#include <QAction>
#include <QLineEdit>
#include <QShortcut>
#include <QStyle>
#include <cmath>

using ui::Editor;

namespace {
// Inclusive limit: 36500 is accepted and 36501 refused. The warning prints the same constant, so
// the check and its text change together.
constexpr int kMaxExpiryDays = 36500;
ui::FilterSpec lineFilter(Tdm& dm, Tfrmstoksorgula* screen) {
    ui::PickerSource products{
        .captions = {QStringLiteral("Barkodu"), QStringLiteral("Stok Kodu"), QStringLiteral("Stok Adı"),
                     QStringLiteral("Marka"), QStringLiteral("Model")},
        .load =
            [&dm] {
                QList<db::Row> cards;
                const db::Outcome o = stock::readProductCards(dm.database(), &cards);
                // After a failed read the error is shown and the popup still gets a list, made
                // from whatever cards holds.
                if (!o)
                    dm.messages().error(o.error);
                QList<db::Row> rows;
                // The order is a contract with pickProduct, which reads by position: 0 to 4 are
                // the five captioned columns, 5 the card number and 6 the kind. The last two have
                // no caption, and valueColumn below points at 5.
                for (const db::Row& c : cards)
                    rows << db::Row{c.value(stock::CardBarcode), c.value(stock::CardCode),
                                    c.value(stock::CardName),    c.value(stock::CardBrand),
                                    c.value(stock::CardModel),   c.value(stock::CardNumber),
                                    c.value(stock::CardKind)};
                return rows;
            },
        .valueColumn = 5,
        .picked = [screen](const db::Row& card) { screen->pickProduct(card); }};
    // The value is column 1, the title, and not the firm's number: RaporAl hands GEL to the filter
    // as text.
    ui::PickerSource firms{.captions = {QStringLiteral("Firma No"), QStringLiteral("Ünvanı"),
                                        QStringLiteral("Adı"), QStringLiteral("Soyadı")},
                           .load =
                               [&dm] {
                                   QList<db::Row> rows;
                                   const db::Outcome o = stock::readFirms(dm.database(), &rows);
                                   if (!o)
                                       dm.messages().error(o.error);
                                   return rows;
                               },
                           .valueColumn = 1,
                           .picked =
                               [screen](const db::Row&) {
                                   if (QWidget* date = screen->editor(QStringLiteral("TARIH1")))
                                       date->setFocus(Qt::OtherFocusReason);
                               }};
    QList<ui::Field> fields = {
        {.column = "TARIH1", .caption = "Tarih", .editor = Editor::Date},
        {.column = "TARIH2", .editor = Editor::Date, .name = "Tarih", .besidePrevious = true},
        {.column = "MUSTERI", .caption = "Müşteri Adı", .maxLength = 80},
        {.column = "URUNID",
         .caption = "Ürün Adı",
         .editor = Editor::Picker,
         .maxLength = 12,
         .picker = products},
        {.column = "URUNADI", .name = "Ürün Adı", .readOnly = true, .maxLength = 60, .besidePrevious = true},
        {.column = "CINSI", .caption = "Cinsi", .maxLength = 50},
        {.column = "MODEL", .caption = "Model", .maxLength = 80},
        {.column = "MARKA", .caption = "Marka", .maxLength = 80},
        {.column = "GEL",
         .caption = "Firma Adı",
         .editor = Editor::Picker,
         .maxLength = 140,
         .picker = firms}};
    QVariantMap defaults;
    // The mode is read here once, while the screen is built, so ReportMode must be set before
    // construction. RaporAl reads it again and looks for GUN only in the expiry mode.
    if (dm.ReportMode == stock::ExpiryList) {
        fields.append(
            {.column = "GUN", .caption = "Son Kullanma Tarihine Kalan Gün", .editor = Editor::Number});
        defaults.insert(QStringLiteral("GUN"), stock::kDefaultExpiryDays);
    }
    return {.title = "Stok Sorgula",
            .objectName = "Tfrmstoksorgula",
            .fields = fields,
            .defaults = defaults,
            .commands = {{.caption = "Rapor Al", .run = [screen] { screen->RaporAl(); }, .name = "report"}},
            .closeCaption = "Kapat"};
}
} // namespace

Tfrmstoksorgula::Tfrmstoksorgula(Tdm& dm, QWidget* parent)
    : ui::FilterScreen(dm.database(), dm.messages(), lineFilter(dm, this), parent), m_dm(dm),
      m_previewer(reports::previewThrough(dm.messages())),
      m_chooseCustomer([this] { return ChooseCustomer(m_dm, this); }) {
    // Sale lines keep the customer's name as text: the lookup finds the customer, the field takes
    // the name, and it may also be typed as a pattern.
    if (auto* customer = qobject_cast<QLineEdit*>(editor(QStringLiteral("MUSTERI")))) {
        QAction* lookup = customer->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                              QLineEdit::TrailingPosition);
        lookup->setToolTip(QStringLiteral("Müşteri Ara (F4)"));
        connect(lookup, &QAction::triggered, this, [this] { chooseCustomer(); });
        // The shortcut belongs to the customer box with widget context, so F4 opens the lookup
        // only while that box has the focus.
        auto* key = new QShortcut(QKeySequence(Qt::Key_F4), customer, nullptr, nullptr, Qt::WidgetShortcut);
        connect(key, &QShortcut::activated, this, [this] { chooseCustomer(); });
    }
}

// Zero or a negative number means nothing was chosen and leaves the field as it was. A name that
// can't be read is reported and changes nothing either.
void Tfrmstoksorgula::chooseCustomer() {
    // Calling an empty std::function throws, so a chooser that was set to nothing counts as no
    // choice.
    const int customer = m_chooseCustomer ? m_chooseCustomer() : 0;
    if (customer <= 0)
        return;
    QString name;
    const db::Outcome o = stock::customerName(m_dm.database(), customer, &name);
    if (!o) {
        messages().error(o.error);
        return;
    }
    setValue(QStringLiteral("MUSTERI"), name);
}

// Takes the row in the order lineFilter's loader builds it. Brand, model and kind typed earlier
// are overwritten by the card's.
void Tfrmstoksorgula::pickProduct(const db::Row& card) {
    // The number becomes plain digits, the form RaporAl can parse back. A null number is passed on
    // as an empty value, since toLongLong would turn it into card 0.
    setValue(QStringLiteral("URUNID"),
             card.value(5).isNull() ? QVariant() : QVariant(QString::number(card.value(5).toLongLong())));
    setValue(QStringLiteral("URUNADI"), card.value(2));
    setValue(QStringLiteral("MARKA"), card.value(3));
    setValue(QStringLiteral("MODEL"), card.value(4));
    setValue(QStringLiteral("CINSI"), card.value(6));
    if (QWidget* kind = editor(QStringLiteral("CINSI")))
        kind->setFocus(Qt::OtherFocusReason);
}

void Tfrmstoksorgula::RaporAl() {
    const int mode = m_dm.ReportMode;
    if (!stock::isLineReportMode(mode)) {
        accept();
        return;
    }
    // Takes what was typed and refuses a date that does not exist; which fields count is the list's.
    if (!condition())
        return;
    stock::LineFilter f;
    // An empty date box gives an invalid QDate here, not today's date.
    f.from = value(QStringLiteral("TARIH1")).toDate();
    f.to = value(QStringLiteral("TARIH2")).toDate();
    const QString product = value(QStringLiteral("URUNID")).toString().trimmed();
    if (!product.isEmpty()) {
        bool whole = false;
        // The box also takes typed text. "12" passes; "12a", "1.5" or a number too large for 64
        // bits leaves whole false and is refused. When the box is empty this block is skipped and
        // f.product keeps its initial value.
        const qint64 number = product.toLongLong(&whole);
        if (!whole) {
            messages().warning(
                QStringLiteral("\"Ürün Adı\" alanında listeden bir ürün seçiniz; \"%1\" bir ürün "
                               "numarası değil.")
                    .arg(ui::quotedStart(product)));
            return;
        }
        f.product = number;
    }
    f.customer = value(QStringLiteral("MUSTERI")).toString();
    f.firm = value(QStringLiteral("GEL")).toString();
    f.brand = value(QStringLiteral("MARKA")).toString();
    f.model = value(QStringLiteral("MODEL")).toString();
    if (mode == stock::ExpiryList) {
        // A whole number of days, within a century: a negative, fractional or huge number is
        // refused rather than read as another window.
        const QVariant days = value(QStringLiteral("GUN"));
        // A null value also converts to 0, so isNull decides between "left blank" (the default
        // number of days) and a typed 0. With 30.5, trunc gives 30 and the value is refused; past
        // this check int(typed) loses nothing.
        const double typed = days.toDouble();
        if (!days.isNull() && (typed != std::trunc(typed) || typed < 0 || typed > kMaxExpiryDays)) {
            messages().warning(QStringLiteral("\"Son Kullanma Tarihine Kalan Gün\" alanına 0 ile %1 arasında "
                                              "bir tam gün sayısı yazınız.")
                                   .arg(kMaxExpiryDays));
            if (QWidget* w = editor(QStringLiteral("GUN")))
                w->setFocus(Qt::OtherFocusReason);
            return;
        }
        f.days = days.isNull() ? stock::kDefaultExpiryDays : int(typed);
    }
    Messages& m = messages();
    const QString workstation = m_dm.settings().workstation();
    // The rebuild has to succeed before the list is read below, because the balance lists are
    // printed from the rows it makes.
    if (stock::isBalanceMode(mode)) {
        const ui::UnitJobEnd end = ui::rebuildInBackground(
            this, m, stock::stockWorkTable(m_dm.database(), workstation),
            QStringLiteral("Stok listesi hazırlanıyor..."),
            [](const ui::WorkTable& t, const db::StillWanted& stillWanted) {
                return stock::RebuildStockWorkTable(t, stock::WorkForm::List, stillWanted);
            });
        if (!end)
            return;
    }
    // A list of every line of a large file takes a while to read: off the window's thread.
    stock::PreparedReport r;
    // The lambda fills the local r by reference, so r is used only after the call has returned
    // successfully. It works on the connection it is handed, because a Qt SQL connection may be
    // used only in the thread that made it.
    const ui::UnitJobEnd read =
        ui::runUnitJob(this, m, m_dm.database(), QStringLiteral("Liste hazırlanıyor..."),
                       [&](QSqlDatabase db, const db::StillWanted&) {
                           return stock::prepareLineReport(db, workstation, mode, f, &r);
                       });
    if (!read)
        return;
    if (r.data.isEmpty()) {
        m.information(QStringLiteral("Sorgulanan bilgilere uygun kayıt bulunamadı."));
        accept();
        return;
    }
    // The screen is the preview's parent, so it is closed after the previewer returns and not
    // before.
    m_previewer(r.report, r.data, reports::ReportContext::fromInstitution(m_dm.IBKOOP()), this);
    accept();
}
