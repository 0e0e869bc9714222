#include "accounting/Tfrmcarisorgu.h"

#include "session/Tdm.h"

namespace {

ui::LookupSpec accountLookup() {
    // Each column orders by the index of its own name (CARIKODU, UNVANI, ADI, SOYADI).
    return {
        .title = "Cari Kayıt Arama İşlemi",
        .objectName = "Tfrmcarisorgu",
        .list = {.table = "CARI",
                 .keyColumn = "BLRSKODU",
                 .columns = {"BLRSKODU", "CARIKODU", "UNVANI", "ADI", "SOYADI"},
                 .pageSize = 200},
        .columns =
            {{.grid = {.column = "CARIKODU", .caption = "Cari Kodu", .format = ui::Format::Text, .width = 90},
              .search = ui::TypeAhead::Number},
             {.grid = {.column = "UNVANI", .caption = "Ünvanı", .width = 220}},
             {.grid = {.column = "ADI", .caption = "Adı", .width = 120}},
             {.grid = {.column = "SOYADI", .caption = "Soyadı", .width = 120},
              .search = ui::TypeAhead::PrefixWhenTyped}},
        .resultColumn = "BLRSKODU"};
}

} // namespace

Tfrmcarisorgu::Tfrmcarisorgu(Tdm& dm, QWidget* parent)
    : ui::TypeAheadLookup(dm.database(), dm.messages(), accountLookup(), parent) {
    resize(620, 520);
}

int ChooseAccount(Tdm& dm, QWidget* parent) {
    Tfrmcarisorgu lookup(dm, parent);
    lookup.exec();
    return int(lookup.chosen());
}
