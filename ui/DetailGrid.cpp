/*
 * Stacks a command bar, an optional form and a grid over one shared dataset, so that the
 * controller behind the bar, the form and the grid all work on the same rows.
 */
#include "ui/DetailGrid.h"

#include "ui/FormView.h"
#include "ui/RecordController.h"

#include <QVBoxLayout>

namespace ui {

// The bar is built from m_controller, so that member has to stay declared before m_bar.
DetailGrid::DetailGrid(Dataset& dataset, Messages& messages, const QList<GridColumn>& columns,
                       const QList<Field>& fields, QWidget* parent)
    : QWidget(parent), m_dataset(dataset), m_controller(new RecordController(dataset, messages, this)),
      m_bar(new CommandBar(m_controller, nullptr, this, this)), m_grid(new DataGrid(dataset, columns, this)) {
    m_bar->declare({{Command::First},
                    {Command::Previous},
                    {Command::Next},
                    {Command::Last},
                    {Command::New},
                    {Command::Save},
                    {Command::Delete}});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_bar);
    // With no fields m_form stays null, so form() can return null.
    if (!fields.isEmpty()) {
        m_form = new FormView(dataset, messages, fields, 2, this);
        layout->addWidget(m_form);
        connect(m_controller, &RecordController::newRecordStarted, m_form, &FormView::focusFirst);
    }
    layout->addWidget(m_grid, 1);
}

} // namespace ui
