#pragma once
#include "session/Messages.h"
#include "ui/Field.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>
#include <vector>

class QTabWidget;

namespace ui {

class Dataset;
class FormView;

// A piece of a screen's layout, declared as data with the field table: a form of fields (in a
// group box when it has a title), sections side by side (row), one under another (column) or as
// tab pages (pages: each page's title is its tab caption), or a widget the screen made (a grid).
//
//   {.pages = {{.title = "Genel", .row = {{.title = "Kimlik", .fields = identity, .stretch = 3},
//                                          {.title = "Resim", .fields = photo}}},
//              {.title = "Hareketler", .widget = linesGrid}},
//    .name = "pages"}
struct Section {
    QString title = {};
    QList<Field> fields = {};
    int columns = 1; // caption/editor pairs side by side in the form
    std::vector<Section> row = {};
    std::vector<Section> column = {};
    std::vector<Section> pages = {};
    QWidget* widget = nullptr;
    int stretch = 0;     // share of the room in a row or a column; 0: grids and pages 1, forms none
    QString name = {};   // object name of what the section makes (its group box, its tab widget)
    bool framed = false; // a group box even without a title
    bool split = false;  // a row whose parts the user can widen and narrow (a splitter)
    int minimumWidth = 0;
};

// The widgets a section declares, bound to one dataset: the forms, group boxes and pages. A
// screen reaches any field's editor by its column name and a tab widget by its section's name.
// Enter follows the tab order of the whole card, from one group to the next.
class CardView : public QWidget {
    Q_OBJECT
public:
    CardView(Dataset& dataset, Messages& messages, const Section& layout, QWidget* parent = nullptr);

    QWidget* editor(const QString& column) const;
    QList<FormView*> forms() const { return m_forms; }
    QTabWidget* pages(const QString& name) const { return m_pages.value(name); }
    // What a named section made: its group box, or its content when it has none.
    QWidget* part(const QString& name) const { return m_parts.value(name); }
    FormView* firstForm() const { return m_forms.value(0); }

private:
    QWidget* build(const Section& section, bool asPage, QWidget* parent);

    Dataset& m_dataset;
    Messages& m_messages;
    QList<FormView*> m_forms;
    QHash<QString, QTabWidget*> m_pages;
    QHash<QString, QWidget*> m_parts;
};

} // namespace ui
