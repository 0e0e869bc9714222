/*
 * Shows and edits one customer at a time beside a searchable list, with treatment history and
 * product movements on further pages. Field and column lists describe the screen, and the same
 * lists supply both what is laid out and which columns the datasets read. The constructor prepares
 * the card's dataset, builds the pages and then the commands, connects the signals and loads last.
 * From then on the dataset's signals keep the header and the consent parts in step, while a page
 * switch filters the two history grids. The current customer's number is passed to other screens
 * through CustomerId of the Tdm.
 */
#include "customers/Tfrmkart.h"

#include "consent/ConsentGroup.h"
#include "customers/CustomerLookup.h"
#include "customers/CustomerRules.h"
#include "customers/CustomerStore.h"
#include "reports/CustomerReportStore.h"
#include "reports/CustomerReports.h"
#include "reports/ReportPreview.h"
#include "session/Tdm.h"
#include "ui/DebouncedSearch.h"
#include "ui/LengthNotice.h"
#include "ui/ListBesideCard.h"

#include <QAction>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>
#include <functional>

using ui::Command;
using ui::Editor;
using ui::Field;
using ui::Format;
using ui::GridColumn;
using ui::Section;
using ui::Summary;

namespace {

const QString kDuplicateName = QStringLiteral("Aynı ad ve soyad da kayıt bulunmaktadır");

// The card's fields, page by page.
QList<Field> generalFields(QSqlDatabase db) {
    // The lambda keeps its own copy of the database handle and reads only when it is called. That
    // matters because generalFields() runs twice per screen, once for the layout and once just to
    // collect column names, and neither call should cost a query.
    ui::PickerSource membership{
        .captions = {QStringLiteral("Üyelik Tipi")}, .load = [db] {
            QStringList types;
            QList<db::Row> rows;
            // A failed read leaves the drop-down empty; the typed value stays.
            if (const db::Outcome o = reports::CustomerReportStore(db).membershipTypes(types); !o) {
                qWarning("Üyelik tipleri okunamadı: %s", qPrintable(o.serverError));
                return rows;
            }
            // Each type becomes a row with a single cell, to match the single caption of the
            // picker.
            for (const QString& t : types)
                rows.append({t});
            return rows;
        }};
    // The caption of ADI names both parts because SOYADI is placed beside it. ADI, SOYADI and
    // CARIKODU are also read by name in validate(), updateHeader() or checkDuplicateName(), so a
    // renamed column has to be followed there.
    return {
        {.column = "CARIKODU", .caption = "Müşteri No", .editor = Editor::Number},
        {.column = "ADI", .caption = "Adı Soyadı", .upperCase = true},
        {.column = "SOYADI", .caption = "Soyadı", .upperCase = true, .besidePrevious = true},
        {.column = "TCKIMLIKNO", .caption = "TC Kimlik No"},
        {.column = "UNVANI", .caption = "Görüşen Kişi"},
        {.column = "BELGE4", .caption = "Mesleği"},
        {.column = "PARSEL", .caption = "Kart No"},
        {.column = "OZEL_KODU3", .caption = "Üyelik Tipi", .editor = Editor::Picker, .picker = membership},
        {.column = "DOGUMTARIHI", .caption = "Doğum Tarihi", .editor = Editor::Date},
        {.column = "KABULTARIHI", .caption = "Evlilik Tarihi", .editor = Editor::Date}};
}

// EVCEP is also the number that the "sms" command hands to its opener.
const QList<Field> kContactFields = {
    {.column = "EVTEL", .caption = "Ev Tel"},   {.column = "ISTEL", .caption = "İş Tel"},
    {.column = "EVCEP", .caption = "Cep Tel"},  {.column = "E_MAIL", .caption = "E-Mail"},
    {.column = "EVADRESI", .caption = "Adres"}, {.column = "EVILCE", .caption = "İlçe"},
    {.column = "EVIL", .caption = "İl"},
};

// The caption is empty because the group around the picture already carries the title;
// buildPages() gives the dataset a caption for this column separately.
const QList<Field> kPhotoFields = {{.column = "RESIM", .caption = "", .editor = Editor::Picture}};

// DEVIRTARIHI is the one field here that a new card starts with: onNew() presets it to today, and
// the user can still change it.
const QList<Field> kPersonalFields = {
    {.column = "DEVIRTARIHI", .caption = "Üye Baş. Tarihi", .editor = Editor::Date},
    {.column = "IPTALTARIHI", .caption = "Bitiş Tarihi", .editor = Editor::Date},
    {.column = "BOY", .caption = "Boy"},
    {.column = "KILO", .caption = "Kilo"},
    {.column = "MUSREF", .caption = "Müşt. Referansı"},
    {.column = "DIGER", .caption = "Diğer", .editor = Editor::Choice, .values = {"Evli", "Bekar"}},
    {.column = "ISUNVAN", .caption = "Cinsiyeti", .editor = Editor::Choice, .values = {"Erkek", "Kadın"}},
    {.column = "MEDENIHALI", .caption = "Medeni Hali", .editor = Editor::Choice, .values = {"Evli", "Bekar"}},
    {.column = "OZEL_KODU1", .caption = "İlgilendiği Hizmet", .editor = Editor::Memo},
};

const QList<Field> kNoteFields = {{.column = "OZELNOT", .caption = "Özel Notlar", .editor = Editor::Memo}};

const QList<Field> kSurvey1Fields = {
    {.column = "ANK1", .caption = "Sigara İçiyor Musunuz?", .editor = Editor::Check},
    {.column = "ANK2", .caption = "Açıklama", .width = 220},
    {.column = "ANK3", .caption = "Alkol Kullanıyor Musunuz?", .editor = Editor::Check},
    {.column = "ANK4", .caption = "Daha Önce Cilt Bakımı Yaptırdınız Mı?", .editor = Editor::Check},
    {.column = "ANK5", .caption = "Sürekli Kullandığınız Bir İlaç Var Mı?", .editor = Editor::Check},
};

// The column numbers have gaps: the first survey ends at ANK5, this one starts at ANK9 and passes
// over ANK10. A question's column therefore cannot be worked out from its position.
const QList<Field> kSurvey2Fields = {
    {.column = "ANK9", .caption = "Düzenli Su Tüketiyor Musunuz?", .editor = Editor::Check},
    {.column = "ANK11", .caption = "Doğum Yaptınız Mı?", .editor = Editor::Check},
    {.column = "ANK12", .caption = "Şu Anda Hamilelik Söz Konusu Mu?", .editor = Editor::Check},
    {.column = "ANK13", .caption = "Kronik Bir Rahatsızlığınız Var mı?", .editor = Editor::Check},
    {.column = "ANK14", .caption = "Not", .width = 360},
};

const QString kSurgeryPage = QStringLiteral("Daha Önce Herhangi Bir Ameliyat Geçirdiniz Mi?");
// The question itself is the title of the page, so the field is only captioned as the answer.
const QList<Field> kSurgeryFields = {{.column = "BELGE7", .caption = "Cevabı", .width = 160}};

// Columns the card writes without showing them (the defaults of a new card).
const QStringList kHiddenCardColumns = {"SIRA", "ISLEM", "YAPIALANI", "KOOPID"};

// The list dataset also reads SIRA, which is not shown here but is the key that moveTo() takes to
// open a card.
const QList<GridColumn> kListColumns = {
    {.column = "CARIKODU", .caption = "No", .format = Format::Text, .width = 60},
    {.column = "TCKIMLIKNO", .caption = "Tc Kimlik No", .width = 100},
    {.column = "ADI", .caption = "Adı", .width = 110},
    {.column = "SOYADI", .caption = "Soyadı", .width = 110},
};

// A line's paid amount is lira whatever its currency (the price is in the line's currency): the
// amounts add up in lira.
const QList<GridColumn> kHistoryColumns = {
    {.column = "ISLEMTAR", .caption = "İşlem Tarihi", .format = Format::Date},
    {.column = "ISLEMTIPI", .caption = "İşlem Tipi", .width = 130},
    {.column = "ODEMEAD", .caption = "Hizmet Adı", .width = 170},
    {.column = "PERSONEL", .caption = "Uygulayan Kişi", .width = 120},
    {.column = "DURUMU", .caption = "Seans"},
    {.column = "SURE", .caption = "Sure(dk)", .format = Format::Number},
    {.column = "PUAN", .caption = "Puan", .format = Format::Number},
    {.column = "TUTAR", .caption = "Tutar", .format = Format::Money, .summary = Summary::Sum},
    {.column = "PARABIRIMI", .caption = "Birimi"},
    {.column = "ODEME", .caption = "İşlem Durumu"},
    {.column = "FIYATI",
     .caption = "Fiyatı",
     .format = Format::Money,
     .currencyColumn = "PARABIRIMI",
     .hidden = true},
    {.column = "KDV", .caption = "Kdv %", .format = Format::Number, .hidden = true},
    {.column = "ISKONTO", .caption = "İnd %", .format = Format::Number, .hidden = true},
};

// FIYATI takes its currency from BIRIMI, which has no column of its own in this grid. The dataset
// must read it all the same, so the constructor names it as an extra column. The history grid
// needs no such extra, since its currency column PARABIRIMI is also displayed.
const QList<GridColumn> kMovementColumns = {
    {.column = "TARIHI", .caption = "Tarih", .format = Format::Date},
    {.column = "ISLEMTIPI", .caption = "Tipi"},
    {.column = "BARKODU", .caption = "Barkodu"},
    {.column = "URUNKODU", .caption = "Kodu"},
    {.column = "URUNAD", .caption = "Ürün Adı", .width = 170},
    {.column = "MARKA", .caption = "Marka"},
    {.column = "MODEL", .caption = "Model"},
    {.column = "ODEMESEKLI", .caption = "Ödeme Şekli"},
    {.column = "TAKSIT", .caption = "Taksit"},
    {.column = "MIKTAR", .caption = "Miktarı", .format = Format::Number, .summary = Summary::Sum},
    {.column = "FIYATI", .caption = "Fiyatı", .format = Format::Money, .currencyColumn = "BIRIMI"},
    {.column = "KDV", .caption = "Kdv", .format = Format::Number},
    {.column = "ISKONTO", .caption = "İskonto", .format = Format::Number},
    // The amount of a product line is lira (LineAmount converts another currency at its rate).
    {.column = "TUTAR", .caption = "Tutarı", .format = Format::Money, .summary = Summary::Sum},
};

// The "Raporlar {Dökümler}" entries that open the customer reports, with their report modes.
const QList<std::pair<QString, int>> kListReports = {
    {QStringLiteral("Müşteri Kart Listesi"), 1},
    {QStringLiteral("Müşteri Fihrist Listesi"), 3},
    {QStringLiteral("Müşteri Boy Kilo Listesi"), 4},
    {QStringLiteral("Müşteri Cep Telefonu Listesi"), 5},
    {QStringLiteral("Müşteri Cinsiyetine Göre Listesi"), 6},
    {QStringLiteral("Müşteri Doğum Tarihine Göre Listesi"), 7},
    {QStringLiteral("Müşteri Adres Listesi"), 8},
    {QStringLiteral("Müşteri Evlilik Tarihi Listesi"), 9},
    {QStringLiteral("Müşteri Ev Telefon  Listesi"), 10},
    {QStringLiteral("Müşteri E-Mail Adres Listesi"), 11},
    {QStringLiteral("Müşteri Mesleklerine Göre Liste"), 12},
};

// The list panel beside the card: the header over the card's pages, groups and sub-pages, with
// the two history grids.
Section cardLayout(QSqlDatabase db, QWidget* list, QWidget* header, QWidget* history, QWidget* movements,
                   QWidget* consent, QWidget* healthNotice) {
    // In a Section, row sets its parts side by side, column stacks them and pages makes tabs of
    // them. The names "pages" and "subPages" are what buildPages() uses to find the tab widgets
    // again, so they have to stay equal in both places. The health notice has stretch 0 and leaves
    // the spare height to the picture below it.
    const Section pages = {
        .pages = {{.title = "Genel Özellikler",
                   .column = {{.row = {{.title = "Genel Bilgiler", .fields = generalFields(db), .stretch = 3},
                                       {.title = "İletişim Bilgileri",
                                        .fields = kContactFields,
                                        .stretch = 3},
                                       {.column = {{.widget = healthNotice, .stretch = 0},
                                                   {.title = "Resim", .fields = kPhotoFields}}}}},
                              {.pages = {{.title = "Kişisel Bilgiler",
                                          .fields = kPersonalFields,
                                          .columns = 2},
                                         {.title = "Özel Notlar", .fields = kNoteFields},
                                         {.title = "Müşteri Anketi 1", .fields = kSurvey1Fields},
                                         {.title = "Müşteri Anketi 2", .fields = kSurvey2Fields},
                                         {.title = kSurgeryPage, .fields = kSurgeryFields},
                                         {.title = "İzinler", .widget = consent}},
                               .stretch = 1,
                               .name = "subPages"}}},
                  {.title = "Müşteri İşlem Hareketleri", .widget = history},
                  {.title = "Müşteri Ürün Hareketleri", .widget = movements}},
        .name = "pages"};
    // The list is the left part and keeps at least 400 pixels; the right part, with stretch 1,
    // takes the extra width. There the header stands above the tabs and so stays visible on each
    // page.
    return {.row = {{.widget = list, .minimumWidth = 400},
                    {.column = {{.widget = header, .stretch = 0}, pages}, .stretch = 1}},
            .split = true};
}

// Collects what the card's dataset has to read: the 4 hidden columns and the 39 of the field
// lists, 43 in all. A field added to one of these lists is read without further work, but a new
// list must be named both here and in cardLayout(), or its fields would be shown without their
// column being read.
QStringList cardColumns(QSqlDatabase db) {
    QStringList columns = kHiddenCardColumns;
    for (const QList<Field>& group : {generalFields(db), kContactFields, kPhotoFields, kPersonalFields,
                                      kNoteFields, kSurvey1Fields, kSurvey2Fields, kSurgeryFields})
        for (const Field& f : group)
            columns.append(f.column);
    return columns;
}

// SIRA comes first, then the grid's columns in their order, then the extras. For the product
// movements that makes 1 + 14 + 1 = 16 columns, with BIRIMI last.
QStringList datasetColumns(const QList<GridColumn>& grid, const QStringList& more = {}) {
    QStringList columns{QStringLiteral("SIRA")};
    for (const GridColumn& c : grid)
        columns.append(c.column);
    return columns + more;
}

} // namespace

// Both history datasets are created here without a condition; pageChanged() gives them one once a
// customer is known. In the body the order counts: the list dataset must exist before buildPages()
// makes a grid on it, and buildPages() must run before buildCommands(), which takes the export
// actions from that grid.
Tfrmkart::Tfrmkart(Tdm& dm, QWidget* parent)
    : RecordScreen(dm.database(), dm.messages(), customers::cardSpec(cardColumns(dm.database())), parent),
      m_dm(dm),
      m_history(new ui::Dataset(dm.database(), dm.messages(),
                                customers::treatmentHistorySpec(datasetColumns(kHistoryColumns)), this)),
      m_movements(new ui::Dataset(
          dm.database(), dm.messages(),
          customers::productMovementsSpec(datasetColumns(kMovementColumns, {"BIRIMI"})), this)),
      m_previewer(reports::previewThrough(dm.messages())) {
    setObjectName(QStringLiteral("Tfrmkart"));
    setWindowTitle(QStringLiteral("Müşteri Kayıt Ekranı"));
    setSavedMessage(QStringLiteral("Müşteri Bilgileri Kayıt Edildi"));
    setNewRecordFocus(QStringLiteral("ADI"));

    ui::Dataset& card = dataset();
    // "Müşteri No" shows the number the card will most likely get; the save claims the real one
    // and writes it, and a "Müşteri No" still equal to the shown number, in the INSERT itself.
    card.setNumbering(
        {.scope = {QStringLiteral("KART"), QStringLiteral("SIRA")}, .mirrors = {QStringLiteral("CARIKODU")}});
    // The hook receives the unit of work of the delete itself, so the card and its charges are
    // removed together or not at all.
    card.setDeleteExtra([](db::Work& w, const QVariant& key) { customers::deleteCharges(w, key); });

    // The list for choosing beside the one-row card; a customer outside the searched rows is
    // shown with every customer listed again.
    ui::ListBesideCard* chooser = useListBesideCard(customers::cardListSpec());
    // Fetched after useListBesideCard(), the call that sets up the list from the given spec.
    m_list = listDataset();
    // Returning false says that there is no wider list to offer, as with an empty search box the
    // list already holds every customer. Otherwise the search is cleared and flushed, so that the
    // unfiltered list is in place before true is returned and not only after the typing delay.
    chooser->setOutsideList([this] {
        if (m_search->text().isEmpty())
            return false;
        m_search->clear();
        m_searchDelay->flush();
        return true;
    });

    buildPages();
    buildCommands();

    // A negative total blanks the label. The L in %L1 groups the digits by the default locale, so
    // 1234 reads "Toplam : 1.234" under a Turkish one.
    connect(chooser, &ui::ListBesideCard::totalChanged, this, [this](qint64 n) {
        m_total->setText(n < 0 ? QString() : QStringLiteral("Toplam : %L1").arg(n));
    });
    connect(&card, &ui::Dataset::currentChanged, this, &Tfrmkart::updateHeader);
    connect(&card, &ui::Dataset::currentChanged, this, &Tfrmkart::showConsent);
    // The state is watched as well as the row: saving a new card turns its customer from 0 into a
    // stored number, which showConsent() has to pick up.
    connect(&card, &ui::Dataset::stateChanged, this, &Tfrmkart::showConsent);
    connect(&card, &ui::Dataset::fieldChanged, this, [this](const QString& column) {
        if (column == QLatin1String("ADI") || column == QLatin1String("SOYADI"))
            updateHeader();
    });

    // Comes after the connections, so that the header and the consent parts hear of the first
    // card. It is also called from this constructor and not from the base class's, where a virtual
    // call would not yet reach the overrides of this class.
    load(); // an empty table starts a new card
    resize(1270, 720);
}

Tfrmkart::~Tfrmkart() = default;

// Creates the widgets first and hands them to cardLayout(), which only arranges them. What depends
// on the finished card follows addCard(): finding the tab widgets by name and reaching the editors
// of single fields.
void Tfrmkart::buildPages() {
    // The customer list and its two search fields.
    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto* searches = new QFormLayout;
    m_cardNumber = new QLineEdit(left);
    m_cardNumber->setObjectName(QStringLiteral("cardNumberSearch"));
    ui::LengthNotice::limit(m_cardNumber, 15, QStringLiteral("Kart No Arama")); // KART.PARSEL
    // Lets eventFilter() start the card number search on Enter and on leaving the box.
    m_cardNumber->installEventFilter(this);
    m_search = new QLineEdit(left);
    m_search->setObjectName(QStringLiteral("search"));
    ui::LengthNotice::limit(m_search, 60, QStringLiteral("Tc Ad Soyad Arama"));
    m_search->setClearButtonEnabled(true);
    // Typing does not query at each key: the text reaches searchCustomers() after a delay, or at
    // once when flush() is called.
    m_searchDelay = new ui::DebouncedSearch(m_search, [this](const QString& text) { searchCustomers(text); });
    searches->addRow(QStringLiteral("Kart No Arama"), m_cardNumber);
    searches->addRow(QStringLiteral("Tc Ad Soyad Arama"), m_search);
    leftLayout->addLayout(searches);
    m_listGrid = new ui::DataGrid(*m_list, kListColumns, left);
    leftLayout->addWidget(m_listGrid, 1);
    m_total = new QLabel(left);
    m_total->setObjectName(QStringLiteral("total"));
    m_total->setAlignment(Qt::AlignCenter);
    leftLayout->addWidget(m_total);

    // The header over the card.
    m_header = new QLabel(this);
    m_header->setObjectName(QStringLiteral("header"));
    QFont headerFont = m_header->font();
    headerFont.setPointSizeF(headerFont.pointSizeF() * 1.5);
    headerFont.setBold(true);
    m_header->setFont(headerFont);
    // Measured after setFont(), so it is the enlarged font that counts: a line height of 24 gives
    // a label of 32 pixels. Being fixed, it keeps the pages below from moving when the name is
    // empty.
    m_header->setFixedHeight(m_header->fontMetrics().height() + 8);
    m_historyGrid = new ui::DataGrid(*m_history, kHistoryColumns);
    m_movementsGrid = new ui::DataGrid(*m_movements, kMovementColumns);
    // The customer's consent to messages and to health data, and the notice while none is recorded.
    m_consent = new consent::ConsentGroup(m_dm, this);
    m_healthNotice = new consent::HealthConsentNotice(m_dm, this);
    // The number passed on is the same as before; the point is that the notice looks again after a
    // consent was changed. showConsent() would not do this, as it returns early for an unchanged
    // customer.
    connect(m_consent, &consent::ConsentGroup::changed, m_healthNotice,
            [this] { m_healthNotice->setCustomer(m_consent->customer()); });
    // The card and the list are separate datasets with their own copy of the row, and both show
    // the name and the identity number, so both are read again.
    connect(m_consent, &consent::ConsentGroup::anonymised, this, [this] {
        dataset().refresh();
        m_list->refresh();
    });
    ui::CardView* view = addCard(cardLayout(m_dm.database(), left, m_header, m_historyGrid, m_movementsGrid,
                                            m_consent, m_healthNotice));
    m_pages = view->pages(QStringLiteral("pages"));
    m_subPages = view->pages(QStringLiteral("subPages"));
    // Connected only once the tabs are in place, because a QTabWidget also emits currentChanged
    // when its first page is added.
    connect(m_pages, &QTabWidget::currentChanged, this, &Tfrmkart::pageChanged);

    dataset().setCaption(QStringLiteral("RESIM"), QStringLiteral("Resim"));
    // The filter goes on the finished editors, for the duplicate check when either name field is
    // left.
    for (const char* name : {"ADI", "SOYADI"})
        editor(QLatin1String(name))->installEventFilter(this);
    editor(QStringLiteral("RESIM"))->setFixedSize(150, 180);
}

void Tfrmkart::buildCommands() {
    // The kit's long record captions, with the card's own keys and captions for "Yeni" (F10) and
    // "Kaydını Sil", "Kayıt Arama" (F4) before "Yeni", and before "Kapat" the commands the
    // application adds (hidden until it does) and "Raporlar {Dökümler}".
    ui::Commands bar = ui::longRecordCommands();
    for (ui::BarItem& item : bar) {
        if (item.command == Command::New)
            item.key = Qt::Key_F10;
        else if (item.command == Command::Delete)
            item.caption = QStringLiteral("Kaydını Sil");
    }
    // Gives the current position of a command, looked up anew each time because every insert moves
    // the ones behind it. For a command that is not on the bar it gives the size of the list, so
    // the insert would append.
    const auto at = [&bar](Command command) {
        return int(std::find_if(bar.begin(), bar.end(),
                                [command](const ui::BarItem& i) { return i.command == command; }) -
                   bar.begin());
    };
    bar.insert(at(Command::New), {.caption = QStringLiteral("Kayıt Arama"),
                                  .key = Qt::Key_F4,
                                  .run = [this] { lookupCustomer(); },
                                  .name = QStringLiteral("lookup")});
    QList<ui::MenuItem> reports = {
        {QStringLiteral("Müşteri Kart Detay Listesi"), [this] { printDetailCard(); }}};
    // The mode is copied into the lambda, which runs long after this loop has ended. It is written
    // as mode = mode because a structured binding cannot be captured by its plain name before
    // C++20.
    for (const auto& [caption, mode] : kListReports)
        reports.append({caption, [this, mode = mode] { openCustomerReports(mode); }});
    const ui::Commands beforeClose = {{.caption = QStringLiteral("Müşteriye Sms Gönder"),
                                       .run =
                                           [this] {
                                               if (m_smsOpener)
                                                   m_smsOpener(
                                                       dataset().value(QStringLiteral("EVCEP")).toString());
                                           },
                                       .name = QStringLiteral("sms"),
                                       .visible = false},
                                      {.caption = QStringLiteral("Uygulama İşlemleri"),
                                       .opensMenu = true,
                                       .name = QStringLiteral("customerCommands"),
                                       .visible = false},
                                      {.caption = QStringLiteral("Raporlar {Dökümler}"),
                                       .menu = reports,
                                       .name = QStringLiteral("reports")}};
    // Each item is put directly in front of "Kapat", behind those inserted before it, so the bar
    // keeps the order of the list: sms, customerCommands, reports, then "Kapat".
    for (const ui::BarItem& item : beforeClose)
        bar.insert(at(Command::Close), item);
    setCommands(bar);
    // These lookups need the bar that setCommands() has just been given, and the names have to
    // match those of the items above.
    m_lookup = commandBar()->command(QStringLiteral("lookup"));
    m_sms = commandBar()->command(QStringLiteral("sms"));
    m_customerCommands = commandBar()->menu(QStringLiteral("customerCommands"));
    m_customerCommandsOnBar = commandBar()->command(QStringLiteral("customerCommands"));
    m_reportsMenu = commandBar()->menu(QStringLiteral("reports"));
    // The customer list to a spreadsheet, as the list's own context menu offers it.
    m_reportsMenu->addSeparator();
    // The actions still belong to the grid, as addActions() takes no ownership; the menu only
    // shows them a second time.
    m_reportsMenu->addActions(m_listGrid->exportActions());
}

// The command follows the opener: an empty one hides it again. The member is tested after the move
// because the parameter no longer holds the function.
void Tfrmkart::setSmsOpener(SmsOpener opener) {
    m_smsOpener = std::move(opener);
    m_sms->setVisible(bool(m_smsOpener));
}

void Tfrmkart::showConsent() {
    // A card not saved yet has no consent records (0 disables the group).
    const ui::Dataset& card = dataset();
    // The key of a new card is only a forecast. If the next number were 512, the card would
    // already show 512 while nothing is stored under it, so 0 is used until the save. A null key
    // converts to 0 as well.
    const int customer = card.state() == ui::Dataset::State::Insert ? 0 : int(card.key().toDouble());
    // Several signals lead here for one change of card; this keeps the consent parts from being
    // set again for the same customer.
    if (customer == m_consent->customer())
        return;
    m_consent->setCustomer(customer);
    m_healthNotice->setCustomer(customer);
}

// The caption is also the key under which the opener is found again, so it has to be unique. The
// menu entry goes through runCustomerCommand() and not straight to the opener, which gives every
// command the same save and customer checks. The first command added makes the menu visible on the
// bar.
void Tfrmkart::addCustomerCommand(const QString& caption, CustomerOpener opener) {
    m_customerOpeners.insert(caption, std::move(opener));
    connect(m_customerCommands->addAction(caption), &QAction::triggered, this,
            [this, caption] { runCustomerCommand(caption); });
    m_customerCommandsOnBar->setVisible(true);
}

// Returns false without running the opener when the caption is unknown, when the card could not be
// saved, or when there is no customer. True only says that the opener was run, not what it
// achieved.
bool Tfrmkart::runCustomerCommand(const QString& caption) {
    const auto opener = m_customerOpeners.constFind(caption);
    if (opener == m_customerOpeners.constEnd())
        return false;
    // The screen works on a stored customer: a new or changed card is saved first.
    if (dataset().isEditing() && !save())
        return false;
    // Read after the save, since a new card gets its real number only there.
    const QString id = customers::customerIdText(dataset().key());
    if (id.isEmpty()) {
        messages().warning(QStringLiteral("Önce bir müşteri seçiniz veya kaydediniz."));
        return false;
    }
    // The opener takes no arguments and learns the customer from here, so this has to be set
    // before the call.
    m_dm.CustomerId = id;
    (*opener)();
    // The command may have added charges or sales for this customer, so both grids are read again.
    m_history->refresh();
    m_movements->refresh();
    return true;
}

// The "placed" property is unset before the first show and so reads as false. Later shows leave
// the window where the user has moved it, but the search box gets the focus each time.
void Tfrmkart::showEvent(QShowEvent* event) {
    const bool first = !property("placed").toBool();
    RecordScreen::showEvent(event);
    if (first) {
        // The card opens at the bottom-right corner of the screen.
        setProperty("placed", true);
        if (const QScreen* s = screen()) {
            // QRect::right() and bottom() name the last pixel inside the area, hence the + 1. On
            // an area of 1920 x 1040 at the origin, a frame of 1286 x 759 goes to 1919 - 1286 + 1
            // = 634 and 1039 - 759 + 1 = 281.
            const QRect area = s->availableGeometry();
            move(area.right() - frameGeometry().width() + 1, area.bottom() - frameGeometry().height() + 1);
        }
    }
    m_search->setFocus(Qt::OtherFocusReason);
}

// The values come from the dataset and not from the editors. CARIKODU is passed on as a variant,
// so that a null number is not turned into a text or a 0 on the way.
QString Tfrmkart::validate() {
    const ui::Dataset& card = dataset();
    return customers::missingCardFields(card.value(QStringLiteral("CARIKODU")),
                                        card.value(QStringLiteral("ADI")).toString(),
                                        card.value(QStringLiteral("SOYADI")).toString());
}

// Writes the defaults of a new card. ISLEM, YAPIALANI and KOOPID have no editor, so this is the
// only place in this class that gives them a value. An empty institution code is stored as null,
// not as an empty text.
void Tfrmkart::onNew() {
    ui::Dataset& card = dataset();
    card.setValue(QStringLiteral("ISLEM"), QStringLiteral("NORMAL"));
    card.setValue(QStringLiteral("YAPIALANI"), QStringLiteral("100"));
    card.setValue(QStringLiteral("KOOPID"),
                  m_dm.InstitutionCode.isEmpty() ? QVariant() : QVariant(m_dm.InstitutionCode));
    card.setValue(QStringLiteral("DEVIRTARIHI"), QDate::currentDate());
}

// An empty text yields an empty condition, which brings back the whole list; the outside-list
// handler in the constructor relies on this.
void Tfrmkart::searchCustomers(const QString& text) {
    const customers::Condition c = customers::customerSearch(text);
    m_list->setFilter(c.where, c.params);
}

// Runs on Enter and again when the box is left. As the box is cleared at the end, leaving it after
// an Enter finds an empty text and does no second search. A number that no card has gives no
// message; the box is just emptied.
void Tfrmkart::findCardNumber() {
    const QString text = m_cardNumber->text().trimmed();
    if (text.isEmpty())
        return;
    QVariant sira;
    const db::Outcome o = customers::CustomerStore(m_dm.database()).findByCardNumber(text, &sira);
    if (!o)
        messages().error(o.error);
    else if (!sira.isNull())
        listBesideCard()->moveTo(sira);
    m_cardNumber->clear();
}

// The lookup's answer goes into CustomerId in any case, but only a number above 0 moves the card.
void Tfrmkart::lookupCustomer() {
    const int chosen = ChooseCustomer(m_dm, this);
    m_dm.CustomerId = QString::number(chosen);
    if (chosen > 0)
        listBesideCard()->moveTo(chosen);
}

// Only a new card is checked, because a stored one would find itself. Both names must be filled
// in: leaving ADI while SOYADI is still empty asks nothing, and the check comes when SOYADI is
// left. It only warns and does not prevent saving.
void Tfrmkart::checkDuplicateName() {
    const ui::Dataset& card = dataset();
    if (card.state() != ui::Dataset::State::Insert)
        return;
    const QString name = card.value(QStringLiteral("ADI")).toString();
    const QString surname = card.value(QStringLiteral("SOYADI")).toString();
    if (name.isEmpty() || surname.isEmpty())
        return;
    bool exists = false;
    const db::Outcome o = customers::CustomerStore(m_dm.database()).nameExists(name, surname, &exists);
    if (!o)
        messages().error(o.error);
    else if (exists)
        messages().warning(kDuplicateName);
}

void Tfrmkart::pageChanged() {
    // The history pages show the customer of the moment the page was switched to.
    // A new card's key is only the number it will most likely get until it is saved.
    const QVariant key = dataset().state() == ui::Dataset::State::Insert ? QVariant() : dataset().key();
    // Set before the check below, so that a new card also replaces the number of the customer
    // shown earlier.
    m_dm.CustomerId = customers::customerIdText(key);
    if (m_dm.CustomerId.isEmpty())
        return;
    // With a customer at hand both grids are filtered, whichever page was opened, so the two
    // always receive the same key.
    const customers::Condition history = customers::treatmentHistoryOf(key);
    m_history->setFilter(history.where, history.params);
    const customers::Condition movements = customers::productMovementsOf(key);
    m_movements->setFilter(movements.where, movements.params);
}

void Tfrmkart::updateHeader() {
    const ui::Dataset& card = dataset();
    m_header->setText(customers::customerHeader(card.value(QStringLiteral("ADI")).toString(),
                                                card.value(QStringLiteral("SOYADI")).toString()));
}

// Only the key goes to the report store, which reads the columns named by the template from the
// database. The print therefore shows the stored card and not changes still being typed.
void Tfrmkart::printDetailCard() {
    const QVariant key = dataset().key();
    if (key.isNull())
        return;
    const reports::ReportTemplate tpl = reports::customerDetailCard();
    reports::ReportData data;
    const db::Outcome o =
        reports::CustomerReportStore(m_dm.database()).readCustomer(tpl.dataColumns(), key.toDouble(), data);
    if (!o) {
        messages().error(o.error);
        return;
    }
    m_previewer(tpl, data, reports::ReportContext::fromInstitution(m_dm.IBKOOP()), this);
}

void Tfrmkart::openCustomerReports(int reportMode) {
    // The report screen is given no mode of its own, so the mode is put into the shared Tdm before
    // the screen is constructed. exec() then blocks until it is closed.
    m_dm.ReportMode = reportMode;
    Tfrmraporfihrist screen(m_dm, this);
    screen.exec();
}

// Leaving a field is only observed: the event still goes on to the base class, as the editor needs
// it too. Enter in the card number box is the exception. Returning true stops it there, since it
// would otherwise travel on to the parent widgets.
bool Tfrmkart::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_cardNumber) {
        if (event->type() == QEvent::FocusOut) {
            findCardNumber();
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                findCardNumber();
                return true;
            }
        }
    } else if (event->type() == QEvent::FocusOut &&
               (watched == editor(QStringLiteral("ADI")) || watched == editor(QStringLiteral("SOYADI")))) {
        // Leaving the field for another window (the warning itself, a menu) is not leaving it.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            checkDuplicateName();
    }
    return RecordScreen::eventFilter(watched, event);
}
