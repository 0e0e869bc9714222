/*
 * Runs the customer lookup dialog from a single specification: the title, the list query, four
 * columns and the way typed text becomes a search condition. The kit's TypeAheadLookup does the
 * work with it, and ChooseCustomer opens the dialog modally and hands back the chosen SIRA.
 */
#include "customers/Tfrmkartarama.h"

#include "customers/CustomerLookup.h"
#include "customers/CustomerStore.h"
#include "session/Tdm.h"

namespace {

// Long enough for any identity number, first name or surname; the search casts what is typed.
constexpr int kSearchLength = 60;

ui::LookupSpec customerLookup() {
    return {
        .title = "Kayıt Arama İşlemi",
        .objectName = "Tfrmkartarama",
        .list = customers::lookupListSpec(),
        .columns = {{.grid = {.column = "CARIKODU", .caption = "No", .format = ui::Format::Text, .width = 70},
                     .search = ui::TypeAhead::Number},
                    {.grid = {.column = "TCKIMLIKNO", .caption = "Tc Kimlik No", .width = 110}},
                    {.grid = {.column = "ADI", .caption = "Adı", .width = 150}},
                    {.grid = {.column = "SOYADI", .caption = "Soyadı", .width = 150}}},
        .searchCaption = " Tc Ad Soyad Arama",
        .searchCondition =
            [](const QString& text) {
                // The customer rules and the kit have separate condition types, so the where text
                // and its parameters cross over as a pair.
                const customers::Condition c = customers::customerSearch(text);
                return ui::Condition{c.where, c.params};
            },
        .searchLength = kSearchLength};
}

} // namespace

Tfrmkartarama::Tfrmkartarama(Tdm& dm, QWidget* parent)
    : ui::TypeAheadLookup(dm.database(), dm.messages(), customerLookup(), parent) {
    resize(560, 520);
}

int ChooseCustomer(Tdm& dm, QWidget* parent) {
    Tfrmkartarama lookup(dm, parent);
    // The dialog's result code isn't needed: chosen() stays 0 unless a row was picked.
    lookup.exec();
    return lookup.chosen();
}
