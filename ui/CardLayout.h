#pragma once
#include "session/Messages.h"
#include "ui/CommandBar.h"
#include "ui/DataGrid.h"
#include "ui/Field.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QTabWidget;

namespace ui {

class Dataset;
class FormView;
class LazySection;
class RecordController;

// A piece of a screen's layout, declared as data with the field table: a form of fields (in a
// group box when it has a title), a grid, a command bar, sections side by side (row), one under
// another (column) or as tab pages (pages: each page's title is its tab caption), or a widget the
// screen made (or makes when the section is built).
//
// Fields, grids and bars bind to the section's dataset: the enclosing section's unless named, the
// card's at the top. So one card lays out a parent row and its details: the product form on a page
// above, the product grid on a page of the set below.
//
// A lazy section is built when it is first shown (a page when its tab is first chosen), or when
// one of its editors, grids or bars is asked for, so that a screen of many pages opens quickly.
// A page that names a page of another set (shows) brings it to the top of that set when it is
// chosen; the other pages of its set bring that set back to its first page.
//
//   {.column = {{.pages = {{.title = "Genel", .row = {{.title = "Kimlik", .fields = identity},
//                                                      {.title = "Resim", .fields = photo}}},
//                          {.title = "Ürün Satış İşlemi", .dataset = products, .lazy = true,
//                           .shows = "productGrid", .fields = productFields}},
//                .stretch = 5, .name = "upper"},
//               {.pages = {{.title = "İşlem Detayı", .grid = lineColumns, .name = "lineGrid"},
//                          {.title = "Ürün Satış Detayı", .dataset = products, .lazy = true,
//                           .grid = productColumns, .name = "productGrid"}},
//                .stretch = 2, .name = "lower"}}}
struct Section {
    QString title = {};
    Dataset* dataset = nullptr; // what the fields, the grid and the bar bind to; null: inherited
    bool lazy = false;
    QString shows = {}; // a page: the named page of another set that comes to the top with it
    QList<Field> fields = {};
    int columns = 1; // caption/editor pairs side by side in the form
    // A grid of the dataset's rows, with the totals under it.
    QList<GridColumn> grid = {};
    QList<FooterTotal> footers = {};
    // A command bar over the dataset: its declaration, run by controller (null: one of its own).
    Commands commands = {};
    RecordController* controller = nullptr;
    std::vector<Section> row = {};
    std::vector<Section> column = {};
    std::vector<Section> pages = {};
    QWidget* widget = nullptr;
    std::function<QWidget*(QWidget* parent)> make = {}; // a widget made when the section is built
    // Share of the room in a row or a column. 0: what grows (grids, pages, scrolling content, a
    // memo that fills, a widget that expands) takes 1, the rest (forms, bars, labels) keeps its size.
    int stretch = 0;
    QString name = {};   // object name of what the section makes (its group box, its tab widget)
    bool framed = false; // a group box even without a title
    bool split = false;  // a row whose parts the user can widen and narrow (a splitter)
    int minimumWidth = 0;
    bool scroll = false;        // the content scrolls (a page of many questions)
    bool padded = false;        // the style's margins around the content (a page of bare fields)
    bool ownWidth = false;      // the form keeps the width its fields need; the room is left after it
    bool narrowChoices = false; // drop-downs take their cell's width, not that of their longest entry
};

// The widgets a section declares: the forms, grids, bars, group boxes and pages. A screen reaches
// any field's editor by its column name (and dataset), a grid or a bar by its section's name and a
// tab widget by its section's name. Enter follows the tab order of the whole card, from one group
// to the next.
class CardView : public QWidget {
    Q_OBJECT
public:
    CardView(Dataset& dataset, Messages& messages, const Section& layout, QWidget* parent = nullptr);

    // The editor of a column (of the given dataset, or of any); the lazy sections are built when
    // none built so far has it. Null when no section has it.
    QWidget* editor(const QString& column, const Dataset* of = nullptr);
    // A named section's grid or bar, building it when lazy.
    DataGrid* grid(const QString& name);
    CommandBar* bar(const QString& name);
    QList<FormView*> forms() const { return m_forms; } // the forms built so far
    QTabWidget* pages(const QString& name) const { return m_pages.value(name); }
    // What a named section made: its group box, or its content when it has none (the holder of a
    // lazy section until it is built).
    QWidget* part(const QString& name) const { return m_parts.value(name); }
    FormView* firstForm() const { return m_forms.value(0); }
    // Builds every lazy section not built yet.
    void buildAll();

private:
    QWidget* build(const Section& section, Dataset& dataset, bool asPage, QWidget* parent);
    QWidget* buildNow(const Section& section, Dataset& dataset, bool asPage, QWidget* parent);
    QWidget* alone(const Section& section, Dataset& dataset, QWidget* parent);
    FormView* addForm(const Section& section, Dataset& dataset, QWidget* parent);
    void follow(QTabWidget* tabs, const QStringList& shows);
    bool hasPending() const;

    Dataset& m_dataset;
    Messages& m_messages;
    QList<FormView*> m_forms;
    QList<const Dataset*> m_formDatasets; // the dataset of each form
    QHash<QString, QTabWidget*> m_pages;
    QList<QTabWidget*> m_tabSets;
    QHash<QString, QWidget*> m_parts;
    QHash<QString, DataGrid*> m_grids;
    QHash<QString, CommandBar*> m_bars;
    QList<LazySection*> m_lazy;
};

} // namespace ui
