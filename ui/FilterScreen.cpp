/*
 * Builds a dialog from a declaration: a form over a row held in memory, an optional result list
 * with its total, and a bar of commands. The constructor creates the row, the form, the list and
 * the bar in that order and sets the defaults last. apply() goes through condition(), which posts
 * the row and turns its filled fields into a condition, then joins that to the list's own and
 * hands both to setFilter(). A refused post ends it there, before the list is touched.
 */
#include "ui/FilterScreen.h"

#include "ui/EnterMovesFocus.h"
#include "ui/FormView.h"
#include "ui/ListTotal.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace ui {

namespace {
DatasetSpec memoryRow(const QList<Field>& fields) {
    DatasetSpec spec;
    for (const Field& f : fields)
        spec.columns.append(f.column);
    return spec;
}
// "Sıralama Şekli" is the last field of the row, so that it lines up with the others.
FilterSpec withOrderField(FilterSpec spec) {
    if (spec.orders.isEmpty())
        return spec;
    QStringList captions;
    for (const FilterOrder& o : std::as_const(spec.orders))
        captions.append(o.caption);
    spec.fields.append({.column = FilterScreen::kOrderField,
                        .caption = spec.orderCaption,
                        .editor = Editor::Choice,
                        .values = captions});
    // Replaces a default the caller gave for this field, so the first entry is the one chosen on
    // opening.
    spec.defaults.insert(FilterScreen::kOrderField, captions.first());
    return spec;
}
} // namespace

// m_spec must be initialised before m_row: memoryRow() reads the fields from it, and the order
// field added by withOrderField() needs its column in the row too.
FilterScreen::FilterScreen(QSqlDatabase database, Messages& messages, FilterSpec spec, QWidget* parent)
    : QDialog(parent), m_messages(messages), m_spec(withOrderField(std::move(spec))),
      m_row(new Dataset(database, messages, memoryRow(m_spec.fields), this)) {
    setWindowTitle(m_spec.title);
    setObjectName(m_spec.objectName.isEmpty() ? QStringLiteral("FilterScreen") : m_spec.objectName);
    m_row->open();

    m_pages = new QTabWidget(this);
    auto* page = new QWidget(m_pages);
    m_pages->addTab(page, m_spec.pageTitle);
    auto* pageLayout = new QVBoxLayout(page);
    m_form = new FormView(*m_row, messages, m_spec.fields, m_spec.formColumns, page);
    pageLayout->addWidget(m_form);
    if (!m_spec.orders.isEmpty())
        m_order = qobject_cast<QComboBox*>(m_form->editor(kOrderField));
    pageLayout->addStretch();

    auto* layout = new QVBoxLayout(this);
    // Without a result list the page takes the spare height; with one, the grid does.
    layout->addWidget(m_pages, m_spec.result ? 0 : 1);
    if (m_spec.result) {
        m_result = new Dataset(database, messages, *m_spec.result, this);
        m_grid = new DataGrid(*m_result, m_spec.resultColumns, this);
        m_grid->setExportName(m_spec.title);
        layout->addWidget(m_grid, 1);
        // Its total, counted off the window's thread for a long list; closing cancels the count.
        m_total = new ListTotal(*m_result, this);
        connect(this, &QDialog::finished, m_total, &ListTotal::cancel);
        layout->addWidget(m_total);
    }

    auto* bar = new QHBoxLayout;
    QMenu* reportMenu = nullptr;
    // A result list alone is enough for the menu, because its export actions go there; the code
    // below relies on reportMenu being set whenever m_grid is.
    if (m_grid || std::any_of(m_spec.commands.begin(), m_spec.commands.end(),
                              [](const FilterCommand& c) { return c.inReportMenu; })) {
        m_reports = new QToolButton(this);
        m_reports->setObjectName(QStringLiteral("reports"));
        m_reports->setText(QStringLiteral("Raporlar"));
        m_reports->setPopupMode(QToolButton::InstantPopup);
        reportMenu = new QMenu(m_reports);
        m_reports->setMenu(reportMenu);
    }
    for (const FilterCommand& c : std::as_const(m_spec.commands)) {
        if (c.inReportMenu) {
            reportMenu->addAction(c.caption, this, c.run);
            continue;
        }
        auto* b = new QPushButton(c.caption, this);
        b->setObjectName(c.name);
        // A push button in a dialog is an auto-default one unless told otherwise, and Enter in a
        // field could then run it.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, c.run);
        bar->addWidget(b);
        m_commands.append(b);
    }
    if (m_grid) {
        if (!reportMenu->isEmpty())
            reportMenu->addSeparator();
        reportMenu->addActions(m_grid->exportActions());
    }
    if (m_reports)
        bar->addWidget(m_reports);
    bar->addStretch();
    m_close = new QPushButton(m_spec.closeCaption, this);
    m_close->setObjectName(QStringLiteral("close"));
    m_close->setAutoDefault(false);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    bar->addWidget(m_close);
    layout->addLayout(bar);

    for (auto it = m_spec.defaults.constBegin(); it != m_spec.defaults.constEnd(); ++it)
        m_row->setValue(it.key(), it.value());
    m_row->post();
    m_form->focusFirst();
}

FilterScreen::~FilterScreen() = default;

QWidget* FilterScreen::editor(const QString& field) const {
    return m_form->editor(field);
}

// Finds only buttons on the bar; a command placed in the report menu has none, so its name gives
// nullptr.
QPushButton* FilterScreen::command(const QString& name) const {
    for (QPushButton* b : m_commands)
        if (b->objectName() == name)
            return b;
    return nullptr;
}

QVariant FilterScreen::value(const QString& field) const {
    return m_row->value(field);
}

void FilterScreen::setValue(const QString& field, const QVariant& value) {
    m_row->setValue(field, value);
}

std::optional<Condition> FilterScreen::condition() {
    // A field holding what it cannot take (a date that does not exist) refuses, with its words.
    if (!m_row->post())
        return std::nullopt;
    return filterCondition(m_spec.conditions, [this](const QString& field) { return m_row->value(field); });
}

// The combo's entries were added in the order of m_spec.orders, so its index serves for both; -1
// means no order field or nothing chosen.
int FilterScreen::orderIndex() const {
    return m_order ? m_order->currentIndex() : -1;
}

QString FilterScreen::orderBy() const {
    const int i = orderIndex();
    // The upper bound matters as well: for a stored caption that is not among the choices, the
    // combo gets an extra entry past the declared ones.
    return i >= 0 && i < m_spec.orders.size() ? m_spec.orders.at(i).orderBy : QString();
}

bool FilterScreen::apply() {
    if (!m_result)
        return false;
    const std::optional<Condition> c = condition();
    if (!c)
        return false;
    // The list's own condition stays; the filled fields' conditions are added to it.
    QStringList where;
    // The list's own values come first because its where stands first in the text. An own where of
    // "TUR = ?" with 1, and ADI filled with "Ali", give "(TUR = ?) AND ADI LIKE CAST(? AS
    // VARCHAR(3))" with the values 1, "Ali".
    db::Params params = m_spec.result->whereParams;
    // The parentheses keep an OR in the list's own where from letting rows past the added
    // conditions.
    if (!m_spec.result->where.isEmpty())
        where.append(QStringLiteral("(") + m_spec.result->where + QStringLiteral(")"));
    if (!c->where.isEmpty())
        where.append(c->where);
    params.append(c->params);
    // An entry without an order keeps the list's own.
    const QString order = orderBy().isEmpty() ? m_spec.result->orderBy : orderBy();
    return m_result->setFilter(where.join(QStringLiteral(" AND ")), params, order);
}

} // namespace ui
