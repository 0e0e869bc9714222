#include "ui/TypeAheadLookup.h"

#include "db/Win1254.h"
#include "schema/Schema.h"
#include "ui/DebouncedSearch.h"
#include "ui/LengthNotice.h"
#include "ui/ListTotal.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace ui {

namespace {

// Longer than any value a lookup searches; further keys are not taken.
constexpr int kTypedLength = 60;
// Of the text after a "*", this much is highlighted.
constexpr int kHighlighted = 20;

// A bound text as long as itself: a text longer than the column would otherwise fail ("string
// right truncation") instead of finding nothing.
QString textMark(const QString& text) {
    return QStringLiteral("CAST(? AS VARCHAR(%1))").arg(std::max<qsizetype>(1, text.size()));
}

QString escapedLike(const QString& text) {
    QString out;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QString quotedColumn(const QString& column) {
    return QLatin1Char('"') + QString(column).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

} // namespace

std::optional<Condition> typeAheadCondition(TypeAhead how, const QString& expression, const QString& text,
                                            bool numericColumn) {
    if (how == TypeAhead::Number) {
        if (text.isEmpty())
            return std::nullopt;
        bool ok = false;
        const qint64 n = text.trimmed().toLongLong(&ok);
        const QString digits = QString::number(ok ? n : 0);
        // A number column is compared by its whole number's digits (a DOUBLE as text has a
        // fraction), a text column holding numbers by its text.
        const QString value = numericColumn
                                  ? QStringLiteral("CAST(CAST(%1 AS BIGINT) AS VARCHAR(21))").arg(expression)
                                  : QStringLiteral("CAST(%1 AS VARCHAR(255))").arg(expression);
        return Condition{QStringLiteral("%1 STARTING WITH %2").arg(value, textMark(digits)), {digits}};
    }
    if (text.isEmpty())
        return how == TypeAhead::Prefix ? std::optional<Condition>(Condition{QStringLiteral("1 = 1")})
                                        : std::nullopt;
    if (!db::fitsWin1254(text))
        return Condition{QStringLiteral("1 = 0")};
    if (!text.contains(QLatin1Char('*')))
        return Condition{QStringLiteral("%1 STARTING WITH %2").arg(expression, textMark(text)), {text}};
    // Each "*" stands for any text; the typed "%", "_" and "\" are themselves.
    QStringList parts;
    for (const QString& part : text.split(QLatin1Char('*')))
        parts.append(escapedLike(part));
    QString pattern = parts.join(QLatin1Char('%'));
    if (!pattern.endsWith(QLatin1Char('%')))
        pattern += QLatin1Char('%');
    return Condition{QStringLiteral("%1 LIKE %2 ESCAPE '\\'").arg(expression, textMark(pattern)), {pattern}};
}

TypeAheadLookup::TypeAheadLookup(QSqlDatabase database, Messages& messages, LookupSpec spec, QWidget* parent)
    : QDialog(parent), m_spec(std::move(spec)) {
    setObjectName(m_spec.objectName.isEmpty() ? QStringLiteral("TypeAheadLookup") : m_spec.objectName);
    setWindowTitle(m_spec.title);
    m_searchColumn = std::clamp(m_spec.firstSearchColumn, 0, std::max(0, int(m_spec.columns.size()) - 1));
    if (!m_spec.columns.isEmpty()) {
        const LookupColumn& first = m_spec.columns.at(searchedColumn(m_searchColumn));
        m_spec.list.orderBy = first.orderBy.isEmpty() ? first.grid.column : first.orderBy;
    }
    m_list = new Dataset(database, messages, m_spec.list, this);

    QList<GridColumn> columns;
    for (const LookupColumn& c : std::as_const(m_spec.columns))
        columns.append(c.grid);
    m_grid = new DataGrid(*m_list, columns, this);
    // The rows keep the list's order (the search column's), which typing follows.
    m_grid->view()->setSortingEnabled(false);
    m_grid->view()->installEventFilter(this);
    connect(m_grid, &DataGrid::rowActivated, this, [this](int row) {
        if (m_list->moveTo(row))
            chooseCurrent();
    });
    connect(m_grid->view(), &QTableView::clicked, this, [this](const QModelIndex& index) {
        // With a search field the text filters every column at once: a click only moves.
        if (!m_search && index.column() != m_searchColumn)
            setSearchColumn(index.column());
    });

    m_typedLabel = new QLabel(this);
    m_typedLabel->setObjectName(QStringLiteral("typed"));
    m_typedLabel->setTextFormat(Qt::RichText);
    // The total, counted off the window's thread for a long list; closing cancels the count.
    m_total = new ListTotal(*m_list, this);
    connect(this, &QDialog::finished, m_total, &ListTotal::cancel);

    auto* layout = new QVBoxLayout(this);
    if (!m_spec.searchCaption.isEmpty()) {
        m_search = new QLineEdit(this);
        m_search->setObjectName(QStringLiteral("search"));
        LengthNotice::limit(m_search, m_spec.searchLength, m_spec.searchCaption.trimmed());
        m_search->setClearButtonEnabled(true);
        m_search->installEventFilter(this);
        // A key typed cancels the count of the text before it at once (connected before the
        // search, which may read the new text's page at once and ask for its count).
        connect(m_search, &QLineEdit::textChanged, m_total, &ListTotal::cancel);
        m_delay = new DebouncedSearch(m_search, [this](const QString& text) {
            const Condition c = m_spec.searchCondition ? m_spec.searchCondition(text) : Condition{};
            m_list->setFilter(c.where, c.params);
        });
        auto* row = new QFormLayout;
        row->addRow(m_spec.searchCaption, m_search);
        layout->addLayout(row);
        m_typedLabel->hide();
    } else {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("Aranan Kayıt :"), this));
        row->addWidget(m_typedLabel, 1);
        if (!m_spec.chooseCaption.isEmpty()) {
            m_choose = new QPushButton(m_spec.chooseCaption, this);
            m_choose->setAutoDefault(false);
            connect(m_choose, &QPushButton::clicked, this, &TypeAheadLookup::chooseCurrent);
            row->addWidget(m_choose);
        }
        layout->addLayout(row);
    }
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_total);
    resize(620, 520);

    m_list->open();
    if (m_search)
        m_search->setFocus(Qt::OtherFocusReason);
    else
        m_grid->view()->setFocus(Qt::OtherFocusReason);
    showTyped();
}

TypeAheadLookup::~TypeAheadLookup() = default;

int TypeAheadLookup::searchedColumn(int column) const {
    const int as = m_spec.columns.value(column).searchesAs;
    return as >= 0 && as < m_spec.columns.size() ? as : column;
}

void TypeAheadLookup::setSearchColumn(int column) {
    if (column < 0 || column >= m_spec.columns.size())
        return;
    m_searchColumn = column;
    m_typed.clear();
    showTyped();
    const LookupColumn& c = m_spec.columns.at(searchedColumn(column));
    m_list->setOrder(c.orderBy.isEmpty() ? c.grid.column : c.orderBy);
}

void TypeAheadLookup::chooseCurrent() {
    if (m_delay)
        m_delay->flush(); // the rows of what was typed, not of the text before
    const QVariant v = m_spec.resultColumn.isEmpty() ? m_list->key() : m_list->value(m_spec.resultColumn);
    m_chosen = m_list->isEmpty() || v.isNull() ? 0 : qint64(v.toDouble());
    if (m_chosen != 0)
        accept();
    else
        reject();
}

void TypeAheadLookup::typed(const QString& text) {
    m_typed = text;
    showTyped();
    findTyped();
}

void TypeAheadLookup::findTyped() {
    const LookupColumn& c = m_spec.columns.value(searchedColumn(m_searchColumn));
    const QString expression = m_list->spec().select.isEmpty() ? quotedColumn(c.grid.column) : c.grid.column;
    const schema::Table* table =
        m_list->spec().declaration ? m_list->spec().declaration : schema::findTable(m_list->spec().table);
    const schema::Column* column = table ? table->column(c.grid.column) : nullptr;
    const bool numeric =
        column && (column->type == schema::Type::Integer || column->type == schema::Type::SmallInt ||
                   column->type == schema::Type::BigInt || column->type == schema::Type::Double ||
                   column->type == schema::Type::Float);
    const std::optional<Condition> where = typeAheadCondition(c.search, expression, m_typed, numeric);
    if (!where)
        return;
    // Moving changes no condition: the total stays as counted (when the list is read again from
    // the row found).
    m_total->setHeld(true);
    m_list->seek(where->where, where->params, Dataset::Seek::StartThere);
    m_total->setHeld(false);
}

void TypeAheadLookup::showTyped() {
    const qsizetype star = m_typed.indexOf(QLatin1Char('*'));
    if (star < 0) {
        m_typedLabel->setText(m_typed.toHtmlEscaped());
        return;
    }
    const QString after = m_typed.mid(star + 1);
    m_typedLabel->setText(m_typed.left(star + 1).toHtmlEscaped() +
                          QStringLiteral("<span style=\"background-color:#ffe680;\">") +
                          after.left(kHighlighted).toHtmlEscaped() + QStringLiteral("</span>") +
                          after.mid(kHighlighted).toHtmlEscaped());
}

bool TypeAheadLookup::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == m_search) {
        if (enter) {
            chooseCurrent();
            return true;
        }
        // The arrows move in the list without leaving the search field.
        if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) {
            m_delay->flush();
            if (key->key() == Qt::Key_Down)
                m_list->next();
            else
                m_list->previous();
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    if (watched != m_grid->view())
        return QDialog::eventFilter(watched, event);
    if (enter) {
        chooseCurrent();
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (m_search) // the grid of a lookup with a search field takes its keys as a grid does
        return QDialog::eventFilter(watched, event);
    if (key->key() == Qt::Key_Backspace) {
        if (m_typed.isEmpty())
            return true;
        const bool starred = m_typed.contains(QLatin1Char('*'));
        QString text = m_typed.chopped(1);
        if (starred && text.endsWith(QLatin1Char('*')))
            text.chop(1);
        typed(text);
        return true;
    }
    if (key->key() == Qt::Key_Delete) {
        m_typed.clear();
        showTyped();
        return true;
    }
    const QString text = key->text();
    if (text.isEmpty() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return QDialog::eventFilter(watched, event);
    if (!text.at(0).isPrint() || !db::fitsWin1254(text))
        return QDialog::eventFilter(watched, event);
    if (text == QStringLiteral(" ") && m_typed.trimmed().isEmpty())
        return true;
    if (m_typed.size() + text.size() <= kTypedLength)
        typed(m_typed + text);
    return true;
}

} // namespace ui
