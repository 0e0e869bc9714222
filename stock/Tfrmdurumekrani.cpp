/*
 * Shows the stock status list on a filter screen whose rows it rebuilds itself. statusScreen
 * describes fields, conditions, columns and commands as data, and the base class runs them. The
 * first show event queues rebuild, which refills TEMPSTOK in the background and ends in showAll;
 * report then copies the listed rows into report data for the previewer. The work table's own
 * where clause goes into the initial dataset and into showAll, which keeps the list to this
 * workstation's rows.
 */
#include "stock/Tfrmdurumekrani.h"

#include "session/Settings.h"
#include "session/Tdm.h"
#include "stock/StockReports.h"
#include "stock/StockStore.h"
#include "ui/WorkTable.h"

using ui::Editor;
using ui::Format;

namespace {
// Two products can share a name, so SIRA breaks the tie and gives the pages a fixed order.
const QString kByName = QStringLiteral("URUNAD, SIRA");

// Runs while the base class is still being constructed, so screen may only be stored in the
// command lambdas here, not used. KALAN1 and KALAN2 are no columns of TEMPSTOK: they name the two
// ends of the range that the last condition tests on KALANMIKTAR. Ordering by SIRA amounts to
// ordering by product code, since the status form numbers its rows that way.
ui::FilterSpec statusScreen(const ui::WorkTable& table, Tfrmdurumekrani* screen) {
    // The fields are named after the TEMPSTOK columns they test; their lengths follow them.
    return {.title = "Stok Durum Ekranı",
            .objectName = "Tfrmdurumekrani",
            .fields = {{.column = "STOKKODU", .caption = "Stok Kodu", .maxLength = 80},
                       {.column = "BARKODU", .caption = "Barkodu", .maxLength = 40},
                       {.column = "URUNAD", .caption = "Ürün Adı", .maxLength = 100},
                       {.column = "MARKA", .caption = "Marka", .maxLength = 100},
                       {.column = "MODEL", .caption = "Model", .maxLength = 100},
                       {.column = "KALAN1", .caption = "Kalan Miktar", .editor = Editor::Number},
                       {.column = "KALAN2",
                        .editor = Editor::Number,
                        .name = "Kalan Miktar",
                        .besidePrevious = true}},
            .formColumns = 2,
            .conditions = {{"STOKKODU = ?", {"STOKKODU"}},
                           {"BARKODU LIKE ?", {"BARKODU"}},
                           {"URUNAD LIKE ?", {"URUNAD"}},
                           {"MARKA LIKE ?", {"MARKA"}},
                           {"MODEL LIKE ?", {"MODEL"}},
                           {"KALANMIKTAR BETWEEN ? AND ?", {"KALAN1", "KALAN2"}}},
            .orderCaption = "Sıralama",
            .orders = {{"Ürün Adına Göre Sırala", kByName}, {QString(), "SIRA"}},
            .result = ui::DatasetSpec{.table = QStringLiteral("TEMPSTOK"),
                                      .keyColumn = QStringLiteral("SIRA"),
                                      .columns = {"SIRA", "URUNID", "STOKKODU", "BARKODU", "URUNAD", "MARKA",
                                                  "MODEL", "GIRISMIKTAR", "CIKISMIKTAR", "KALANMIKTAR"},
                                      .where = table.where(),
                                      .whereParams = table.whereParams(),
                                      .orderBy = kByName,
                                      .pageSize = 200},
            .resultColumns = {{.column = "STOKKODU", .caption = "Ürün Kodu"},
                              {.column = "BARKODU", .caption = "Barkodu"},
                              {.column = "URUNAD", .caption = "Ürün Adı", .width = 240},
                              {.column = "MARKA", .caption = "Marka"},
                              {.column = "MODEL", .caption = "Model"},
                              {.column = "GIRISMIKTAR", .caption = "Giriş Miktarı", .format = Format::Number},
                              {.column = "CIKISMIKTAR", .caption = "Çıkış Miktarı", .format = Format::Number},
                              {.column = "KALANMIKTAR", .caption = "Kalan Miktar", .format = Format::Number}},
            .commands = {{.caption = "Filtre", .run = [screen] { screen->filter(); }, .name = "filter"},
                         {.caption = "Hepsi", .run = [screen] { screen->showAll(); }, .name = "all"},
                         {.caption = "Rapor", .run = [screen] { screen->report(); }, .name = "report"}},
            .closeCaption = "Çıkış"};
}
} // namespace

// The workstation is read from the settings twice because m_workstation is initialised only after
// the base class, too late for the base's arguments.
Tfrmdurumekrani::Tfrmdurumekrani(Tdm& dm, QWidget* parent)
    : ui::FilterScreen(dm.database(), dm.messages(),
                       statusScreen(stock::stockWorkTable(dm.database(), dm.settings().workstation()), this),
                       parent),
      m_dm(dm), m_workstation(dm.settings().workstation()),
      m_previewer(reports::previewThrough(dm.messages())) {
    // No tables are given to follow; fresh rows reach the list through rebuild, which ends in
    // showAll.
    resultList()->followTables({});
    resultGrid()->setExportName(QStringLiteral("Stok Durum Listesi"));
    // Wide enough for every column, the remaining quantity last, beside long names and barcodes.
    resize(1120, 620);
}

// A window can get several show events, for instance after being hidden, and m_shown lets only the
// first start a rebuild. The call is queued so that this handler returns before the progress
// dialog opens.
void Tfrmdurumekrani::showEvent(QShowEvent* event) {
    ui::FilterScreen::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        QMetaObject::invokeMethod(
            this, [this] { rebuild(); }, Qt::QueuedConnection);
    }
}

bool Tfrmdurumekrani::rebuild() {
    // The progress dialog's event loop may deliver another request meanwhile: one rebuild at a time,
    // or the two units would each write the workstation's rows.
    if (m_rebuilding)
        return false;
    m_rebuilding = true;
    // The callback captures nothing and works on the table it is handed, so the background work
    // touches no member of this window. The call returns only when the job has ended, which is why
    // the flag can be cleared right after it.
    const ui::UnitJobEnd end = ui::rebuildInBackground(
        this, m_dm.messages(), stock::stockWorkTable(m_dm.database(), m_workstation),
        QStringLiteral("Stok durumu hazırlanıyor..."),
        [](const ui::WorkTable& t, const db::StillWanted& stillWanted) {
            return stock::RebuildStockWorkTable(t, stock::WorkForm::Status, stillWanted);
        });
    // Cleared before the result is looked at, so that a failed or cancelled run does not block the
    // next one.
    m_rebuilding = false;
    if (!end)
        return false;
    return showAll();
}

bool Tfrmdurumekrani::showAll() {
    // Every row of this workstation's list, in the order chosen.
    const ui::WorkTable table = stock::stockWorkTable(m_dm.database(), m_workstation);
    // The order chosen on the screen wins; without one the list falls back to the product name.
    // The texts typed into the filter fields are left as they are.
    const QString order = orderBy().isEmpty() ? kByName : orderBy();
    return resultList()->setFilter(table.where(), table.whereParams(), order);
}

void Tfrmdurumekrani::report() {
    ui::Dataset& list = *resultList();
    // The list is read 200 rows at a time, so the rest must be fetched first: of 450 rows the
    // report might otherwise hold only the first 200.
    if (!list.isOpen() || !list.fetchAll())
        return;
    reports::ReportData data;
    // These names are looked up in the dataset, so each must also stand in the column list of
    // statusScreen. URUNID is there for the report alone; the grid does not show it.
    data.columns = {"URUNID", "BARKODU",     "URUNAD",      "MARKA",
                    "MODEL",  "GIRISMIKTAR", "CIKISMIKTAR", "KALANMIKTAR"};
    for (int r = 0; r < list.rowCount(); ++r) {
        QVariantList row;
        for (const QString& c : data.columns)
            row << list.rowValue(r, list.columnIndex(c));
        data.rows << row;
    }
    if (data.isEmpty()) {
        m_dm.messages().information(QStringLiteral("Listelenecek ürün yok."));
        return;
    }
    m_previewer(stock::statusScreenReport(), data, reports::ReportContext::fromInstitution(m_dm.IBKOOP()),
                this);
}
