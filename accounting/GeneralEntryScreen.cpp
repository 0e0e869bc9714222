/*
 * Runs one entry form that serves as the expense or the income screen, depending on the
 * GeneralEntryKind it is given: texts, an operation and factories for its dialogs. The constructor
 * sets up the dataset, pickers, fields, grid and menu, and the first show reads the rows. Edits
 * come back from the dataset to fieldChanged, which recomputes TUTAR or drops the firm number;
 * pickFirm raises m_picking so that its own write to GRUP is not taken for typing. The report
 * commands either save and print the current entry or open a list screen, passing the mode through
 * the shared Tdm.
 */
#include "accounting/GeneralEntryScreen.h"

#include "accounting/AccountStore.h"
#include "accounting/AccountingReports.h"
#include "accounting/ReportScreens.h"
#include "accounting/Tfrmcari.h"
#include "reports/ReportPreview.h"
#include "session/Tdm.h"
#include "ui/CodeListEditors.h"
#include "ui/FormView.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using accounting::EntryKind;
using ui::Command;
using ui::Editor;
using ui::Field;
using ui::Format;

namespace {

constexpr int kUserLength = 40;     // BORC.KULLANICI
constexpr int kFirmNameLength = 60; // BORC.GRUP, shorter than a firm's title (CARI.UNVANI)

// Holds every column used by the fields, the grid and onNew. KARTID, VADETAR, CARINO, ODEMETIPI,
// TUR and KULLANICI have no field on the form and get their values from code alone.
const QStringList kColumns = {"SIRA",     "KARTID",     "ISLEMTIPI", "ISLEMTAR", "VADETAR", "ODEMETURU",
                              "ODEMEAD",  "GRUP",       "CARINO",    "ACIKLAMA", "EVRAKNO", "HIZMETTUR",
                              "ISLEMTUR", "ODEMETIPI",  "ODEME",     "FIYATI",   "KDV",     "ISKONTO",
                              "TUTAR",    "PARABIRIMI", "TUR",       "KULLANICI"};

// onNew starts an entry with texts from these lists: "Fatura", "Nakit", "Ödendi" and "TL". A text
// changed here has to be changed there too, or new entries start with a value the list does not
// offer.
const QStringList kInvoiceKinds = {"Fatura",
                                   "Kapalı Fatura",
                                   "Açık Fatura",
                                   "Alış Faturası",
                                   "Satış Faturası",
                                   "İade Faturası",
                                   "Sevk İrsaliyesi",
                                   "İrsaliye Fatura",
                                   "Proforma Fatura",
                                   "Bayağı (Adi) Fatura",
                                   "Gönderme Faturası",
                                   "Orijinal Fatura",
                                   "Genel Fatura",
                                   "Geçici Fatura",
                                   "Komisyoncu Alış Faturası",
                                   "Komisyoncu Satış Faturası",
                                   "Perakende Fişi",
                                   "Gider Pusulası",
                                   "Makbuz",
                                   ""};
const QStringList kPaymentKinds = {"Nakit", "Kredi Kartı", "Havale", "EFT",   "Çek",
                                   "Senet", "Mail Order",  "Banka",  "Elden", ""};
const QStringList kPaymentStates = {"Ödendi", "Ödenmedi", "Beklemede", ""};
const QStringList kCurrencies = {"TL", "$", "€", "GDP", ""};
// TUTAR is left out on purpose of this list: fieldChanged writes it, and listing it would make
// that write start another recomputation.
const QStringList kAmountInputs = {"FIYATI", "KDV", "ISKONTO"};

} // namespace

// The static is built on the first call and lives until the program ends, so the reference that
// each screen keeps in m_kind stays valid. The two factories create a new dialog on each call, and
// the caller has to own it.
const GeneralEntryKind& expenseEntryKind() {
    static const GeneralEntryKind kind{
        .kind = EntryKind::Expense,
        .objectName = QStringLiteral("Tfrmborc"),
        .title = QStringLiteral("Genel Gider Masraf Girişi"),
        .itemCaption = QStringLiteral("Masraf No"),
        .nameCaption = QStringLiteral("Masraf Adı"),
        .savedMessage = QStringLiteral("Masraf Bilgileri Kayıt Edildi"),
        .listCaption = QStringLiteral("Genele Giderlerin Listesi"),
        .totalsCaption = QStringLiteral("Toplam Genel Gider Listesi"),
        .itemEditor = [](Tdm& dm, QWidget* parent) -> QDialog* { return new Tfrmgidergruptanim(dm, parent); },
        .itemEditorCaption = QStringLiteral("Masraf Hizmet Tanım"),
        .listScreen = [](Tdm& dm, QWidget* parent) -> QDialog* { return new TFrmgenelgider(dm, parent); }};
    return kind;
}

// Has to fill the same members as the expense kind, since the screen uses them without asking
// which kind it has. An empty itemEditor or listScreen would throw when its button or menu entry
// is used.
const GeneralEntryKind& incomeEntryKind() {
    static const GeneralEntryKind kind{
        .kind = EntryKind::Income,
        .objectName = QStringLiteral("Tfrmgenelodeme"),
        .title = QStringLiteral("Genel Gelirlerin Girişi"),
        .itemCaption = QStringLiteral("Gelir Adı"),
        .nameCaption = QStringLiteral("Gelir Adı"),
        .savedMessage = QStringLiteral("Bilgiler Kayıt Edildi"),
        .listCaption = QStringLiteral("Genel Gelirlerin Listesi"),
        .totalsCaption = QStringLiteral("Toplam Genel Gelir Listesi"),
        .itemEditor = [](Tdm& dm, QWidget* parent) -> QDialog* { return new Tfrmgelirgruptanim(dm, parent); },
        .itemEditorCaption = QStringLiteral("Gelir Grup Tanım"),
        .listScreen = [](Tdm& dm, QWidget* parent) -> QDialog* { return new Tfrmgenelgelir(dm, parent); }};
    return kind;
}

// The kind is kept by reference, so it must outlive the screen; the two functions above guarantee
// that for their own kinds. The where condition limits the dataset to one operation's general
// entries, and onNew has to write matching values.
GeneralEntryScreen::GeneralEntryScreen(Tdm& dm, const GeneralEntryKind& kind, QWidget* parent)
    : RecordScreen(dm.database(), dm.messages(),
                   {.table = QStringLiteral("BORC"),
                    .keyColumn = QStringLiteral("SIRA"),
                    .columns = kColumns,
                    .where = QStringLiteral("KARTID = 0 AND ISLEMTIPI = ?"),
                    .whereParams = {accounting::operationOf(kind.kind)},
                    .orderBy = QStringLiteral("SIRA"),
                    // Years of entries open at once: the rows are read a page at a time.
                    .pageSize = 200},
                   parent),
      m_dm(dm), m_kind(kind) {
    setObjectName(kind.objectName);
    setWindowTitle(kind.title);
    // Written to the shared Tdm once, when the screen is built and not when it is shown. A second
    // entry screen built later replaces the value.
    dm.OperationName = accounting::operationOf(kind.kind);
    setSavedMessage(kind.savedMessage);
    ui::Dataset& d = dataset();
    // Expense and income entries share one sequence, apart from the customer lines.
    d.setNumbering({.scope = {QStringLiteral("BORC"), QStringLiteral("SIRA"), QStringLiteral("KARTID"), 0}});
    d.setCaption(QStringLiteral("EVRAKNO"), QStringLiteral("Fatura No"));
    d.setCaption(QStringLiteral("GRUP"), QStringLiteral("Firma Adı"));
    d.setCaption(QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"));
    // Changes made by code arrive here as well as typed ones, which is why pickFirm needs a flag
    // to tell them apart.
    connect(&d, &ui::Dataset::fieldChanged, this, [this](const QString& c) { fieldChanged(c); });

    setCommands({{Command::First, "İlk Kayıt"},
                 {Command::Previous, "Önceki Kayıt"},
                 {Command::Next, "Sonraki Kayıt"},
                 {Command::Last, "Son Kayıt"},
                 {Command::New, "Yeni Kayıt"},
                 {Command::Save, "Kaydet"},
                 {Command::Delete, "Sil"},
                 {.caption = "Raporlar {Dökümler}",
                  .menu = {{QStringLiteral("Tahsilat Makbuzu"), [this] { printReceipt(); }},
                           {kind.listCaption, [this] { openList(1); }},
                           {kind.totalsCaption, [this] { openList(2); }}},
                  .name = "reports"},
                 {Command::Close, "Çıkış"}});

    // The picker's column 0 is the value of the ODEMETURU field and column 1 goes to the read-only
    // ODEMEAD beside it. Picking the row {"12", "Kira"} thus leaves 12 in ODEMETURU and "Kira" in
    // ODEMEAD.
    ui::PickerSource items{.captions = {QStringLiteral("Hizmet No"), QStringLiteral("Hizmet Adı")},
                           .load =
                               [this] {
                                   QList<db::Row> rows;
                                   const db::Outcome o = accounting::items(
                                       m_dm.database(), accounting::itemTableOf(m_kind.kind), &rows);
                                   // The error is shown here because the return type has no room
                                   // for it; the picker gets a list on either path.
                                   if (!o)
                                       messages().error(o.error);
                                   return rows;
                               },
                           .valueColumn = 0,
                           .picked =
                               [this](const db::Row& item) {
                                   dataset().setValue(QStringLiteral("ODEMEAD"), item.value(1));
                                   // Focus skips ODEMEAD, which has just been filled, and goes on
                                   // to the invoice number.
                                   if (QWidget* next = editor(QStringLiteral("EVRAKNO")))
                                       next->setFocus();
                               }};
    ui::PickerSource firms{.captions = {QStringLiteral("Firma Adı")},
                           .load =
                               [this] {
                                   // The store gives number and title; the loop below swaps them,
                                   // so {"17", "Title"} becomes {"Title", "17"}. Column 0 is then
                                   // the text for GRUP, and pickFirm finds the number in column 1.
                                   // Both places depend on this order.
                                   QList<db::Row> rows;
                                   const db::Outcome o = accounting::firms(m_dm.database(), &rows);
                                   if (!o)
                                       messages().error(o.error);
                                   // Shown by title; the number travels with the row.
                                   for (db::Row& r : rows)
                                       r = {r.value(1), r.value(0)};
                                   return rows;
                               },
                           .valueColumn = 0,
                           .picked = [this](const db::Row& firm) { pickFirm(firm); }};

    // The read-only fields are filled by code: SIRA by the numbering set above, ISLEMTIPI by
    // onNew, ODEMEAD by the item picker and TUTAR by fieldChanged.
    const QList<Field> fields = {
        {.column = "SIRA", .caption = "Sıra No", .editor = Editor::Number, .readOnly = true, .width = 80},
        {.column = "ISLEMTIPI", .caption = "İşlem Tipi", .readOnly = true, .besidePrevious = true},
        {.column = "ODEMETURU",
         .caption = kind.itemCaption,
         .editor = Editor::Picker,
         .width = 120,
         .picker = items},
        {.column = "ODEMEAD", .caption = "", .readOnly = true, .besidePrevious = true},
        {.column = "EVRAKNO", .caption = "Fatura No", .editor = Editor::Number, .width = 120},
        {.column = "HIZMETTUR", .caption = "Fatura Tipi", .editor = Editor::Choice, .values = kInvoiceKinds},
        {.column = "ISLEMTAR", .caption = "İşlem Tarihi", .editor = Editor::Date},
        {.column = "GRUP", .caption = "Firma Adı", .editor = Editor::Picker, .picker = firms},
        {.column = "ACIKLAMA", .caption = "Açıklama"},
        {.column = "ISLEMTUR", .caption = "Ödeme Şekli", .editor = Editor::Choice, .values = kPaymentKinds},
        {.column = "ODEME", .caption = "Ödeme Durumu", .editor = Editor::Choice, .values = kPaymentStates},
        {.column = "FIYATI", .caption = "Fiyatı", .editor = Editor::Money, .width = 120},
        {.column = "PARABIRIMI",
         .caption = "",
         .editor = Editor::Choice,
         .values = kCurrencies,
         .besidePrevious = true},
        {.column = "KDV", .caption = "Kdv", .editor = Editor::Number, .width = 60},
        {.column = "ISKONTO", .caption = "İndirim", .editor = Editor::Number, .width = 60},
        {.column = "TUTAR", .caption = "Tutar", .editor = Editor::Money, .readOnly = true, .width = 120}};

    auto* buttons = new QWidget;
    auto* column = new QVBoxLayout(buttons);
    m_itemButton = new QPushButton(kind.itemEditorCaption);
    m_itemButton->setObjectName(QStringLiteral("itemEditor"));
    m_firmButton = new QPushButton(QStringLiteral("Firma Kart Tanımı"));
    m_firmButton->setObjectName(QStringLiteral("firmCard"));
    column->addWidget(m_itemButton);
    column->addWidget(m_firmButton);
    column->addStretch();
    connect(m_itemButton, &QPushButton::clicked, this, [this] { openItemEditor(); });
    connect(m_firmButton, &QPushButton::clicked, this, [this] { openFirmCard(); });

    // The fields, in two columns, share the top row with the buttons, and the grid of entries lies
    // below them.
    ui::CardView* card = addCard(
        {.column = {{.row = {{.fields = fields, .columns = 2}, {.widget = buttons}}},
                    {.grid = {{.column = "ISLEMTAR", .caption = "İşlem Tarihi", .format = Format::Date},
                              {.column = "ODEMEAD", .caption = kind.nameCaption, .width = 180},
                              {.column = "EVRAKNO", .caption = "Fatura No", .format = Format::Number},
                              {.column = "GRUP", .caption = "Firma", .width = 160},
                              {.column = "ISLEMTUR", .caption = "Ödeme Şekli"},
                              {.column = "FIYATI", .caption = "Fiyatı", .format = Format::Money},
                              {.column = "KDV", .caption = "Kdv", .format = Format::Number},
                              {.column = "ISKONTO", .caption = "İndirim", .format = Format::Number},
                              {.column = "TUTAR", .caption = "Tutar", .format = Format::Money},
                              {.column = "PARABIRIMI", .caption = "Birimi"},
                              {.column = "ODEME", .caption = "İşlem Durumu"}},
                     .footers = {{.caption = "Tutar", .column = "TUTAR"}},
                     .name = "entries"}}});
    // The name has to match the one given to the grid in the card description just above.
    m_grid = card->grid(QStringLiteral("entries"));
    setNewRecordFocus(QStringLiteral("ODEMETURU"));
    // The default opener runs the account card modally on the stack. setFirmCardOpener can put
    // another action in its place, and the button's handler stays the same.
    m_openFirmCard = [this] {
        Tfrmcari firmCard(m_dm, this);
        firmCard.exec();
    };
    resize(1100, 720);
}

void GeneralEntryScreen::showEvent(QShowEvent* event) {
    // Qt sends a show event each time the window is shown again, for example after being hidden.
    // Without the flag every such event would reload the rows and move the focus away from where
    // the user was working.
    if (!m_opened) {
        m_opened = true;
        load();
        if (QWidget* item = editor(QStringLiteral("ODEMETURU")))
            item->setFocus();
    }
    RecordScreen::showEvent(event);
}

// Fills in the starting values of a new entry. Some can be changed on the form; the rest keep what
// is set here, as no field shows them.
void GeneralEntryScreen::onNew() {
    ui::Dataset& d = dataset();
    // The date is read once so that both columns get the same day even around midnight. VADETAR
    // has no field, so a later change to ISLEMTAR does not carry over to it.
    const QDate today = QDate::currentDate();
    d.setValue(QStringLiteral("ISLEMTAR"), today);
    d.setValue(QStringLiteral("VADETAR"), today);
    // KARTID 0 and the ISLEMTIPI set below are the two values the dataset's where condition asks
    // for. With any other value the saved entry would be missing from this screen the next time
    // its rows are read.
    d.setValue(QStringLiteral("KARTID"), 0);
    // ODEMETIPI is not on the form; the payment method the user can change is ISLEMTUR, set
    // further down.
    d.setValue(QStringLiteral("ODEMETIPI"), QStringLiteral("Nakit"));
    d.setValue(QStringLiteral("ODEME"), QStringLiteral("Ödendi"));
    d.setValue(QStringLiteral("ISLEMTIPI"), accounting::operationOf(m_kind.kind));
    // Cut to the column's length: a name of 45 characters keeps its first 40.
    d.setValue(QStringLiteral("KULLANICI"), m_dm.UserFullName.left(kUserLength));
    d.setValue(QStringLiteral("ISLEMTUR"), QStringLiteral("Nakit"));
    d.setValue(QStringLiteral("HIZMETTUR"), QStringLiteral("Fatura"));
    d.setValue(QStringLiteral("PARABIRIMI"), QStringLiteral("TL"));
    d.setValue(QStringLiteral("TUR"), QStringLiteral("Borç"));
}

// Keeps the derived columns in step with the edited ones. TUTAR follows from price, tax and
// discount together, so a change to any one of them recomputes it from all three current values,
// and CARINO holds only as long as the firm name came from the picker.
void GeneralEntryScreen::fieldChanged(const QString& column) {
    ui::Dataset& d = dataset();
    if (kAmountInputs.contains(column)) {
        d.setValue(QStringLiteral("TUTAR"),
                   accounting::GeneralEntryAmount(d.value(QStringLiteral("FIYATI")),
                                                  d.value(QStringLiteral("KDV")),
                                                  d.value(QStringLiteral("ISKONTO"))));
    } else if (column == QLatin1String("GRUP") && !m_picking) {
        // A typed firm name names no account: the entry counts for a firm by title only.
        d.setValue(QStringLiteral("CARINO"), QVariant());
    }
}

// Takes a {title, number} row as the firm picker's load arranges it. While m_picking is set,
// fieldChanged leaves CARINO alone, so the write to GRUP does not count as a typed name.
void GeneralEntryScreen::pickFirm(const db::Row& firm) {
    m_picking = true;
    ui::Dataset& d = dataset();
    // The entry keeps as much of a long title as it can hold: the number names the firm.
    d.setValue(QStringLiteral("GRUP"), firm.value(0).toString().left(kFirmNameLength));
    // The number is written even where the title was cut: a title of 75 characters leaves 60 in
    // GRUP, while CARINO still points to the right account.
    d.setValue(QStringLiteral("CARINO"), accounting::accountNumberText(firm.value(1)));
    // Cleared before the focus moves, so that a name typed from now on is again treated as typed
    // and drops the number.
    m_picking = false;
    if (QWidget* next = editor(QStringLiteral("ACIKLAMA")))
        next->setFocus();
}

void GeneralEntryScreen::openItemEditor() {
    // The dialog has this screen as its parent and the unique_ptr as its owner. Deleting it on
    // return also removes it from the parent's children, so it is not deleted twice and does not
    // pile up until the screen closes.
    std::unique_ptr<QDialog> editorScreen(m_kind.itemEditor(m_dm, this));
    editorScreen->exec();
}

void GeneralEntryScreen::openFirmCard() {
    // Calling an empty std::function throws, and setFirmCardOpener may have been given one.
    if (m_openFirmCard)
        m_openFirmCard();
}

// Prints the current entry from the database and not from the form: it saves, finds the row's key,
// reads the row back through receiptEntry and hands it to the report with the institution's title
// and logo.
void GeneralEntryScreen::printReceipt() {
    ui::Dataset& d = dataset();
    // The receipt prints what is stored: a pending entry is saved first.
    if (d.isEditing() && !d.post())
        return;
    // Without a current row, as in an empty list, there is no key to look up and nothing is
    // printed.
    if (d.currentRow() < 0)
        return;
    reports::ReportData entry;
    // The key is read after the save above, so it belongs to the stored row. A good outcome means
    // that the query ran; it does not tell whether a row was found.
    const db::Outcome o = accounting::receiptEntry(m_dm.database(), m_kind.kind, d.key(), &entry);
    if (!o) {
        messages().error(o.error);
        return;
    }
    // A key missing from this map gives an empty title or logo, not an error.
    const QVariantMap& institution = m_dm.IBKOOP();
    const accounting::PrintJob job =
        accounting::receiptReport(entry, institution.value(QStringLiteral("UNVANI")).toString(),
                                  institution.value(QStringLiteral("LOGO")).toByteArray());
    reports::preview(messages(), job.tpl, job.data, reports::ReportContext::fromInstitution(institution),
                     this);
}

void GeneralEntryScreen::openList(int reportMode) {
    // Set before the list screen is created, so that the screen can read the mode already in its
    // constructor. The menu passes 1 for the detailed list and 2 for the totals; the value stays
    // in the Tdm after the list closes.
    m_dm.ReportMode = reportMode;
    std::unique_ptr<QDialog> list(m_kind.listScreen(m_dm, this));
    list->exec();
}
