/*
 * Shows and edits firm accounts: one card per CARI row, with the firm's debt lines, its payments
 * and its balance on the same screen. The current firm drives the rest: its number BLRSKODU
 * selects the debt lines through CARINO and is bound into the payments query, and
 * RefreshAccountTotals recomputes the balance labels. That refresh runs when another firm becomes
 * current and after a firm or a debt line is saved or a debt line removed. The table is loaded
 * once, by openTable() or at the first show. The two reports read from the database and not from
 * the card.
 */
#include "accounting/Tfrmcari.h"

#include "accounting/AccountStore.h"
#include "accounting/AccountingReports.h"
#include "accounting/Tfrmcarisorgu.h"
#include "reports/ReportPreview.h"
#include "session/Settings.h"
#include "session/Tdm.h"
#include "ui/DetailGrid.h"
#include "ui/FormView.h"
#include "ui/WorkTable.h"

#include <QFormLayout>
#include <QLabel>
#include <QTabWidget>

using ui::Command;
using ui::Editor;
using ui::Field;
using ui::Format;
using ui::Section;

namespace {

// The choices for a debt line's ISLEMTURU. newDebtLine presets "Nakit", which has to remain one of
// them.
const QStringList kPaymentKinds = {"Nakit", "Dekont", "Eft", "Evrak", "Havale",
                                   "Slip",  "Banka",  "Çek", "Senet", "Kredi Kartı"};

// The columns the account dataset works with. The card's fields, picture included, all name one of
// these, so a new field needs its column added here too.
const QStringList kAccountColumns = {"BLRSKODU", "CARIKODU", "UNVANI", "ADI",           "SOYADI",
                                     "ADRESI",   "ILI",      "ILCESI", "VERGI_DAIRESI", "VERGI_NO",
                                     "TEL1",     "TEL2",     "FAX",    "KAYIT_TARIHI",  "RESIM"};

} // namespace

Tfrmcari::Tfrmcari(Tdm& dm, QWidget* parent)
    : RecordScreen(dm.database(), dm.messages(),
                   {.table = QStringLiteral("CARI"),
                    .keyColumn = QStringLiteral("BLRSKODU"),
                    .columns = kAccountColumns},
                   parent),
      m_dm(dm) {
    setObjectName(QStringLiteral("Tfrmcari"));
    setWindowTitle(QStringLiteral("Firma Kart Tanımı"));
    setSavedMessage({}); // a saved account shows no message
    ui::Dataset& d = dataset();
    // BLRSKODU is assigned by numbering within CARI and not typed, which is why the card shows it
    // read-only.
    d.setNumbering({.scope = {QStringLiteral("CARI"), QStringLiteral("BLRSKODU")}});
    d.setCaption(QStringLiteral("CARIKODU"), QStringLiteral("Firma Kodu"));
    d.setCaption(QStringLiteral("UNVANI"), QStringLiteral("Firma Adı"));

    // "Firma Arama" is declared but kept invisible, so findAccount() has no button in the bar. The
    // two reports share one menu button.
    setCommands({{Command::First, "İlk Kayıt"},
                 {Command::Previous, "Önceki Kayıt"},
                 {Command::Next, "Sonraki Kayıt"},
                 {Command::Last, "Son Kayıt"},
                 {.caption = "Firma Arama",
                  .run = [this] { findAccount(); },
                  .name = "findAccount",
                  .visible = false},
                 {Command::New, "Yeni Kayıt"},
                 {Command::Save, "Kaydet"},
                 {Command::Delete, "Sil"},
                 {.caption = "Raporlar",
                  .menu = {{"Firma Borç Ödenen Listesi", [this] { printBalanceList(); }},
                           {"Firma Cari Hesap Ekstresi", [this] { printStatement(); }}},
                  .name = "reports"},
                 {Command::Close, "Çıkış"}});

    // The firm's debt lines follow the current firm by its number (CARINO).
    m_debts = addDetail({.table = QStringLiteral("CARIKART"),
                         .keyColumn = QStringLiteral("BILKOD"),
                         .columns = {"BILKOD", "CARINO", "UNVANI", "ISLEMTAR", "OZELKOD", "EVRAKNO",
                                     "ISLEMTURU", "TUTAR", "TUTARTUR", "AD", "SOYAD"},
                         .orderBy = QStringLiteral("ISLEMTAR")},
                        QStringLiteral("CARINO"), QStringLiteral("BLRSKODU"));
    // Presets each new debt line from the current firm before the user edits it.
    m_debts->setOnNew([this] { newDebtLine(); });
    // The balance is queried from the database, so it is recomputed once a line is really saved or
    // removed, not while it is being typed.
    connect(m_debts, &ui::Dataset::posted, this, [this] { RefreshAccountTotals(); });
    connect(m_debts, &ui::Dataset::removed, this, [this] { RefreshAccountTotals(); });

    // Payments are BORC rows found through a query with one parameter, not a detail linked by
    // column like the debts. RefreshAccountTotals must therefore rebind that parameter each time
    // the firm changes.
    m_payments = new ui::Dataset(dm.database(), dm.messages(),
                                 {.table = QStringLiteral("BORC"),
                                  .keyColumn = QStringLiteral("SIRA"),
                                  .whereParams = {QString()},
                                  .select = accounting::paymentsSelect()},
                                 this);
    m_payments->followTables({QStringLiteral("BORC")});

    // The names come from a callback and not from a list read here. Column 0 of the chosen row is
    // the value stored in OZELKOD.
    ui::PickerSource services{.captions = {QStringLiteral("Ödeme Adı")},
                              .load =
                                  [this] {
                                      QList<db::Row> rows;
                                      const db::Outcome o = accounting::serviceNames(m_dm.database(), &rows);
                                      // After an error the picker still gets the rows read so far,
                                      // possibly none.
                                      if (!o)
                                          messages().error(o.error);
                                      return rows;
                                  },
                              .valueColumn = 0};
    // The first list gives the grid's columns, the second the fields for editing a line. UNVANI is
    // only in the first, because newDebtLine copies it from the firm and the user does not type
    // it.
    m_debtGrid = new ui::DetailGrid(
        *m_debts, dm.messages(),
        {{.column = "UNVANI", .caption = "Firma Adı", .width = 200},
         {.column = "ISLEMTAR", .caption = "İşlem Tarihi", .format = Format::Date},
         {.column = "OZELKOD", .caption = "Ödeme Adı", .width = 200},
         {.column = "EVRAKNO", .caption = "Fatura No"},
         {.column = "ISLEMTURU", .caption = "İşlem Türü"},
         {.column = "TUTAR", .caption = "Tutar", .format = Format::Money, .summary = ui::Summary::Sum}},
        {{.column = "ISLEMTAR", .caption = "İşlem Tarihi", .editor = Editor::Date},
         {.column = "OZELKOD", .caption = "Ödeme Adı", .editor = Editor::Picker, .picker = services},
         {.column = "EVRAKNO", .caption = "Fatura No"},
         {.column = "ISLEMTURU", .caption = "İşlem Türü", .editor = Editor::Choice, .values = kPaymentKinds},
         {.column = "TUTAR", .caption = "Tutar", .editor = Editor::Money}});
    m_debtGrid->controller()->setSavedMessage(QStringLiteral("Firma Borç Bilgileri Kayıt Edildi"));
    // The grid has a command bar of its own that acts on debt lines, apart from the one for firms.
    // Its "Çıkış" closes the whole window, not just the page.
    m_debtGrid->commandBar()->declare(
        {{Command::First, "İlk"},
         {Command::Previous, "Önce"},
         {Command::Next, "Sonra"},
         {Command::Last, "Son"},
         {Command::New, "Yeni"},
         {Command::Save, "Kaydet"},
         {Command::Delete, "Sil"},
         {.caption = "Çıkış", .run = [this] { close(); }, .name = "debtClose"}});

    // A plain grid without edit fields, unlike the debt grid. The amount is tied to PARABIRIMI as
    // its currency column, since payments carry a currency of their own.
    m_paymentGrid = new ui::DataGrid(
        *m_payments, {{.column = "GRUP", .caption = "Firma Adı", .width = 200},
                      {.column = "ISLEMTAR", .caption = "İşlem Tarihi", .format = Format::Date},
                      {.column = "ODEMEAD", .caption = "Ödeme Adı", .width = 200},
                      {.column = "EVRAKNO", .caption = "Fatura No"},
                      {.column = "ISLEMTUR", .caption = "İşlem Türü"},
                      {.column = "ISLEMTUR", .caption = "Ödeme Tipi"},
                      {.column = "TUTAR",
                       .caption = "Tutar",
                       .format = Format::Money,
                       .summary = ui::Summary::Sum,
                       .currencyColumn = "PARABIRIMI"}});

    auto* balance = new QWidget;
    auto* form = new QFormLayout(balance);
    m_debt = new QLabel;
    m_paid = new QLabel;
    m_remaining = new QLabel;
    // totalLabel() finds the labels by these object names, so renaming one here makes that lookup
    // return null.
    m_debt->setObjectName(QStringLiteral("debt"));
    m_paid->setObjectName(QStringLiteral("paid"));
    m_remaining->setObjectName(QStringLiteral("remaining"));
    form->addRow(QStringLiteral("Toplam Borç"), m_debt);
    form->addRow(QStringLiteral("Toplam Ödenen"), m_paid);
    form->addRow(QStringLiteral("Kalan"), m_remaining);

    const QList<Field> general = {
        {.column = "CARIKODU", .caption = "Firma Kodu", .width = 160},
        {.column = "BLRSKODU",
         .caption = "",
         .editor = Editor::Number,
         .readOnly = true,
         .width = 80,
         .besidePrevious = true},
        {.column = "UNVANI", .caption = "Firma Adı"},
        {.column = "ADI", .caption = "Adı"},
        {.column = "SOYADI", .caption = "Soyadı"},
        {.column = "ADRESI", .caption = "Adres", .editor = Editor::Memo, .lines = 3},
        {.column = "ILI", .caption = "İli"},
        {.column = "ILCESI", .caption = "İlçesi"},
        {.column = "VERGI_DAIRESI", .caption = "Vergi Dairesi"},
        {.column = "VERGI_NO", .caption = "Vergi No"},
        {.column = "TEL1", .caption = "Telefon - 1"},
        {.column = "TEL2", .caption = "Telefon 2"},
        {.column = "FAX", .caption = "Fax 1"},
        {.column = "KAYIT_TARIHI", .caption = "K. Tarih", .editor = Editor::Date}};
    // Placed after the grids and the balance panel are built, because the pages take them as
    // finished widgets.
    addCard(
        {.pages = {{.title = "Genel Bilgiler",
                    .row = {{.title = "Genel Bilgiler", .fields = general, .stretch = 3},
                            {.column =
                                 {{.title = "Resim Ekle",
                                   .fields = {{.column = "RESIM", .caption = "", .editor = Editor::Picture}}},
                                  {.title = "Bakiye Bilgileri", .widget = balance, .name = "balance"}},
                             .stretch = 2}}},
                   {.title = "Firma Borçları", .widget = m_debtGrid, .name = "debtPage"},
                   {.title = "Firma Ödemeleri", .widget = m_paymentGrid, .name = "paymentPage"}},
         .name = "pages"});

    // The default chooser opens the account search. It is held as a function so that
    // setAccountChooser can put another in its place.
    m_choose = [this] { return ChooseAccount(m_dm, this); };
    connect(&d, &ui::Dataset::currentChanged, this, [this] { RefreshAccountTotals(); });
    // Saving a new firm can leave the same row current, but the row now has a number, so the
    // totals have to be worked out again.
    connect(&d, &ui::Dataset::posted, this, [this] { RefreshAccountTotals(); });
    resize(980, 640);
}

// The flag is set before loading, so a failed load is not repeated by the next show event. Calling
// openTable() again loads again.
bool Tfrmcari::openTable() {
    m_opened = true;
    return load();
}

// Loads the table at the first show unless the caller has already done so; hiding and showing the
// window later does not reload it.
void Tfrmcari::showEvent(QShowEvent* event) {
    if (!m_opened)
        openTable();
    RecordScreen::showEvent(event);
}

// Returns the refusal message, or an empty string when the record may be saved. Values are trimmed
// first, so a code or title made of spaces counts as empty.
QString Tfrmcari::validate() {
    const ui::Dataset& d = dataset();
    if (d.value(QStringLiteral("CARIKODU")).toString().trimmed().isEmpty() ||
        d.value(QStringLiteral("UNVANI")).toString().trimmed().isEmpty())
        return QStringLiteral("Lütfen Cari Kodunu ve Ünvanı Alanını Boş Geçmeyiniz!");
    return {};
}

// Gives null for a name that no label has; the names in use are "debt", "paid" and "remaining".
QLabel* Tfrmcari::totalLabel(const QString& name) const {
    return findChild<QLabel*>(name);
}

// The firm's title and names are copied as they stand when the line is begun. Currency, payment
// kind and date are only starting values; of these the grid lets the user change the kind and the
// date, but not the currency.
void Tfrmcari::newDebtLine() {
    const ui::Dataset& firm = dataset();
    ui::Dataset& line = *m_debts;
    line.setValue(QStringLiteral("BILKOD"), firm.value(QStringLiteral("BLRSKODU")));
    // This is the link to the firm. It must be the same text form of the number that the totals
    // use, or the line would not be found under its firm.
    line.setValue(QStringLiteral("CARINO"),
                  accounting::accountNumberText(firm.value(QStringLiteral("BLRSKODU"))));
    line.setValue(QStringLiteral("UNVANI"), firm.value(QStringLiteral("UNVANI")));
    line.setValue(QStringLiteral("AD"), firm.value(QStringLiteral("ADI")));
    line.setValue(QStringLiteral("SOYAD"), firm.value(QStringLiteral("SOYADI")));
    line.setValue(QStringLiteral("TUTARTUR"), QStringLiteral("TL"));
    line.setValue(QStringLiteral("ISLEMTURU"), QStringLiteral("Nakit"));
    line.setValue(QStringLiteral("ISLEMTAR"), QDate::currentDate());
}

// Brings the payments list and the three balance labels into line with the current firm. It also
// has to work with no current row and with an unsaved firm; both lead to an empty number and no
// balance query.
void Tfrmcari::RefreshAccountTotals() {
    const ui::Dataset& d = dataset();
    // A new account has no number of its own yet: it owes and was paid nothing.
    const bool saved = d.state() != ui::Dataset::State::Insert && d.currentRow() >= 0;
    const QString number =
        saved ? accounting::accountNumberText(d.value(QStringLiteral("BLRSKODU"))) : QString();
    // Cleared before the query, so the sums of the firm shown before do not remain when the query
    // is skipped.
    m_totals = {};
    if (!number.isEmpty()) {
        const db::Outcome o =
            accounting::AccountBalance(m_dm.database(), d.value(QStringLiteral("BLRSKODU")),
                                       d.value(QStringLiteral("UNVANI")).toString(), &m_totals);
        if (!o)
            messages().error(o.error);
    }
    // Done even when the number is empty, so that the list does not go on showing the previous
    // firm's payments.
    m_payments->setFilter({}, {number});
    m_debt->setText(ui::formatMoney(m_totals.debt));
    m_paid->setText(ui::formatMoney(m_totals.paid));
    m_remaining->setText(ui::formatMoney(m_totals.remaining()));
}

void Tfrmcari::setAccountChooser(std::function<int()> choose) {
    m_choose = std::move(choose);
}

// The chooser returns the account's number; zero or less means nothing was chosen, and the current
// firm stays. The dataset is refreshed before locating, so an account added since the last load
// can be found too.
void Tfrmcari::findAccount() {
    const int number = m_choose();
    if (number > 0) {
        dataset().refresh();
        dataset().locate(double(number));
    }
}

// Works in two steps: a background job fills a work table with the balances, then the finished
// table is read for the report. The table is requested for this workstation's name.
void Tfrmcari::printBalanceList() {
    const ui::WorkTable list = accounting::balanceListTable(m_dm.database(), m_dm.settings().workstation());
    const ui::UnitJobEnd end =
        ui::rebuildInBackground(this, messages(), list, QStringLiteral("Firma bakiyeleri hesaplanıyor..."),
                                [](const ui::WorkTable& t, const db::StillWanted& stillWanted) {
                                    // The job uses the table handed to it, not the outer list,
                                    // because it runs in another thread and list is tied to the
                                    // window's connection. stillWanted is passed on so that a long
                                    // rebuild can stop when cancelled.
                                    return accounting::RebuildAccountBalanceList(t, stillWanted);
                                });
    // Without a complete rebuild nothing is read, as the table could hold only some of the firms.
    if (!end)
        return;
    reports::ReportData rows;
    const db::Outcome o = accounting::readBalanceList(list, &rows);
    if (!o) {
        messages().error(o.error);
        return;
    }
    const accounting::PrintJob job = accounting::balanceListReport(rows);
    reports::preview(messages(), job.tpl, job.data, reports::ReportContext::fromInstitution(m_dm.IBKOOP()),
                     this);
}

// Prints the current firm's statement, read directly on the window's connection. Only the firm's
// number is passed, so edits on the card that are not yet saved do not appear in it.
void Tfrmcari::printStatement() {
    const ui::Dataset& d = dataset();
    // A firm not yet saved, or an empty table, has no statement; the command then does nothing and
    // shows no message.
    if (d.state() == ui::Dataset::State::Insert || d.currentRow() < 0)
        return;
    accounting::Statement statement;
    const db::Outcome o =
        accounting::readStatement(m_dm.database(), d.value(QStringLiteral("BLRSKODU")), &statement);
    if (!o) {
        messages().error(o.error);
        return;
    }
    const accounting::PrintJob job = accounting::statementReport(statement);
    reports::preview(messages(), job.tpl, job.data, reports::ReportContext::fromInstitution(m_dm.IBKOOP()),
                     this);
}
