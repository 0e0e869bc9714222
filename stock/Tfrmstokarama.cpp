/*
 * Describes the product lookup over STOKKART as data for the type-ahead base class and wraps it in
 * ChooseProduct, which other screens call to get a card number.
 */
#include "stock/Tfrmstokarama.h"

#include "session/Tdm.h"

namespace {
ui::LookupSpec productLookup() {
    using ui::TypeAhead;
    // searchesAs and firstSearchColumn are positions in this column list, counted from 0: 0 is SNO
    // and 1 is STOKKODU. Moving a column means adjusting both.
    return {.title = "Stok Arama Ekranı",
            .objectName = "Tfrmstokarama",
            .list = {.table = QStringLiteral("STOKKART"),
                     .keyColumn = QStringLiteral("SNO"),
                     .columns = {"SNO", "STOKKODU", "STOKADI", "CINSI", "MARKA", "MODEL"},
                     .pageSize = 200},
            .columns =
                {{.grid = {.column = "SNO", .caption = "Sıra No", .format = ui::Format::Number, .width = 70},
                  .search = TypeAhead::Number},
                 {.grid = {.column = "STOKKODU", .caption = "Stok Kodu", .width = 110}},
                 {.grid = {.column = "STOKADI", .caption = "Stok Adı", .width = 220}},
                 {.grid = {.column = "CINSI", .caption = "Cinsi", .width = 100}, .searchesAs = 0},
                 {.grid = {.column = "MARKA", .caption = "Marka", .width = 110},
                  .search = TypeAhead::PrefixWhenTyped},
                 {.grid = {.column = "MODEL", .caption = "Model", .width = 110},
                  .search = TypeAhead::PrefixWhenTyped}},
            .resultColumn = "SNO",
            .firstSearchColumn = 1,
            .chooseCaption = "Seç"};
}
} // namespace

Tfrmstokarama::Tfrmstokarama(Tdm& dm, QWidget* parent)
    : ui::TypeAheadLookup(dm.database(), dm.messages(), productLookup(), parent) {
    resize(760, 520);
}

qint64 ChooseProduct(Tdm& dm, QWidget* parent) {
    Tfrmstokarama lookup(dm, parent);
    // The result of exec is not needed, because chosen is 0 when the user leaves without a choice.
    lookup.exec();
    return lookup.chosen();
}
