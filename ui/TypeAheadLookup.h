#pragma once
#include "ui/DataGrid.h"
#include "ui/Dataset.h"
#include "ui/ListTotal.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {

class DebouncedSearch;

// How the typed text finds a row in a column.
enum class TypeAhead {
    // A whole number: the text is read as one (0 when it is none) and the first row whose value
    // starts with its digits is found ("12" finds 12, 120, 1234).
    Number,
    // The first row whose text starts with the typed text (case as typed); an empty text goes back
    // to the first row. With "*" in the text it is a pattern: the part before the first "*" is the
    // start, what follows each "*" is contained further on ("Ay*han" finds "Ayşe Orhan").
    Prefix,
    // As Prefix, but an empty text finds nothing (the current row stays).
    PrefixWhenTyped,
};

// One column of a lookup: how the grid shows it, how typing searches it, and the order the rows
// take while it is the search column.
struct LookupColumn {
    GridColumn grid;
    TypeAhead search = TypeAhead::Prefix;
    // The order while this column is searched: the dataset's columns only (the key is added after
    // them). Empty: this column. A lookup that reorders by an index names that index's columns.
    QString orderBy = {};
    // The column searched and ordered by instead of this one ("Cinsi", always empty, searches
    // "Sıra No"): another column's index in the list of columns; -1 is this one.
    int searchesAs = -1;
};

// A lookup over a list: the columns, the list's dataset, what the lookup returns, and how typing
// searches.
struct LookupSpec {
    QString title;
    QString objectName = {};
    // The rows (pageSize set: the list is read a page at a time, by key). Its orderBy is replaced
    // by the first search column's order on opening.
    DatasetSpec list;
    QList<LookupColumn> columns;
    QString resultColumn = {}; // the value returned (its key when empty); 0 when nothing is chosen
    int firstSearchColumn = 0;
    // A search field above the grid instead of keys typed on the grid: its caption, and the
    // condition its text puts on the list (every value bound; an empty text: all rows). The rows
    // are searched once typing pauses (DebouncedSearch); Enter in the field chooses the current
    // row, Up and Down move in the list.
    QString searchCaption = {};
    std::function<Condition(const QString&)> searchCondition = {};
    int searchLength = 60;
    // A button beside "Aranan Kayıt :" that chooses the current row, when a caption is given.
    QString chooseCaption = {};
};

// The one lookup dialog of the program: a grid over a list read a page at a time, a total counted
// off the window's thread (cancelled by the next search and when the dialog closes), and one
// number returned: the chosen row's resultColumn, or 0.
//
// Keys on the grid (no search field):
//   - a printable character is added to the typed text (a space only after something that is not
//     blank), which is shown after "Aranan Kayıt :" (the part after a "*" highlighted, 20
//     characters at most); the list then moves to the first row, in the list's order, that the
//     search column's TypeAhead finds (the current row stays when none does). A row beyond the
//     rows read is found by the database and the list is read again from it, one page, so a jump
//     deep into a long list costs what the first page does;
//   - Backspace removes the last character (and a "*" left at the end of a text that held one)
//     and searches again; Delete clears the text and leaves the current row where it is;
//   - Enter (or a double-click, or the choose button) chooses the current row and closes; Enter on
//     an empty list chooses nothing;
//   - Esc closes with nothing chosen.
// A click on a cell of another column makes it the search column: the rows take its order and the
// typed text is cleared. With a search field (LookupSpec::searchCaption) the field's text filters
// the rows instead, the grid keeps its order and its keys are a grid's.
//
// A screen builds one from a LookupSpec and runs it with exec(); chosen() is then the result. The
// firm lookup, for example (keyColumn: the table's unique key; the orders name the columns of the
// indexes that hold them):
//     ui::TypeAheadLookup lookup(dm.database(), dm.messages(),
//         {.title = "Cari Kayıt Arama İşlemi", .objectName = "Tfrmcarisorgu",
//          .list = {.table = "CARI", .keyColumn = "...", .columns = {...}, .pageSize = 100},
//          .columns = {{.grid = {.column = "CARIKODU", .caption = "Cari Kodu"},
//                       .search = ui::TypeAhead::Number},
//                      {.grid = {.column = "UNVANI", .caption = "Ünvanı"}},
//                      {.grid = {.column = "ADI", .caption = "Adı"}},
//                      {.grid = {.column = "SOYADI", .caption = "Soyadı"},
//                       .search = ui::TypeAhead::PrefixWhenTyped}},
//          .resultColumn = "BLRSKODU"},
//         this);
//     lookup.exec();
//     if (const qint64 firm = lookup.chosen()) ...
// or derives from it to name the dialog (customers/Tfrmkartarama, with a search field).
class TypeAheadLookup : public QDialog {
    Q_OBJECT
public:
    TypeAheadLookup(QSqlDatabase database, Messages& messages, LookupSpec spec, QWidget* parent = nullptr);
    ~TypeAheadLookup() override;

    // The chosen row's resultColumn as a whole number; 0 until a row is chosen.
    qint64 chosen() const { return m_chosen; }
    // Chooses the current row (nothing on an empty list) and closes.
    void chooseCurrent();

    QString typedText() const { return m_typed; }
    int searchColumn() const { return m_searchColumn; }
    // Makes column (an index in the spec's columns) the search column: its order, no typed text.
    void setSearchColumn(int column);

    Dataset& list() const { return *m_list; }
    DataGrid* grid() const { return m_grid; }
    QLabel* typedLabel() const { return m_typedLabel; }
    ListTotal* totalLabel() const { return m_total; }
    QLineEdit* searchEdit() const { return m_search; }       // null without a search field
    DebouncedSearch* searchDelay() const { return m_delay; } // null without a search field
    QPushButton* chooseButton() const { return m_choose; }   // null without its caption

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void typed(const QString& text);
    void findTyped();
    void showTyped();
    int searchedColumn(int column) const;

    LookupSpec m_spec;
    Dataset* m_list;
    DataGrid* m_grid;
    QLabel* m_typedLabel;
    ListTotal* m_total;
    QLineEdit* m_search = nullptr;
    DebouncedSearch* m_delay = nullptr;
    QPushButton* m_choose = nullptr;
    QString m_typed;
    int m_searchColumn = 0;
    qint64 m_chosen = 0;
};

// The condition that finds the rows a typed text matches in an expression (a column), with its
// values; empty when the text searches nothing there (the current row stays). Shared with the
// screens that search the same way without the dialog.
// numericColumn: the expression is a number column (Number compares its whole number's digits).
std::optional<Condition> typeAheadCondition(TypeAhead how, const QString& expression, const QString& text,
                                            bool numericColumn = true);

} // namespace ui
