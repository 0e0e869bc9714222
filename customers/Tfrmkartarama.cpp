#include "customers/Tfrmkartarama.h"

#include "customers/CustomerLookup.h"
#include "customers/CustomerStore.h"
#include "session/Tdm.h"
#include "ui/BackgroundCount.h"
#include "ui/DataGrid.h"
#include "ui/Dataset.h"
#include "ui/DebouncedSearch.h"
#include "ui/LengthNotice.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// Long enough for any identity number, first name or surname; the search casts what is typed.
constexpr int kSearchLength = 60;
} // namespace

Tfrmkartarama::Tfrmkartarama(Tdm& dm, QWidget* parent)
    : QDialog(parent),
      m_list(new ui::Dataset(dm.database(), dm.messages(), customers::lookupListSpec(), this)),
      m_search(new QLineEdit(this)) {
    setObjectName(QStringLiteral("Tfrmkartarama"));
    setWindowTitle(QStringLiteral("Kayıt Arama İşlemi"));

    m_search->setObjectName(QStringLiteral("search"));
    ui::LengthNotice::limit(m_search, kSearchLength, QStringLiteral("Tc Ad Soyad Arama"));
    m_search->setClearButtonEnabled(true);
    m_search->installEventFilter(this);
    // The list is read a page at a time; the database counts the rows off the window's thread once
    // the typing pauses. A key typed cancels the count of the text before it at once (connected
    // before the search, which may read the new text's page at once and ask for its count).
    m_counter = new ui::BackgroundCount(m_list->database(), this);
    connect(m_search, &QLineEdit::textChanged, m_counter, &ui::BackgroundCount::cancel);
    m_searchDelay = new ui::DebouncedSearch(m_search, [this](const QString& text) { search(text); });

    m_grid =
        new ui::DataGrid(*m_list,
                         {{.column = "CARIKODU", .caption = "No", .format = ui::Format::Text, .width = 70},
                          {.column = "TCKIMLIKNO", .caption = "Tc Kimlik No", .width = 110},
                          {.column = "ADI", .caption = "Adı", .width = 150},
                          {.column = "SOYADI", .caption = "Soyadı", .width = 150}},
                         this);
    connect(m_grid, &ui::DataGrid::rowActivated, this, [this](int row) {
        if (m_list->moveTo(row))
            chooseCurrent();
    });
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("total"));
    m_count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(m_counter, &ui::BackgroundCount::counted, this, &Tfrmkartarama::showCount);
    connect(m_counter, &ui::BackgroundCount::failed, this, [this] {
        qint64 n = 0;
        if (m_list->countRows(&n))
            showCount(n);
    });
    connect(m_list, &ui::Dataset::reloaded, this, [this] {
        if (!m_list->canFetchMore()) {
            showCount(m_list->rowCount());
            return;
        }
        m_count->clear(); // no total of other rows while counting
        db::Params params;
        const QString sql = m_list->summarySql(QStringLiteral("COUNT(*)"), {}, &params);
        m_counter->request(sql, params);
    });

    auto* searchRow = new QFormLayout;
    searchRow->addRow(QStringLiteral(" Tc Ad Soyad Arama"), m_search);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_count);
    resize(560, 520);

    m_list->open();
    m_search->setFocus(Qt::OtherFocusReason);
}

Tfrmkartarama::~Tfrmkartarama() = default;

void Tfrmkartarama::showCount(qint64 n) {
    m_count->setText(QStringLiteral("Toplam : %L1").arg(n));
}

void Tfrmkartarama::search(const QString& text) {
    const customers::Condition c = customers::customerSearch(text);
    m_list->setFilter(c.where, c.params);
}

void Tfrmkartarama::chooseCurrent() {
    const QVariant key = m_list->key();
    m_chosen = key.isNull() ? 0 : int(key.toDouble());
    if (m_chosen > 0)
        accept();
    else
        reject();
}

bool Tfrmkartarama::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_searchDelay->flush(); // the rows of what was typed, not of the text before
            chooseCurrent();
            return true;
        }
        // The arrows move in the list without leaving the search field.
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            m_searchDelay->flush();
            if (key == Qt::Key_Down)
                m_list->next();
            else
                m_list->previous();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

int ChooseCustomer(Tdm& dm, QWidget* parent) {
    Tfrmkartarama lookup(dm, parent);
    lookup.exec();
    return lookup.chosen();
}
