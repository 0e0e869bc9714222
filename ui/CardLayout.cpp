/*
 * Turns a tree of Section declarations into widgets and keeps registries of what it made, by name
 * or in build order. The constructor hands the top section to build(), which either leaves a
 * LazySection holder or calls buildNow(); that returns a lone widget from alone() or fills a box
 * and calls build() again for the parts. Each step enters its forms, grids, bars, tab sets and
 * named parts in the registries as it goes. The lookups for editors, grids and bars read those
 * first and build the waiting sections only on a miss. Links between tab sets are resolved by name
 * when a tab is chosen, so the order of the sections does not matter to them.
 */
#include "ui/CardLayout.h"

#include "ui/EnterMovesFocus.h"
#include "ui/FormView.h"
#include "ui/RecordController.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGroupBox>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QWidgetItem>
#include <algorithm>

namespace ui {

// Where a lazy section stands until it is built: built when first shown, or when asked.
class LazySection : public QWidget {
public:
    LazySection(std::function<QWidget*(QWidget*)> make, QWidget* parent)
        : QWidget(parent), m_make(std::move(make)) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    bool isBuilt() const { return !m_make; }
    void buildNow() {
        if (!m_make)
            return;
        // Emptied before the call, because m_make doubles as the "not built" mark: if building
        // leads back here, through a lookup that calls buildAll(), the section already counts as
        // built and is not made twice.
        const auto make = std::move(m_make);
        m_make = {};
        QWidget* content = make(this);
        layout()->addWidget(content);
        // A child made under a parent that is already visible starts hidden, so it is shown here.
        // Built ahead of time, it appears together with the holder.
        if (isVisible())
            content->show();
    }

protected:
    // Arrives at every show; from the second on buildNow() has nothing left to do.
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        buildNow();
    }

private:
    std::function<QWidget*(QWidget*)> m_make;
};

namespace {

bool fills(const Section& s) {
    return std::any_of(s.fields.begin(), s.fields.end(), [](const Field& f) { return f.fills; });
}

// Whether a widget asks for more room than its size along a direction (a grid, a list, a memo).
bool expands(QWidget* w, Qt::Orientation along) {
    // QWidgetItem does not own its widget, so the temporary leaves w alive.
    return w && QWidgetItem(w).expandingDirections() & along;
}

// Grids, pages, scrolling content, a memo that fills and a widget that expands take the room a
// form leaves, unless the layout says otherwise; forms, bars and other widgets keep their size.
bool grows(const Section& s, QWidget* made, Qt::Orientation along) {
    // Only a section that is nothing but a widget is judged by that widget's own size policy; a
    // title or frame around it rules this out. A lazy one is left out because made is then just
    // the holder. Sub-sections are not looked into: a column that holds a grid does not count as
    // growing and needs a stretch of its own.
    const bool onlyWidget = (s.widget || s.make) && !s.lazy && s.fields.isEmpty() && s.commands.isEmpty() &&
                            s.row.empty() && s.column.empty() && s.title.isEmpty() && !s.framed && !s.padded;
    return !s.pages.empty() || !s.grid.isEmpty() || s.scroll || fills(s) ||
           (onlyWidget && expands(made, along));
}

} // namespace

CardView::CardView(Dataset& dataset, Messages& messages, const Section& layout, QWidget* parent)
    : QWidget(parent), m_dataset(dataset), m_messages(messages) {
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(build(layout, dataset, false, this));
}

// Searches the forms built so far, then builds everything that waits and searches once more. When
// several forms have the column, the one built first wins; pass a dataset to tell a parent's
// column from a detail's.
QWidget* CardView::editor(const QString& column, const Dataset* of) {
    auto find = [&]() -> QWidget* {
        for (int i = 0; i < m_forms.size(); ++i)
            if (!of || m_formDatasets.at(i) == of)
                if (QWidget* e = m_forms.at(i)->editor(column))
                    return e;
        return nullptr;
    };
    if (QWidget* e = find())
        return e;
    if (!hasPending())
        return nullptr;
    buildAll();
    return find();
}

// A name no section has costs the building of every lazy section before null comes back.
DataGrid* CardView::grid(const QString& name) {
    if (!m_grids.contains(name) && hasPending())
        buildAll();
    return m_grids.value(name);
}

CommandBar* CardView::bar(const QString& name) {
    if (!m_bars.contains(name) && hasPending())
        buildAll();
    return m_bars.value(name);
}

bool CardView::hasPending() const {
    return std::any_of(m_lazy.begin(), m_lazy.end(), [](const LazySection* l) { return !l->isBuilt(); });
}

// Runs over a copy, since building a section can append to m_lazy. With one lazy section inside
// another, the first pass builds the outer and appends the inner, and the second pass builds the
// inner.
void CardView::buildAll() {
    // A lazy section may hold lazy sections of its own: until none is left.
    while (hasPending())
        for (LazySection* l : QList<LazySection*>(m_lazy))
            l->buildNow();
}

QWidget* CardView::build(const Section& section, Dataset& inherited, bool asPage, QWidget* parent) {
    Dataset& dataset = section.dataset ? *section.dataset : inherited;
    if (!section.lazy)
        return buildNow(section, dataset, asPage, parent);
    // Copied into the lambda, as the caller's declaration may be gone when the section is first
    // shown. The dataset is held by reference and must live as long as the section can still be
    // built.
    Section later = section;
    later.lazy = false;
    auto* holder = new LazySection(
        [this, later, &dataset, asPage](QWidget* at) {
            // buildNow() enters the content under the section's name; the insert that follows puts
            // the holder back, because QTabWidget::indexOf() in follow() finds only the page
            // itself.
            QWidget* made = buildNow(later, dataset, asPage, at);
            if (!later.name.isEmpty())
                m_parts.insert(later.name, at); // the part stays where it stands: a page of its set
            return made;
        },
        parent);
    m_lazy.append(holder);
    if (!section.name.isEmpty()) {
        holder->setObjectName(section.name);
        m_parts.insert(section.name, holder);
    }
    return holder;
}

FormView* CardView::addForm(const Section& section, Dataset& dataset, QWidget* parent) {
    auto* form = new FormView(dataset, m_messages, section.fields, section.columns, parent);
    form->enterMovesFocus()->setScope(this);
    if (section.narrowChoices)
        for (QComboBox* combo : form->findChildren<QComboBox*>()) {
            // The size hint now comes from the 12 characters below instead of the longest entry.
            combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            combo->setMinimumContentsLength(12);
        }
    // The two lists run in parallel: editor() takes the dataset at the same index as the form, so
    // both must be appended together.
    m_forms.append(form);
    m_formDatasets.append(&dataset);
    return form;
}

// A section that is only a widget, a grid or a bar is that widget, with its own size limits.
QWidget* CardView::alone(const Section& section, Dataset& dataset, QWidget* parent) {
    // A widget and a make function count as one kind. A grid alone gives 1 and is returned bare; a
    // grid with a command bar gives 2, so the caller stacks them in a box. Fields, a row, a column
    // or pages are counted to rule out mixtures, but alone they still end in null below.
    const int kinds = int(section.widget || section.make) + int(!section.grid.isEmpty()) +
                      int(!section.commands.isEmpty()) + int(!section.fields.isEmpty()) +
                      int(!section.row.empty()) + int(!section.column.empty()) + int(!section.pages.empty());
    if (kinds != 1 || section.scroll || section.padded)
        return nullptr;
    QWidget* made = nullptr;
    if (section.widget) {
        made = section.widget;
        made->setParent(parent);
    } else if (section.make) {
        made = section.make(parent);
    } else if (!section.grid.isEmpty()) {
        auto* grid = new DataGrid(dataset, section.grid, parent);
        if (!section.footers.isEmpty())
            grid->setFooterTotals(section.footers);
        m_grids.insert(section.name, grid);
        made = grid;
    } else if (!section.commands.isEmpty()) {
        RecordController* controller =
            section.controller ? section.controller : new RecordController(dataset, m_messages, this);
        auto* bar = new CommandBar(controller, nullptr, parent, parent);
        bar->declare(section.commands);
        m_bars.insert(section.name, bar);
        made = bar;
    } else {
        return nullptr;
    }
    // A widget that the screen supplied keeps the object name it has.
    if (!section.name.isEmpty() && (!section.grid.isEmpty() || !section.commands.isEmpty()))
        made->setObjectName(section.name);
    return made;
}

QWidget* CardView::buildNow(const Section& section, Dataset& dataset, bool asPage, QWidget* parent) {
    // A splitter takes only the row, its stretch factors and the name; the section's other
    // settings are not applied on this path.
    if (section.split && !section.row.empty()) {
        auto* splitter = new QSplitter(Qt::Horizontal, parent);
        for (int i = 0; i < int(section.row.size()); ++i) {
            splitter->addWidget(build(section.row.at(i), dataset, false, splitter));
            splitter->setStretchFactor(i, section.row.at(i).stretch);
        }
        if (!section.name.isEmpty()) {
            splitter->setObjectName(section.name);
            m_parts.insert(section.name, splitter);
        }
        return splitter;
    }
    // A page's title is its tab caption, so it does not stop the page from being a bare widget.
    // Elsewhere a title or a frame needs the group box made at the end.
    if (asPage || (section.title.isEmpty() && !section.framed))
        if (QWidget* made = alone(section, dataset, parent)) {
            if (section.minimumWidth > 0)
                made->setMinimumWidth(section.minimumWidth);
            if (!section.name.isEmpty())
                m_parts.insert(section.name, made);
            return made;
        }
    // The section's own content: its bar, its form, its grid, its widget and its sub-sections in
    // order.
    auto* content = new QWidget(parent);
    // One box holds all of the section's content, so with a row the bar, the form and the grid
    // stand beside the parts too.
    auto* layout =
        new QBoxLayout(section.row.empty() ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, content);
    if (!section.padded)
        layout->setContentsMargins(0, 0, 0, 0);
    // Becomes true once something takes the spare room; if nothing does, a vertical box gets an
    // empty stretch at its end.
    bool stretches = false;
    if (!section.commands.isEmpty()) {
        RecordController* controller =
            section.controller ? section.controller : new RecordController(dataset, m_messages, this);
        auto* bar = new CommandBar(controller, nullptr, content, content);
        bar->declare(section.commands);
        if (!section.name.isEmpty())
            m_bars.insert(section.name, bar);
        layout->addWidget(bar);
    }
    if (!section.fields.isEmpty()) {
        FormView* form = addForm(section, dataset, content);
        if (section.ownWidth) {
            auto* keep = new QHBoxLayout;
            keep->addWidget(form);
            keep->addStretch(1);
            layout->addLayout(keep);
        } else {
            layout->addWidget(form, fills(section) ? 1 : 0);
            stretches = fills(section);
        }
    }
    if (!section.grid.isEmpty()) {
        auto* grid = new DataGrid(dataset, section.grid, content);
        if (!section.footers.isEmpty())
            grid->setFooterTotals(section.footers);
        if (!section.name.isEmpty())
            m_grids.insert(section.name, grid);
        layout->addWidget(grid, 1);
        stretches = true;
    }
    const Qt::Orientation along = section.row.empty() ? Qt::Vertical : Qt::Horizontal;
    if (QWidget* own = section.widget ? section.widget : (section.make ? section.make(content) : nullptr)) {
        own->setParent(content);
        const bool room = expands(own, along);
        layout->addWidget(own, room ? 1 : 0);
        stretches = stretches || room;
    }
    for (const std::vector<Section>* parts : {&section.row, &section.column})
        for (const Section& part : *parts) {
            QWidget* made = build(part, dataset, false, content);
            const bool room = part.stretch > 0 || grows(part, made, along);
            // A stretch of 5 is passed on as 5; without one, a grid gets 1 and a plain form 0,
            // which keeps its size.
            layout->addWidget(made, part.stretch > 0 ? part.stretch : (room ? 1 : 0));
            stretches = stretches || room;
        }
    if (!section.pages.empty()) {
        auto* tabs = new QTabWidget(content);
        if (!section.name.isEmpty()) {
            tabs->setObjectName(section.name);
            m_pages.insert(section.name, tabs);
        }
        // Unnamed sets are listed as well, so follow() can move them; m_pages has only the named
        // ones.
        m_tabSets.append(tabs);
        QStringList shows;
        for (const Section& page : section.pages) {
            tabs->addTab(build(page, dataset, true, tabs), page.title);
            // Empty names are appended too: follow() reads this list by tab index.
            shows.append(page.shows);
        }
        // Connected after the pages are in, because adding the first tab already changes the
        // current index and would run the handler on a half-built card.
        follow(tabs, shows);
        layout->addWidget(tabs, 1);
        stretches = true;
    }
    // Forms keep their height at the top of a page or a column; the room left stays empty.
    if (!stretches && section.row.empty())
        layout->addStretch(1);
    QWidget* made = content;
    if (section.scroll) {
        auto* area = new QScrollArea(parent);
        area->setWidgetResizable(true);
        area->setFrameShape(QFrame::NoFrame);
        area->setWidget(content);
        made = area;
    }
    // The frame goes outside the scroll area, so the title stays in place while the content
    // scrolls.
    if (!asPage && (!section.title.isEmpty() || section.framed)) {
        auto* group = new QGroupBox(section.title, parent);
        auto* groupLayout = new QVBoxLayout(group);
        made->setParent(group);
        groupLayout->addWidget(made);
        made = group;
    }
    if (section.minimumWidth > 0)
        made->setMinimumWidth(section.minimumWidth);
    // With pages, the name belongs to the tab widget and is looked up through m_pages.
    if (!section.name.isEmpty() && section.pages.empty()) {
        made->setObjectName(section.name);
        m_parts.insert(section.name, made);
    }
    return made;
}

// Does nothing for a set whose pages name no other page. In a set where one does, each change of
// tab also moves the sets named by its sibling pages, which is how they return to their first
// page.
void CardView::follow(QTabWidget* tabs, const QStringList& shows) {
    if (std::all_of(shows.begin(), shows.end(), [](const QString& s) { return s.isEmpty(); }))
        return;
    connect(tabs, &QTabWidget::currentChanged, this, [this, shows](int index) {
        // The sets the pages of this one bring forward, found when a page is chosen: they may
        // stand anywhere in the card.
        QList<QTabWidget*> sets;
        for (const QString& name : shows)
            if (QWidget* page = name.isEmpty() ? nullptr : m_parts.value(name))
                for (QTabWidget* set : std::as_const(m_tabSets))
                    if (set->indexOf(page) >= 0 && !sets.contains(set))
                        sets.append(set);
        // An empty name or an index of -1 gives null here, as no part is entered under an empty
        // name. If page 1 shows a part that is tab 1 of another set, choosing page 1 moves that
        // set to 1; going back to page 0, which shows nothing, gives -1 and so tab 0.
        QWidget* shown = m_parts.value(shows.value(index));
        for (QTabWidget* set : std::as_const(sets)) {
            const int at = shown ? set->indexOf(shown) : -1;
            set->setCurrentIndex(at >= 0 ? at : 0);
        }
    });
}

} // namespace ui
