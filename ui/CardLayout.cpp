/*
 * Turns a tree of Section data into nested widgets. build() calls itself for rows, columns and
 * pages, and collects the forms, tab widgets and named parts it makes on the way, which the lookup
 * methods then search. The constructor runs it once for the root.
 */
#include "ui/CardLayout.h"

#include "ui/EnterMovesFocus.h"
#include "ui/FormView.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QSplitter>
#include <QTabWidget>

namespace ui {

CardView::CardView(Dataset& dataset, Messages& messages, const Section& layout, QWidget* parent)
    : QWidget(parent), m_dataset(dataset), m_messages(messages) {
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(build(layout, false, this));
    // Set after the whole tree is built, because the scope has to cover forms in different groups.
    for (FormView* form : m_forms)
        form->enterMovesFocus()->setScope(this);
}

// The first form holding the column wins, in the order the forms were built; null when none has
// it.
QWidget* CardView::editor(const QString& column) const {
    for (const FormView* form : m_forms)
        if (QWidget* e = form->editor(column))
            return e;
    return nullptr;
}

QWidget* CardView::build(const Section& section, bool asPage, QWidget* parent) {
    // A splitter takes just its row, its name and the stretch of its parts; the section's other
    // content is not looked at.
    if (section.split && !section.row.empty()) {
        auto* splitter = new QSplitter(Qt::Horizontal, parent);
        for (int i = 0; i < int(section.row.size()); ++i) {
            splitter->addWidget(build(section.row.at(i), false, splitter));
            splitter->setStretchFactor(i, section.row.at(i).stretch);
        }
        if (!section.name.isEmpty()) {
            splitter->setObjectName(section.name);
            m_parts.insert(section.name, splitter);
        }
        return splitter;
    }
    // A section that is only a widget is that widget, with its own size limits.
    if (section.widget && section.fields.isEmpty() && section.row.empty() && section.column.empty() &&
        section.pages.empty() && (asPage || (section.title.isEmpty() && !section.framed))) {
        section.widget->setParent(parent);
        if (section.minimumWidth > 0)
            section.widget->setMinimumWidth(section.minimumWidth);
        return section.widget;
    }
    // The section's own content: its form, its widget and its sub-sections in order.
    auto* content = new QWidget(parent);
    auto* layout =
        new QBoxLayout(section.row.empty() ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, content);
    layout->setContentsMargins(0, 0, 0, 0);
    bool stretches = false;
    if (!section.fields.isEmpty()) {
        auto* form = new FormView(m_dataset, m_messages, section.fields, section.columns, content);
        m_forms.append(form);
        layout->addWidget(form);
    }
    if (section.widget) {
        section.widget->setParent(content);
        layout->addWidget(section.widget, 1);
        stretches = true;
    }
    for (const std::vector<Section>* parts : {&section.row, &section.column})
        for (const Section& part : *parts) {
            // Grids and pages take the room a form leaves unless the layout says otherwise.
            const bool grows = part.widget || !part.pages.empty();
            // A stretch of 3 stays 3; with 0 a grid or a part with pages gets 1 and a plain form
            // 0.
            layout->addWidget(build(part, false, content), part.stretch > 0 ? part.stretch : (grows ? 1 : 0));
            stretches = stretches || part.stretch > 0 || grows;
        }
    if (!section.pages.empty()) {
        auto* tabs = new QTabWidget(content);
        if (!section.name.isEmpty()) {
            tabs->setObjectName(section.name);
            m_pages.insert(section.name, tabs);
        }
        for (const Section& page : section.pages)
            tabs->addTab(build(page, true, tabs), page.title);
        layout->addWidget(tabs, 1);
        stretches = true;
    }
    // Forms keep their height at the top of a page or a column; the room left stays empty.
    if (!stretches && section.row.empty())
        layout->addStretch(1);
    QWidget* made = content;
    // The group box is put around the finished content, which moves from parent to the group.
    if (!asPage && (!section.title.isEmpty() || section.framed)) {
        auto* group = new QGroupBox(section.title, parent);
        auto* groupLayout = new QVBoxLayout(group);
        content->setParent(group);
        groupLayout->addWidget(content);
        made = group;
    }
    if (section.minimumWidth > 0)
        made->setMinimumWidth(section.minimumWidth);
    // With pages the name already belongs to the tab widget in m_pages, so it is not given a
    // second time.
    if (!section.name.isEmpty() && section.pages.empty()) {
        made->setObjectName(section.name);
        m_parts.insert(section.name, made);
    }
    return made;
}

} // namespace ui
