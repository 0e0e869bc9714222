#include "ui/CardLayout.h"

#include "ui/FormView.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QTabWidget>

namespace ui {

CardView::CardView(Dataset& dataset, Messages& messages, const Section& layout, QWidget* parent)
    : QWidget(parent), m_dataset(dataset), m_messages(messages) {
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(build(layout, false, this));
}

QWidget* CardView::editor(const QString& column) const {
    for (const FormView* form : m_forms)
        if (QWidget* e = form->editor(column))
            return e;
    return nullptr;
}

QWidget* CardView::build(const Section& section, bool asPage, QWidget* parent) {
    // The section's own content: its form, its widget and its sub-sections in order.
    auto* content = new QWidget(parent);
    auto* layout = new QBoxLayout(section.row.empty() ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight,
                                  content);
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
    if (!asPage && (!section.title.isEmpty() || section.framed)) {
        auto* group = new QGroupBox(section.title, parent);
        auto* groupLayout = new QVBoxLayout(group);
        content->setParent(group);
        groupLayout->addWidget(content);
        made = group;
    }
    if (section.minimumWidth > 0)
        made->setMinimumWidth(section.minimumWidth);
    if (!section.name.isEmpty() && section.pages.empty()) {
        made->setObjectName(section.name);
        m_parts.insert(section.name, made);
    }
    return made;
}

} // namespace ui
