#pragma once
#include "session/Messages.h"
#include "ui/CommandBar.h"
#include "ui/DataGrid.h"
#include "ui/Field.h"

#include <QWidget>

namespace ui {

class Dataset;
class FormView;
class RecordController;

// A sub-grid with its own command bar: the lines of a parent row (a dataset with a parent link),
// optionally with a form of the current line over the grid. New, save and delete with their
// question and message are the kit's controller's; the keys of the bar work inside the panel.
//
//   ui::Dataset* lines = addDetail({.table = "BORC", .keyColumn = "SIRA", .columns = lineColumns,
//                                   .where = "ISLEMTIPI = ?", .whereParams = {kind},
//                                   .orderBy = "ISLEMTAR", .pageSize = 200},
//                                  "KARTID");              // in a RecordScreen over KART
//   auto* grid = new ui::DetailGrid(*lines, messages(), gridColumns, lineFields);
//   grid->grid()->setFooterTotals({{.caption = "Kalan", .column = "TUTAR", .whenColumn = "ODEME",
//                                   .whenValues = {"Ödendi"}, .whenNot = true,
//                                   .currencyColumn = "PARABIRIMI"}});
//   addCard({.pages = {{.title = "İşlem Detayı", .widget = grid}, ...}});
class DetailGrid : public QWidget {
    Q_OBJECT
public:
    DetailGrid(Dataset& dataset, Messages& messages, const QList<GridColumn>& columns,
               const QList<Field>& fields = {}, QWidget* parent = nullptr);

    Dataset& dataset() const { return m_dataset; }
    RecordController* controller() const { return m_controller; }
    DataGrid* grid() const { return m_grid; }
    FormView* form() const { return m_form; }
    // The bar shows the record commands with the kit's captions; a screen declares its own
    // (commandBar()->declare(...)).
    CommandBar* commandBar() const { return m_bar; }

private:
    Dataset& m_dataset;
    RecordController* m_controller;
    CommandBar* m_bar;
    FormView* m_form = nullptr;
    DataGrid* m_grid;
};

} // namespace ui
