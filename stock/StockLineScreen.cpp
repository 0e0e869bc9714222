/*
 * Edits one purchase or sale line at a time over a dataset that holds the lines of one direction.
 * The constructor builds commands, pickers, card and grid from the StockDirection. The pickers and
 * the barcode field write several columns at once into the current line, and the dataset's
 * fieldChanged signal leads to lineChanged, which works out the amount. Before a save, validate
 * may ask about stock going below zero. The rows are loaded on the first show. The direction is
 * kept by reference, so it must outlive the screen.
 */
#include "stock/StockLineScreen.h"

#include "customers/CustomerLookup.h"
#include "rules/LineAmount.h"
#include "rules/Money.h"
#include "session/Tdm.h"
#include "stock/LineStore.h"
#include "stock/StockStore.h"
#include "stock/Tfrmstokkart.h"
#include "stock/Tfrmstoksorgula.h"
#include "ui/CardLayout.h"
#include "ui/DataGrid.h"
#include "ui/Formats.h"
#include "ui/RecordController.h"

#include <QAction>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QStyle>

using ui::Command;
using ui::Editor;
using ui::Format;
using ui::Section;

namespace {
// Columns without an editor belong here too: URUNID, URUNKODU, BARKODU, ISLEMTIPI and ISLEMTURU
// are filled by pickProduct and onNew, and belowZeroRefusal reads URUNID back.
const QStringList kColumns = {"SIRA",   "KARTID",    "ISLEMAD", "ISLEMTIPI", "URUNKODU",   "URUNAD", "MARKA",
                              "MODEL",  "SERINO",    "BARKODU", "URUNID",    "ODEMESEKLI", "DURUMU", "FIYATI",
                              "BIRIMI", "KDV",       "ISKONTO", "KUR",       "TUTAR",      "TARIHI", "CINSI",
                              "MIKTAR", "ISLEMTURU", "TAKSIT",  "ACIKLAMA",  "GEL"};
const QString kBarcodeHint =
    QStringLiteral("Not : Barkod Okuyucu yandaki alana okutarak ürün satış işlemi yaptırınız....");
} // namespace

StockLineScreen::StockLineScreen(Tdm& dm, const stock::StockDirection& direction, QWidget* parent)
    : RecordScreen(dm.database(), dm.messages(),
                   {.table = QStringLiteral("STOKHAREKETLERI"),
                    .keyColumn = QStringLiteral("SIRA"),
                    .columns = kColumns,
                    .where = QStringLiteral("ISLEMTIPI = ?"),
                    .whereParams = {direction.movement},
                    .orderBy = QStringLiteral("TARIHI, SIRA"),
                    .pageSize = 300},
                   parent),
      m_dm(dm), m_direction(direction), m_barcode(new QLineEdit(this)),
      m_chooseCustomer([this] { return ChooseCustomer(m_dm, this); }) {
    setObjectName(direction.className);
    setWindowTitle(direction.title);
    dataset().setNewKey(
        ui::Dataset::nextNumberKey(QStringLiteral("STOKHAREKETLERI"), QStringLiteral("SIRA")));
    setSavedMessage(QStringLiteral("Bilgiler Kayıt Edildi"));
    setCommands(
        {{Command::First, QStringLiteral("İlk Kayıt")},
         {Command::Previous, QStringLiteral("Önceki Kayıt")},
         {Command::Next, QStringLiteral("Sonraki Kayıt")},
         {Command::Last, QStringLiteral("Son Kayıt")},
         {Command::New, QStringLiteral("Yeni Kayıt"), Qt::Key_F1},
         {Command::Save, QStringLiteral("Kaydet"), Qt::Key_F2},
         {Command::Delete, QStringLiteral("Sil"), Qt::Key_F3},
         {.caption = QStringLiteral("Ürün Kart Tanım"), .run = [this] { openCards(); }, .name = "cards"},
         {.caption = direction.reportsCaption, .menu = reportMenu(), .name = "reports"},
         {Command::Close, QStringLiteral("Çıkış"), Qt::Key_F5}});

    // The popup has four captions, but the picked row must carry all the card columns, because
    // pickProduct also reads the later ones, from CardNumber on. A failed read shows its error and
    // still returns a list, so the popup has something to work with.
    ui::PickerSource products{.captions = {QStringLiteral("Barkodu"), QStringLiteral("Ürün Adı"),
                                           QStringLiteral("Marka"), QStringLiteral("Model")},
                              .load =
                                  [this] {
                                      QList<db::Row> rows;
                                      const db::Outcome o = stock::readProductCards(m_dm.database(), &rows);
                                      if (!o)
                                          messages().error(o.error);
                                      return rows;
                                  },
                              .valueColumn = stock::CardName,
                              .picked = [this](const db::Row& card) { pickProduct(card); }};
    ui::Field counterparty{.column = "KARTID", .caption = direction.counterpartyCaption};
    if (direction.customers) {
        // The customers are many: the program's customer lookup finds one, a page at a time.
        counterparty.readOnly = true;
    } else {
        // KARTID stores BLRSKODU, column 4 of the firm row, and not the Firma No (CARIKODU) in
        // column 0. The four captions cover columns 0 to 3, so the stored number is not among
        // those shown.
        counterparty.editor = Editor::Picker;
        counterparty.picker = {.captions = {QStringLiteral("Firma No"), QStringLiteral("Unvanı"),
                                            QStringLiteral("Adı"), QStringLiteral("Soyadı")},
                               .load =
                                   [this] {
                                       QList<db::Row> rows;
                                       const db::Outcome o = stock::readFirms(m_dm.database(), &rows);
                                       if (!o)
                                           messages().error(o.error);
                                       return rows;
                                   },
                               .valueColumn = 4,
                               .picked = [this](const db::Row& firm) { pickFirm(firm); }};
    }

    auto* barcodeRow = new QWidget(this);
    auto* barcodeLayout = new QHBoxLayout(barcodeRow);
    barcodeLayout->setContentsMargins(0, 0, 0, 0);
    auto* barcodeLabel = new QLabel(QStringLiteral("Barkod Okuyucu"), barcodeRow);
    m_barcode->setObjectName(QStringLiteral("barcodeReader"));
    // A stored barcode has at most 30 characters. The wider limit lets an overlong reading stay
    // overlong: one of 45 is cut to 40, still matches no card and gives the warning. A limit of 30
    // would cut it to a code that might name another card.
    m_barcode->setMaxLength(40);
    barcodeLabel->setBuddy(m_barcode);
    barcodeLayout->addWidget(barcodeLabel);
    // The field was created as a child of the screen; adding it to this layout makes barcodeRow
    // its parent and owner.
    barcodeLayout->addWidget(m_barcode, 1);
    barcodeLayout->addWidget(new QLabel(kBarcodeHint, barcodeRow), 2);
    // A reader types the code and presses Enter; a typed code is read on leaving the field too.
    connect(m_barcode, &QLineEdit::returnPressed, this, [this] { readBarcode(); });
    connect(m_barcode, &QLineEdit::editingFinished, this, [this] { readBarcode(); });

    const QList<ui::GridColumn> grid = {
        {.column = "TARIHI", .caption = "İşlem Tarihi", .format = Format::Date},
        {.column = "URUNAD", .caption = "Ürün Adı"},
        {.column = "MARKA", .caption = "Marka"},
        {.column = "MODEL", .caption = "Model"},
        {.column = "ODEMESEKLI", .caption = "Ödeme Şekli"},
        {.column = "MIKTAR", .caption = "Miktarı", .format = Format::Number},
        {.column = "FIYATI", .caption = "Fiyatı", .format = Format::Money, .currencyColumn = "BIRIMI"},
        {.column = "KDV", .caption = "Kdv %", .format = Format::Number},
        {.column = "ISKONTO", .caption = "İnd %", .format = Format::Number},
        {.column = "KUR", .caption = "Kur", .format = Format::Number},
        {.column = "TUTAR", .caption = "Tutar", .format = Format::Money},
        {.column = "BIRIMI", .caption = "Birim"},
        {.column = "DURUMU", .caption = "Ödeme Durumu"}};

    ui::CardView* card = addCard(
        {.column = {
             {.title = direction.title,
              .column = {{.fields = {{.column = "TARIHI", .caption = "İşlem Tarihi", .editor = Editor::Date},
                                     {.column = "ISLEMAD", .caption = "İşlem", .readOnly = true},
                                     counterparty,
                                     {.column = direction.counterpartyShown,
                                      .caption = "",
                                      .name = direction.customers ? "Müşteri Adı" : "Firma Unvanı",
                                      .readOnly = true,
                                      .besidePrevious = true}},
                          .columns = 2},
                         {.widget = barcodeRow},
                         {.fields = {{.column = "URUNAD",
                                      .caption = "Ürün Adı",
                                      .editor = Editor::Picker,
                                      .picker = products},
                                     {.column = "SERINO", .caption = "Seri No"},
                                     {.column = "MARKA", .caption = "Marka"},
                                     {.column = "MODEL", .caption = "Model"},
                                     {.column = "ACIKLAMA", .caption = "Not"}},
                          .columns = 2}}},
             {.title = "Ürün Fiyat Detayı",
              .fields = {{.column = "ODEMESEKLI",
                          .caption = "Ödeme Şekli",
                          .editor = Editor::Choice,
                          .values = stock::paymentKinds()},
                         {.column = "DURUMU",
                          .caption = "Ödeme Durumu",
                          .editor = Editor::Choice,
                          .values = stock::paymentStates()},
                         {.column = "TAKSIT",
                          .caption = "Taksit Sayısı",
                          .editor = Editor::Choice,
                          .values = stock::instalments()},
                         {.column = "FIYATI", .caption = "Fiyatı", .editor = Editor::Money},
                         {.column = "BIRIMI",
                          .caption = "",
                          .editor = Editor::Choice,
                          .name = "Para Birimi",
                          .values = stock::lineCurrencies(),
                          .besidePrevious = true},
                         {.column = "KDV", .caption = "Kdv", .editor = Editor::Number},
                         {.column = "ISKONTO", .caption = "İndirim", .editor = Editor::Number},
                         {.column = "KUR", .caption = "Kur", .editor = Editor::Number},
                         {.column = "MIKTAR", .caption = "Miktarı", .editor = Editor::Number},
                         {.column = "TUTAR", .caption = "Tutar", .editor = Editor::Money, .readOnly = true}},
              .columns = 3},
             {.grid = grid, .name = "history"}}});
    m_history = card->grid(QStringLiteral("history"));
    if (m_history)
        m_history->setExportName(direction.title);

    if (direction.customers) {
        if (auto* field = qobject_cast<QLineEdit*>(editor(QStringLiteral("KARTID")))) {
            QAction* lookup = field->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                               QLineEdit::TrailingPosition);
            lookup->setToolTip(QStringLiteral("Müşteri Ara (F4)"));
            connect(lookup, &QAction::triggered, this, [this] { chooseCustomer(); });
            // WidgetShortcut limits F4 to the time the field itself has the focus. The two null
            // arguments are there only to reach the context parameter.
            auto* key = new QShortcut(QKeySequence(Qt::Key_F4), field, nullptr, nullptr, Qt::WidgetShortcut);
            connect(key, &QShortcut::activated, this, [this] { chooseCustomer(); });
        }
    }
    connect(&dataset(), &ui::Dataset::fieldChanged, this, [this](const QString& c) { lineChanged(c); });
    connect(controller(), &ui::RecordController::newRecordStarted, this, [this] { focusNewLine(); });
    // Wide enough for every column of the history, the amount among them, on long names and prices.
    resize(1300, 680);
}

// The rows are read on the first show and not in the constructor, so a screen that is built but
// not shown loads no lines. Hiding and showing it again does not reload, which keeps the line
// being worked on.
void StockLineScreen::showEvent(QShowEvent* event) {
    const bool first = !m_opened;
    if (first) {
        m_opened = true;
        load();
    }
    RecordScreen::showEvent(event);
    // This comes after the base class has handled the show, so nothing done there moves the focus
    // away again. load may have left the dataset on a new line, which the Insert state tells.
    if (first && dataset().state() == ui::Dataset::State::Insert)
        focusNewLine();
}

// Fills the defaults of a new line. ISLEMTIPI must be the direction's movement, because the
// dataset selects its rows by that column: with another value the saved line would be missing from
// this screen at the next load.
void StockLineScreen::onNew() {
    ui::Dataset& d = dataset();
    d.setValue(QStringLiteral("TARIHI"), QDate::currentDate());
    d.setValue(QStringLiteral("ODEMESEKLI"), QStringLiteral("Nakit"));
    d.setValue(QStringLiteral("ISLEMAD"), m_direction.operationName);
    d.setValue(QStringLiteral("ISLEMTIPI"), m_direction.movement);
    d.setValue(QStringLiteral("DURUMU"), QStringLiteral("Ödendi"));
    d.setValue(QStringLiteral("ISLEMTURU"),
               m_dm.ServiceKind.isEmpty() ? QVariant() : QVariant(m_dm.ServiceKind.left(80)));
    d.setValue(QStringLiteral("BIRIMI"), QStringLiteral("TL"));
    d.setValue(QStringLiteral("MIKTAR"), 1.0);
    // Forgetting the last code lets the same product be scanned again for the next line; otherwise
    // readBarcode would take it for one already read.
    m_barcode->clear();
    m_lastBarcode.clear();
}

void StockLineScreen::focusNewLine() {
    if (m_direction.focusBarcodeOnNew)
        m_barcode->setFocus(Qt::OtherFocusReason);
    else
        focusColumn(QStringLiteral("KARTID"));
}

void StockLineScreen::focusColumn(const QString& column) {
    if (QWidget* w = editor(column))
        w->setFocus(Qt::OtherFocusReason);
}

// Works out TUTAR again from the six values it depends on when one of the trigger columns changes.
// The isEditing test keeps mere browsing from touching a line, so a stored amount is shown as it
// was saved.
void StockLineScreen::lineChanged(const QString& column) {
    ui::Dataset& d = dataset();
    if (!rules::productAmountTriggers().contains(column) || !d.isEditing())
        return;
    // The amount of the line is the amount of one piece times the quantity, in every currency.
    const rules::ProductAmount a =
        rules::LineAmount({d.value("FIYATI"), d.value("KDV"), d.value("ISKONTO"),
                           d.value("BIRIMI").toString(), d.value("KUR"), d.value("MIKTAR")});
    d.setValue(QStringLiteral("TUTAR"), a.total);
}

// The indexes follow readFirms: 4 is BLRSKODU and 1 is UNVANI. The number goes into KARTID as
// whole-number text. A firm without one leaves KARTID null, where a plain conversion would have
// written "0".
void StockLineScreen::pickFirm(const db::Row& firm) {
    ui::Dataset& d = dataset();
    if (!d.isEditing())
        d.edit();
    const QVariant number = firm.value(4);
    d.setValue(QStringLiteral("KARTID"),
               number.isNull() ? QVariant() : QVariant(QString::number(number.toLongLong())));
    d.setValue(QStringLiteral("GEL"), firm.value(1));
    m_barcode->setFocus(Qt::OtherFocusReason);
}

void StockLineScreen::chooseCustomer() {
    const int customer = m_chooseCustomer ? m_chooseCustomer() : 0;
    if (customer > 0)
        pickCustomer(customer);
}

// The name is read before the line is touched, so a failed read leaves number and name as they
// were. When no such customer is found, the number is still set and CINSI becomes null.
void StockLineScreen::pickCustomer(qint64 customer) {
    QString name;
    const db::Outcome o = stock::customerName(m_dm.database(), customer, &name);
    if (!o) {
        messages().error(o.error);
        return;
    }
    ui::Dataset& d = dataset();
    if (!d.isEditing())
        d.edit();
    d.setValue(QStringLiteral("KARTID"), QString::number(customer));
    // In a line with a customer, CINSI holds the customer's name and not a product kind; the sale
    // lists filter, sort and group by it.
    d.setValue(QStringLiteral("CINSI"), name.isEmpty() ? QVariant() : QVariant(name));
    focusColumn(QStringLiteral("URUNAD"));
}

// Copies the card's values into the line, so a later change to the card does not alter the line.
// BIRIMI, KUR, ISKONTO and the payment fields keep their values, while the quantity goes back to 1
// whatever was typed before.
void StockLineScreen::pickProduct(const db::Row& card) {
    ui::Dataset& d = dataset();
    if (!d.isEditing())
        d.edit();
    const QVariant number = card.value(stock::CardNumber);
    d.setValue(QStringLiteral("BARKODU"), card.value(stock::CardBarcode));
    d.setValue(QStringLiteral("URUNID"), number.isNull() ? QVariant() : QVariant(number.toLongLong()));
    d.setValue(QStringLiteral("URUNAD"), card.value(stock::CardName));
    d.setValue(QStringLiteral("MARKA"), card.value(stock::CardBrand));
    d.setValue(QStringLiteral("MODEL"), card.value(stock::CardModel));
    d.setValue(QStringLiteral("SERINO"), card.value(stock::CardSerial));
    d.setValue(QStringLiteral("URUNKODU"), card.value(stock::CardCode));
    d.setValue(QStringLiteral("KDV"), card.value(stock::CardVat));
    // The direction names its price by the STOKKART column: FIYAT_ALIS takes the buying price, any
    // other value the selling price.
    d.setValue(QStringLiteral("FIYATI"),
               card.value(m_direction.priceColumn == QLatin1String("FIYAT_ALIS") ? stock::CardBuyPrice
                                                                                 : stock::CardSellPrice));
    d.setValue(QStringLiteral("MIKTAR"), 1.0);
    focusColumn(QStringLiteral("MIKTAR"));
}

void StockLineScreen::readBarcode() {
    const QString code = m_barcode->text().trimmed();
    if (code.isEmpty() || code == m_lastBarcode)
        return;
    // Remembered before the lookup, because Enter emits returnPressed and then editingFinished,
    // and a message window can take the focus and bring another editingFinished. Those calls end
    // at the test above, so one scan gives one lookup and at most one warning. The same code is
    // looked up again only after a different code or a new line.
    m_lastBarcode = code;
    std::optional<db::Row> card;
    const db::Outcome o = stock::cardByBarcode(m_dm.database(), code, &card);
    if (!o) {
        messages().error(o.error);
        return;
    }
    if (!card) {
        messages().warning(
            QStringLiteral("\"%1\" barkodlu bir ürün kartı bulunamadı.").arg(ui::quotedStart(code)));
        return;
    }
    pickProduct(*card);
    if (m_direction.barcodeTakesKind)
        dataset().setValue(QStringLiteral("CINSI"), card->value(stock::CardKind));
}

QList<ui::MenuItem> StockLineScreen::reportMenu() {
    QList<ui::MenuItem> items;
    // Each entry captures its mode by value, because r no longer exists when the user picks the
    // entry.
    for (const stock::StockDirection::Report& r : m_direction.reports)
        items.append({r.caption, [this, mode = r.mode] { openReport(mode); }});
    return items;
}

void StockLineScreen::openReport(int mode) {
    // Set before the list screen is built, as the mode reaches it through the session and not as
    // an argument.
    m_dm.ReportMode = mode;
    Tfrmstoksorgula lists(m_dm, this);
    lists.exec();
}

void StockLineScreen::openCards() {
    Tfrmstokkart cards(m_dm, this);
    cards.exec();
}

// An empty text lets the save go on; any other text refuses it and is the reason given. A
// direction without asksBelowZero has no check here.
QString StockLineScreen::validate() {
    if (m_direction.asksBelowZero)
        return belowZeroRefusal();
    return {};
}

// A sale that would leave less than nothing on the shelf is stored only when the user says so.
QString StockLineScreen::belowZeroRefusal() {
    ui::Dataset& d = dataset();
    const QVariant product = d.value(QStringLiteral("URUNID"));
    if (product.isNull())
        return {};
    stock::Balance balance;
    double stored = 0;
    db::Outcome o = stock::ProductBalance(m_dm.database(), product.toLongLong(), &balance);
    // Only a line being edited has a stored quantity to add back. If its product was changed,
    // storedQuantity finds nothing under the new product and 0 is added, which is right because
    // the balance of that product does not contain this line.
    if (o && d.state() == ui::Dataset::State::Edit)
        o = stock::storedQuantity(m_dm.database(), d.key(), product.toLongLong(), m_direction.movement,
                                  &stored);
    if (!o)
        return o.error;
    // With 3 remaining, 2 stored in this line and 6 now typed, after is 3 + 2 - 6 = -1. The
    // question then shows 5 as the quantity left and -1 as the result.
    const double after = balance.remaining() + stored - rules::number(d.value(QStringLiteral("MIKTAR")));
    // A quantity that is kept or lowered passes without a question even if the shelf stays
    // negative. With -4 remaining, 8 stored and 7 typed, after is -3, which is no worse than
    // before.
    if (after >= 0 || stored >= rules::number(d.value(QStringLiteral("MIKTAR"))))
        return {};
    // All three texts go in through one arg call, so a %2 inside a product name is not taken for a
    // placeholder.
    const QString question = QStringLiteral("\"%1\" ürününün stokta kalan miktarı %2; bu satışla %3 olacak.\r"
                                            "Yine de kaydetmek istiyor musunuz ?")
                                 .arg(d.value(QStringLiteral("URUNAD")).toString(),
                                      ui::formatValue(balance.remaining() + stored, ui::Format::Number),
                                      ui::formatValue(after, ui::Format::Number));
    if (messages().question(question))
        return {};
    return QStringLiteral("Satış kaydedilmedi; miktarı düzeltebilirsiniz.");
}

// The two subclasses add nothing but the choice of direction; a difference between the screens
// belongs in the StockDirection data.
Tfrmstokgiris::Tfrmstokgiris(Tdm& dm, QWidget* parent)
    : StockLineScreen(dm, stock::purchaseDirection(), parent) {}

Tfrmstokcikis::Tfrmstokcikis(Tdm& dm, QWidget* parent)
    : StockLineScreen(dm, stock::saleDirection(), parent) {}
