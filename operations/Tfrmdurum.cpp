/*
 * Sets up the operation search as a filter screen and prints its five layouts. searchSpec
 * describes the boxes, their SQL conditions, the orders, the grid and the commands, and the base
 * class works from that description. Filtrele and Hepsi change what the grid lists, while
 * printLayout runs its own query from the current condition and order, so a print does not depend
 * on the pages the grid has loaded. The field names are the link between boxes, conditions,
 * defaults and chooseCustomer, and must agree in all of them.
 */
#include "operations/Tfrmdurum.h"

#include "customers/CustomerLookup.h"
#include "operations/FilterBoxes.h"
#include "operations/OperationStore.h"
#include "session/Tdm.h"
#include "ui/Job.h"

using ui::Editor;
using namespace operations;

namespace {
// Serves as the grid's starting order, the first entry of the order choice and the order Hepsi
// returns to. Hepsi compares it as text, so the places must share this one constant.
const QString kAll = QStringLiteral("b.UYENO, b.ISLEMTAR, b.SIRA");

// The position of an entry matters: printLayout casts the chosen index to LineOrder, so this list
// must keep the sequence of that enum. orderCaptions has to supply at least five texts.
QList<ui::FilterOrder> orders() {
    const QStringList captions = orderCaptions();
    // The line's number last: it decides between lines the order leaves level, so that pages by
    // key give every line one place.
    return {{captions.at(0), kAll},
            {captions.at(1), QStringLiteral("k.ADI, b.SIRA")},
            {captions.at(2), QStringLiteral("k.SOYADI, b.SIRA")},
            {captions.at(3), QStringLiteral("b.ISLEMTAR, b.UYENO, b.SIRA")},
            {captions.at(4), QStringLiteral("b.SIRA")}};
}

// Leaves exactly one empty entry, at the front, so that a choice can be set back to no condition.
// The values TL, empty, $ become empty, TL, $.
QStringList withEmpty(QStringList values) {
    values.removeAll(QString());
    values.prepend(QString());
    return values;
}

// Called while the base class of self is still to be constructed. The commands may therefore store
// the pointer, but nothing here may call through it.
ui::FilterSpec searchSpec(Tdm& dm, Tfrmdurum* self) {
    QSqlDatabase db = dm.database();
    Messages* messages = &dm.messages();
    // Makes a picker's loader from one of the store's read functions. The query runs when the
    // loader is called, not while the screen is described. A failure is shown as a message and the
    // loader still returns a list, empty or partial.
    const auto rowsOf = [db, messages](db::Outcome (*read)(QSqlDatabase, QList<db::Row>&)) {
        return [db, messages, read] {
            QList<db::Row> rows;
            if (const db::Outcome o = read(db, rows); !o)
                messages->error(o.error);
            return rows;
        };
    };
    ui::FilterSpec s;
    s.title = QStringLiteral("İşlem Arama Ekranı");
    s.objectName = QStringLiteral("Tfrmdurum");
    s.formColumns = 2;
    // A column name here is the key of its box and need not exist in the database: TARIH1, TARIH2,
    // FIYAT1 and FIYAT2 are the ends of ranges on ISLEMTAR and TUTAR. The second box of a range
    // has no caption and stands beside the first.
    s.fields = {
        {.column = "TARIH1", .caption = "İşlem Tarihi", .editor = Editor::Date},
        {.column = "TARIH2", .caption = "", .editor = Editor::Date, .besidePrevious = true},
        {.column = "UYENO", .caption = "Müşteri No", .maxLength = 40},
        {.column = "TCKIMLIKNO", .caption = "Tc Kimlik No", .maxLength = 11},
        {.column = "ADI", .caption = "Adı", .maxLength = 25},
        {.column = "SOYADI", .caption = "Soyadı", .maxLength = 25},
        {.column = "ISLEMTIPI",
         .caption = "İşlem Tipi",
         .editor = Editor::ChoiceTyping,
         .values = searchKinds(),
         .maxLength = 90},
        {.column = "ODEMEAD",
         .caption = "Hizmet Adı",
         .editor = Editor::Picker,
         .maxLength = 70,
         .picker = {.captions = {QStringLiteral("Hizmet Adı"), QStringLiteral("Grubu")},
                    .load = rowsOf(&serviceChoices)}},
        {.column = "PERSONEL",
         .caption = "Uygulayan Kişi",
         .editor = Editor::Picker,
         .maxLength = 60,
         .picker = {.captions = {QStringLiteral("Uygulayan Kişi"), QStringLiteral("Grubu")},
                    .load = rowsOf(&practitionerChoices)}},
        {.column = "ISLEMTUR",
         .caption = "İşlem Türü",
         .editor = Editor::ChoiceTyping,
         .values = withEmpty({QStringLiteral("Nakit"), QStringLiteral("Kredi Kartı"), QStringLiteral("Banka"),
                              QStringLiteral("Çek"), QStringLiteral("Senet"), QStringLiteral("Elden"),
                              QStringLiteral("Havale"), QStringLiteral("Eft"), QStringLiteral("Diğer")}),
         .maxLength = 40},
        {.column = "PARABIRIMI",
         .caption = "Birimi",
         .editor = Editor::ChoiceTyping,
         .values = withEmpty(
             {QStringLiteral("TL"), QStringLiteral("GDB"), QStringLiteral("$"), QStringLiteral("€")}),
         .maxLength = 20},
        {.column = "SONUC",
         .caption = "Sonuç",
         .editor = Editor::ChoiceTyping,
         .values = withEmpty({QStringLiteral("İşlem Devam Ediyor"), QStringLiteral("İşlem Beklemede"),
                              QStringLiteral("İşlem Tamamlandı")}),
         .maxLength = 40},
        {.column = "FIYAT1", .caption = "Fiyat", .editor = Editor::Money},
        {.column = "FIYAT2", .caption = "", .editor = Editor::Money, .besidePrevious = true},
    };
    // Each entry pairs an SQL text with the boxes that fill its question marks, in that order;
    // swapping the two names of a range would turn its limits round. The aliases b and k are those
    // of searchSelect and of the printing query, which share these conditions. The casts give the
    // bound amounts a numeric type before 0.005 is taken off or added.
    s.conditions = {
        {QStringLiteral("b.ISLEMTAR BETWEEN ? AND ?"), {QStringLiteral("TARIH1"), QStringLiteral("TARIH2")}},
        {QStringLiteral("b.UYENO = ?"), {QStringLiteral("UYENO")}},
        {QStringLiteral("k.TCKIMLIKNO = ?"), {QStringLiteral("TCKIMLIKNO")}},
        {QStringLiteral("k.ADI = ?"), {QStringLiteral("ADI")}},
        {QStringLiteral("k.SOYADI = ?"), {QStringLiteral("SOYADI")}},
        {QStringLiteral("b.ISLEMTIPI = ?"), {QStringLiteral("ISLEMTIPI")}},
        {QStringLiteral("b.ODEMEAD = ?"), {QStringLiteral("ODEMEAD")}},
        {QStringLiteral("b.PERSONEL = ?"), {QStringLiteral("PERSONEL")}},
        {QStringLiteral("b.ISLEMTUR = ?"), {QStringLiteral("ISLEMTUR")}},
        {QStringLiteral("b.PARABIRIMI = ?"), {QStringLiteral("PARABIRIMI")}},
        {QStringLiteral("b.SONUC = ?"), {QStringLiteral("SONUC")}},
        // By kuruş, as amounts are shown: 100 to 100 finds a line of 100,00 TL whatever float
        // residue it carries.
        {QStringLiteral("b.TUTAR >= CAST(? AS DOUBLE PRECISION) - 0.005 AND "
                        "b.TUTAR < CAST(? AS DOUBLE PRECISION) + 0.005"),
         {QStringLiteral("FIYAT1"), QStringLiteral("FIYAT2")}},
    };
    s.orderCaption = QStringLiteral("Sırala");
    s.orders = orders();
    const QDate today = QDate::currentDate();
    // The search starts on the current month: on 10.02.2024 the boxes hold 01.02.2024 and
    // 29.02.2024.
    s.defaults = {{QStringLiteral("TARIH1"), QDate(today.year(), today.month(), 1)},
                  {QStringLiteral("TARIH2"), lastDayOfMonth(today)}};
    // The table stays empty because the select text brings its own FROM and join. SIRA must be
    // among the selected columns, since it is the key of the rows.
    s.result = ui::DatasetSpec{.table = {},
                               .keyColumn = QStringLiteral("SIRA"),
                               .where = QStringLiteral("b.KARTID <> 0"),
                               .orderBy = kAll,
                               .select = searchSelect(),
                               .pageSize = 200};
    // Each column named here has to be selected by searchSelect. The number shown is the card's
    // CARIKODU, whereas the customer number box searches the line's own UYENO. FIYATI takes its
    // currency from PARABIRIMI in the same row.
    s.resultColumns = {
        {.column = "ISLEMTAR", .caption = "İşlem Tarihi"},
        {.column = "ISLEMTIPI", .caption = "İşlem Tipi"},
        {.column = "CARIKODU", .caption = "No"},
        {.column = "ADI", .caption = "Adı"},
        {.column = "SOYADI", .caption = "Soyadı"},
        {.column = "ODEMEAD", .caption = "Hizmet Adı"},
        {.column = "PERSONEL", .caption = "Uygulayan Kişi"},
        {.column = "DURUMU", .caption = "Seans"},
        {.column = "SURE", .caption = "Sure(dk)"},
        {.column = "PUAN", .caption = "Puan"},
        {.column = "FIYATI",
         .caption = "Fiyatı",
         .format = ui::Format::Money,
         .currencyColumn = "PARABIRIMI"},
        {.column = "KDV", .caption = "Kdv %"},
        {.column = "ISKONTO", .caption = "İnd %"},
        {.column = "TUTAR", .caption = "Tutar", .format = ui::Format::Money},
        {.column = "PARABIRIMI", .caption = "Birimi"},
        {.column = "SONUC", .caption = "Sonuç"},
        {.column = "ODEME", .caption = "Ödeme Şekli"},
    };
    s.commands = {
        {QStringLiteral("Filtrele"), [self] { self->Filtrele(); }, QStringLiteral("filter")},
        {QStringLiteral("Hepsi"), [self] { self->Hepsi(); }, QStringLiteral("all")},
        {QStringLiteral("Müşteri Seç"), [self] { self->chooseCustomer(); }, QStringLiteral("customer")}};
    // The layout is captured by value, as the command runs long after the loop variable is gone.
    // The sequence of this list is the sequence of the menu.
    for (SearchLayout layout : {SearchLayout::Detail, SearchLayout::ByService, SearchLayout::ByCustomer,
                                SearchLayout::ByPractitioner, SearchLayout::ByKind})
        s.commands.append(
            {searchLayoutCaption(layout), [self, layout] { self->printLayout(layout); }, {}, true});
    return s;
}
} // namespace

// The base is built before m_dm is set, so its arguments use the parameter dm. The customer choice
// is held as a callable, and chooseCustomer needs nothing from it but the number it returns.
Tfrmdurum::Tfrmdurum(Tdm& dm, QWidget* parent)
    : FilterScreen(dm.database(), dm.messages(), searchSpec(dm, this), parent), m_dm(dm),
      m_previewer(reports::previewThrough(dm.messages())),
      m_choose([this] { return ChooseCustomer(m_dm, this); }) {
    resultGrid()->setFooterTotals({{.caption = QStringLiteral("Tutar"), .column = QStringLiteral("TUTAR")}});
    resize(1200, 760);
}

// The first showing runs the search with the default dates and puts the focus on the first date.
// The flag keeps later showings from searching again, and since Filtrele and Hepsi set it too, a
// search made before the window appears is not replaced by the default one.
void Tfrmdurum::showEvent(QShowEvent* event) {
    if (!m_opened) {
        m_opened = true;
        Filtrele();
        if (QWidget* first = editor(QStringLiteral("TARIH1")))
            first->setFocus();
    }
    FilterScreen::showEvent(event);
}

bool Tfrmdurum::Filtrele() {
    m_opened = true;
    return apply();
}

// The order is put back first, and only if it differs; when that fails the filter is left as it
// was. The condition equals the grid's starting one and has no parameters. The boxes keep their
// contents.
bool Tfrmdurum::Hepsi() {
    m_opened = true;
    if (resultList()->spec().orderBy != kAll && !resultList()->setOrder(kAll))
        return false;
    return resultList()->setFilter(QStringLiteral("b.KARTID <> 0"), {});
}

// Returns false when the condition was refused, the read did not finish or no line was found;
// otherwise the previewer's own answer.
bool Tfrmdurum::printLayout(SearchLayout layout) {
    const std::optional<ui::Condition> c = condition();
    if (!c)
        return false;
    // An index below zero, or one at or past the value of None, becomes None, so the cast never
    // makes a LineOrder outside the named sorts.
    const int at = orderIndex();
    const LineOrder order = at >= 0 && at < int(LineOrder::None) ? LineOrder(at) : LineOrder::None;
    OperationList list = searchList(layout, order);
    // Uses the overload for a ready condition: the text and its values come from the boxes as one
    // pair and must be passed on together.
    const Query query = detailQuery(list.columns, c->where, c->params, list.order);
    reports::ReportData data;
    const QStringList names = list.columns;
    const ui::UnitJobEnd end =
        ui::runUnitJob(this, m_dm.messages(), m_dm.database(), QStringLiteral("Liste hazırlanıyor..."),
                       [&](QSqlDatabase db, const db::StillWanted& wanted) {
                           return readReport(db, query, names, data, wanted);
                       });
    if (!end)
        return false;
    // The filter exists here just as SQL text, so completeList is given an empty OperationFilter
    // and no dates to print from it.
    completeList(list, data, {});
    if (data.isEmpty()) {
        m_dm.messages().information(QStringLiteral("Sorgulanan bilgilere uygun işlem bulunamadı."));
        return false;
    }
    return m_previewer(list.report, data, reports::ReportContext::fromInstitution(m_dm.IBKOOP()), this);
}

// A choice of 0 means that no customer was picked. In that case, on a failed read and for a card
// that is no longer found, the boxes stay untouched.
bool Tfrmdurum::chooseCustomer() {
    const int sira = m_choose();
    if (sira == 0)
        return false;
    db::Row card;
    if (const db::Outcome o = customerOf(m_dm.database(), sira, card); !o) {
        m_dm.messages().error(o.error);
        return false;
    }
    if (card.isEmpty())
        return false;
    // The positions follow the SELECT of customerOf: number, identity number, first name, surname.
    // The card's CARIKODU goes into the UYENO box. No search is started here; that is left to
    // Filtrele.
    setValue(QStringLiteral("UYENO"), card.at(0));
    setValue(QStringLiteral("TCKIMLIKNO"), card.at(1));
    setValue(QStringLiteral("ADI"), card.at(2));
    setValue(QStringLiteral("SOYADI"), card.at(3));
    return true;
}
