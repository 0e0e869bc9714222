/*
 * Builds the history dialog and serves three outputs from one panel of filter fields: the paged
 * grid, the print and the file export. The first showing fills the table choice and calls list(),
 * which checks the fields through filter(), reads the first page and remembers the filter and the
 * oldest entry number. readMore() goes on from those two, whatever the fields say by then. print()
 * and exportTo() take the fields as they stand and query the database themselves, so they do not
 * depend on how much the grid has loaded.
 */
#include "audit/screen/Tfrmislemgecmisi.h"

#include "audit/screen/HistoryModel.h"
#include "consent/PersonalData.h"
#include "session/Tdm.h"
#include "ui/DateEdit.h"
#include "ui/EnterMovesFocus.h"
#include "ui/GridExport.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace audit {

namespace {
// Serves as window title, report title and the basis of the proposed export file name.
const QString kTitle = QStringLiteral("İşlem Geçmişi");
// Stands at index 0 of the table choice; filter() knows it by that position, not by its text.
const QString kAllTables = QStringLiteral("(Tümü)");

// A changed column as the reader knows it, with its stored name for the exact one: "Toplam Ödenen
// (TUTAR)"; a column without a caption of its own by its name alone.
QString columnCaption(const QString& table, const QString& column) {
    const QString caption = consent::dumpCaption(table, column);
    // Without the last test, a caption equal to the stored name would read "TUTAR (TUTAR)".
    if (caption.isEmpty() || caption.startsWith(QStringLiteral("Diğer Bilgi")) || caption == column)
        return column;
    return QStringLiteral("%1 (%2)").arg(caption, column);
}

// Groups digits the Turkish way whatever the system's locale is: 10000 gives "10.000".
QString turkishNumber(qint64 n) {
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(n);
}
} // namespace

// The dialog keeps a reference to dm, so dm has to outlive it. The model and the widgets are its
// children and are destroyed with it.
Tfrmislemgecmisi::Tfrmislemgecmisi(Tdm& dm, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_model(new HistoryModel(this)),
      m_previewer(reports::previewThrough(dm.messages())) {
    setObjectName(QStringLiteral("Tfrmislemgecmisi"));
    setWindowTitle(kTitle);

    m_customer = new QLineEdit(this);
    m_customer->setObjectName(QStringLiteral("customer"));
    m_choose = new QPushButton(QStringLiteral("Müşteri Seç"), this);
    // Stays hidden until setCustomerChooser() hands over a function to call.
    m_choose->setVisible(false);
    m_customerName = new QLabel(this);
    m_customerName->setObjectName(QStringLiteral("customerName"));
    m_user = new QLineEdit(this);
    m_user->setObjectName(QStringLiteral("user"));
    m_user->setMaxLength(60);
    m_table = new QComboBox(this);
    m_table->setObjectName(QStringLiteral("table"));
    m_table->addItem(kAllTables);
    m_from = new ui::DateEdit(this);
    m_from->setObjectName(QStringLiteral("from"));
    m_to = new ui::DateEdit(this);
    m_to->setObjectName(QStringLiteral("to"));

    auto* customerRow = new QHBoxLayout;
    customerRow->addWidget(m_customer, 1);
    customerRow->addWidget(m_choose);
    customerRow->addWidget(m_customerName, 1);
    auto* left = new QFormLayout;
    left->addRow(QStringLiteral("Müşteri Kayıt No"), customerRow);
    left->addRow(QStringLiteral("Kullanıcı"), m_user);
    left->addRow(QStringLiteral("Tablo"), m_table);
    auto* right = new QFormLayout;
    right->addRow(QStringLiteral("Başlangıç Tarihi"), m_from);
    right->addRow(QStringLiteral("Bitiş Tarihi"), m_to);
    auto* panel = new QHBoxLayout;
    panel->addLayout(left, 2);
    panel->addLayout(right, 1);

    auto* listButton = new QPushButton(QStringLiteral("Listele"), this);
    listButton->setDefault(true);
    m_more = new QPushButton(QStringLiteral("Daha Fazla"), this);
    // The enabled state is also the record of whether older entries remain: readMore() and
    // showNote() both read it.
    m_more->setEnabled(false);
    auto* printButton = new QPushButton(QStringLiteral("Yazdır"), this);
    auto* xlsxButton = new QPushButton(QStringLiteral("Excel'e Aktar"), this);
    auto* csvButton = new QPushButton(QStringLiteral("CSV'ye Aktar"), this);
    auto* closeButton = new QPushButton(QStringLiteral("Kapat"), this);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {listButton, m_more, printButton, xlsxButton, csvButton})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(closeButton);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("grid"));
    // Given before anything is listed, because the model applies the captions as it appends.
    m_model->setCaptions(columnCaption);
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setWordWrap(true);
    m_grid->verticalHeader()->hide();
    // The old and new values share the room left; the rest keep to what they hold, and never to
    // less than their caption.
    const int widths[] = {135, 110, 130, 80, 80, 65, 75, 100};
    // The header has its sections only once the model is set, so the sizing has to follow
    // setModel().
    QHeaderView* header = m_grid->horizontalHeader();
    // Covers columns 0 to 7. The larger number wins: a width of 65 under a caption that needs 90
    // gives 90.
    for (int i = 0; i < int(std::size(widths)); ++i)
        header->resizeSection(i, std::max(widths[i], header->sectionSizeHint(i)));
    for (const int values : {8, 9})
        m_grid->horizontalHeader()->setSectionResizeMode(values, QHeaderView::Stretch);
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("note"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panel);
    layout->addLayout(buttons);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_note);
    resize(1180, 720);

    connect(listButton, &QPushButton::clicked, this, [this] { list(); });
    connect(m_more, &QPushButton::clicked, this, [this] { readMore(); });
    connect(printButton, &QPushButton::clicked, this, [this] { print(); });
    connect(xlsxButton, &QPushButton::clicked, this, [this] { exportTo(ui::ExportFormat::Xlsx); });
    connect(csvButton, &QPushButton::clicked, this, [this] { exportTo(ui::ExportFormat::Csv); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_choose, &QPushButton::clicked, this, [this] {
        if (!m_chooser)
            return;
        // Zero or less means that no customer was chosen, and the field and the grid stay as they
        // were. Otherwise the listing starts at once, under whatever the other fields hold.
        if (const int customer = m_chooser(); customer > 0) {
            m_customer->setText(QString::number(customer));
            list();
        }
    });
    ui::EnterMovesFocus::install(this);
}

Tfrmislemgecmisi::~Tfrmislemgecmisi() = default;

// Fills the field without listing: before the first showing, showEvent() takes it up; later,
// list() has to be called. Zero or less empties the field, which means all customers.
void Tfrmislemgecmisi::setCustomer(int customer) {
    m_customer->setText(customer > 0 ? QString::number(customer) : QString());
}

// An empty function hides the button again.
void Tfrmislemgecmisi::setCustomerChooser(std::function<int()> chooser) {
    m_chooser = std::move(chooser);
    m_choose->setVisible(bool(m_chooser));
}

void Tfrmislemgecmisi::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Showing the dialog again keeps its lines and its table choice instead of querying anew.
    if (m_listed)
        return;
    loadTables();
    list();
}

void Tfrmislemgecmisi::loadTables() {
    QStringList tables;
    // On failure the choice keeps the items it had, and showEvent() goes on to list.
    if (const db::Outcome o = tablesInTrail(m_dm.database(), &tables); !o) {
        m_dm.messages().error(o.error);
        return;
    }
    // The choice is remembered by its text, because refilling can move it to another index. When
    // the table is no longer there, findText() gives -1 and the selection falls back to index 0,
    // all tables.
    const QString current = m_table->currentText();
    m_table->clear();
    m_table->addItem(kAllTables);
    m_table->addItems(tables);
    m_table->setCurrentIndex(std::max(0, m_table->findText(current)));
}

// Writes *out only when all the fields pass, so a refused panel leaves the caller's filter
// untouched. An empty field leaves its part at the default, which sets no limit.
bool Tfrmislemgecmisi::filter(HistoryFilter* out) const {
    HistoryFilter f;
    const QString customer = m_customer->text().trimmed();
    if (!customer.isEmpty()) {
        bool isNumber = false;
        f.customer = customer.toInt(&isNumber);
        // toInt() refuses "12a" and numbers too large for an int; "0" and "-5" do parse and are
        // refused by the second test.
        if (!isNumber || f.customer <= 0) {
            m_dm.messages().warning(
                QStringLiteral(
                    "\"Müşteri Kayıt No\" alanına müşterinin numarasını giriniz; \"%1\" bir müşteri numarası "
                    "değil.")
                    .arg(customer));
            return false;
        }
    }
    f.user = m_user->text().trimmed();
    if (m_table->currentIndex() > 0)
        f.table = m_table->currentText();
    const std::pair<ui::DateEdit*, QString> dates[] = {{m_from, QStringLiteral("Başlangıç Tarihi")},
                                                       {m_to, QStringLiteral("Bitiş Tarihi")}};
    for (const auto& [edit, caption] : dates) {
        const ui::TypedDate typed = edit->typed();
        // Text that is no date stops here with a warning. An empty field passes with an invalid
        // date, which leaves that end of the range open.
        if (typed.kind == ui::TypedDate::Kind::NoDate) {
            m_dm.messages().warning(ui::dateRefusal(caption, edit->text()));
            return false;
        }
        (edit == m_from ? f.from : f.to) = typed.date;
    }
    // The order matters only when both ends are given. Equal dates pass, so that a single day can
    // be asked for.
    if (f.from.isValid() && f.to.isValid() && f.to < f.from) {
        m_dm.messages().warning(QStringLiteral("\"Bitiş Tarihi\" \"Başlangıç Tarihi\"nden önce olamaz."));
        return false;
    }
    *out = f;
    return true;
}

bool Tfrmislemgecmisi::list() {
    // Set before the checks, so even a refused filter or a failed query counts as the first
    // listing and showEvent() does not repeat it.
    m_listed = true;
    HistoryFilter f;
    if (!filter(&f))
        return false;
    QList<HistoryEntry> entries;
    bool more = false;
    // The 0 starts at the newest entry. Until this read succeeds no member of the listing is
    // touched, so after an error the old lines still match m_shown and m_oldest.
    if (const db::Outcome o = readHistory(m_dm.database(), f, 0, kPageEntries, &entries, &more); !o) {
        m_dm.messages().error(o.error);
        return false;
    }
    m_shown = f;
    m_customerName->setText(customerText(f.customer));
    m_model->clear();
    m_model->append(entries);
    m_entries = int(entries.size());
    // Entries come newest first, so the last one is where the next page begins. With entries 950
    // down to 751 read, m_oldest is 751 and readMore() asks for what lies before it. Zero, for an
    // empty list, makes readMore() return at once.
    m_oldest = entries.isEmpty() ? 0 : entries.last().number;
    // Has to precede showNote(), which picks its wording by this button.
    m_more->setEnabled(more);
    showNote();
    return true;
}

bool Tfrmislemgecmisi::readMore() {
    // Nothing listed yet, or nothing older left: false without a message.
    if (m_oldest <= 0 || !m_more->isEnabled())
        return false;
    QList<HistoryEntry> entries;
    bool more = false;
    // Uses m_shown rather than the fields, since these may have been edited after the listing and
    // the grid would then mix the lines of two filters.
    if (const db::Outcome o = readHistory(m_dm.database(), m_shown, m_oldest, kPageEntries, &entries, &more);
        !o) {
        m_dm.messages().error(o.error);
        return false;
    }
    m_model->append(entries);
    m_entries += int(entries.size());
    // An empty page keeps the old position; a 0 here would mean starting again from the newest.
    if (!entries.isEmpty())
        m_oldest = entries.last().number;
    m_more->setEnabled(more);
    showNote();
    return true;
}

// A failed lookup gives an empty text without a message, since the name only accompanies the
// number. A customer without a card is said to be deleted, as the trail can outlast the card.
QString Tfrmislemgecmisi::customerText(int customer) const {
    if (customer <= 0)
        return {};
    QString name;
    bool found = false;
    if (const db::Outcome o = customerName(m_dm.database(), customer, &name, &found); !o)
        return {};
    return found ? name : QStringLiteral("(kartı silinmiş)");
}

// Counts entries, not grid rows: an entry can take several lines.
void Tfrmislemgecmisi::showNote() {
    m_note->setText(m_more->isEnabled()
                        ? QStringLiteral("En yeni %1 işlem gösteriliyor; daha eskileri için \"Daha Fazla\".")
                              .arg(turkishNumber(m_entries))
                        : QStringLiteral("%1 işlem gösteriliyor.").arg(turkishNumber(m_entries)));
}

QString Tfrmislemgecmisi::filterText(const HistoryFilter& f) const {
    QStringList parts;
    // Trimming removes the blank left after the number when customerText() has no name to give.
    if (f.customer > 0)
        parts << QStringLiteral("Müşteri Kayıt No: %1 %2")
                     .arg(f.customer)
                     .arg(customerText(f.customer))
                     .trimmed();
    if (!f.user.isEmpty())
        parts << QStringLiteral("Kullanıcı: %1").arg(f.user);
    if (!f.table.isEmpty())
        parts << QStringLiteral("Tablo: %1").arg(f.table);
    // With one end open, its side of the dash stays empty, because an invalid date gives an empty
    // text.
    if (f.from.isValid() || f.to.isValid())
        parts << QStringLiteral("Tarih: %1 - %2")
                     .arg(f.from.toString(QStringLiteral("dd.MM.yyyy")),
                          f.to.toString(QStringLiteral("dd.MM.yyyy")));
    return parts.join(QStringLiteral("   "));
}

// Reads all entries under the fields as they are now, page by page, and hands them to the
// previewer, whose result it returns. A refused filter, a failed read, too many entries or no rows
// end it earlier with a message and false.
bool Tfrmislemgecmisi::print() {
    HistoryFilter f;
    if (!filter(&f))
        return false;
    reports::ReportData data;
    // The keys C0, C1 and so on follow the order of historyCaptions(). The values of lineValues()
    // are matched to them by position, so both orders have to agree.
    for (int i = 0; i < historyCaptions().size(); ++i)
        data.columns << QStringLiteral("C%1").arg(i);
    qint64 before = 0;
    int entries = 0;
    // Starts as true to get the first page; after that readHistory() says whether another one
    // follows.
    for (bool more = true; more;) {
        QList<HistoryEntry> page;
        if (const db::Outcome o = readHistory(m_dm.database(), f, before, 1000, &page, &more); !o) {
            m_dm.messages().error(o.error);
            return false;
        }
        entries += int(page.size());
        // Tested before the page is turned into rows. With full pages of 1000, the tenth reaches
        // exactly 10000 and passes, and the eleventh is refused. The limit is on entries, so the
        // printed rows can be more.
        if (entries > kPrintEntries) {
            m_dm.messages().warning(QStringLiteral("Yazdırılacak işlem sayısı %1'den fazla. Lütfen müşteri, "
                                                   "kullanıcı, tablo ya da tarih ile listeyi daraltınız.")
                                        .arg(turkishNumber(kPrintEntries)));
            return false;
        }
        for (const HistoryEntry& e : page)
            for (const HistoryLine& l : linesOf(e, columnCaption))
                data.rows.append(lineValues(l));
        // Moves the position below this page, just as m_oldest does for the grid.
        if (!page.isEmpty())
            before = page.last().number;
    }
    if (data.rows.isEmpty()) {
        m_dm.messages().information(QStringLiteral("Yazdırılacak işlem bulunamadı."));
        return false;
    }
    QList<reports::Column> columns;
    // Matched to the captions by position; a caption beyond the end of this list gets the width 1.
    const QList<double> widths = {1.5, 1.3, 1.2, 1, 1, 0.8, 0.8, 1.2, 1.6, 1.6};
    const QStringList captions = historyCaptions();
    for (int i = 0; i < captions.size(); ++i)
        columns.append({captions.at(i), reports::Field{{data.columns.at(i)}}, widths.value(i, 1)});
    reports::ReportTemplate tpl =
        reports::listReport(kTitle, {QStringLiteral("İŞLEM GEÇMİŞİ"), filterText(f)}, columns);
    tpl.orientation = QPageLayout::Landscape;
    return m_previewer(tpl, data, reports::ReportContext::fromInstitution(m_dm.IBKOOP()), this);
}

// The filter is checked before the file is asked for, so a wrong field is reported before a name
// has been chosen. Returns true only when the file was written.
bool Tfrmislemgecmisi::exportTo(ui::ExportFormat format) {
    HistoryFilter f;
    if (!filter(&f))
        return false;
    const QString proposed = ui::proposedExportPath(kTitle, format);
    const bool xlsx = format == ui::ExportFormat::Xlsx;
    QString path = m_dm.messages().askFile(
        {FileQuestion::Kind::Save, xlsx ? QStringLiteral("Excel'e Aktar") : QStringLiteral("CSV'ye Aktar"),
         proposed, xlsx ? QStringLiteral("Excel (*.xlsx)") : QStringLiteral("CSV (*.csv)")});
    // An empty path means the question was cancelled, which needs no message.
    if (path.isEmpty())
        return false;
    const QString extension = xlsx ? QStringLiteral(".xlsx") : QStringLiteral(".csv");
    // "liste" becomes "liste.xlsx", while "LISTE.XLSX" stays as it is.
    if (!path.endsWith(extension, Qt::CaseInsensitive))
        path += extension;
    ui::ExportQuery query;
    // Gives the condition as text and puts the values it refers to into query.params. It is empty
    // when nothing is filtered, and WHERE must then be left out too.
    const QString where = historyCondition(f, &query.params);
    const QString condition = where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where;
    query.sql = historyColumns() + condition + QStringLiteral(" ORDER BY SIRA DESC");
    // Shares the condition with the listing, so both cover the same entries. It counts entries,
    // which expand can turn into more lines.
    query.countSql = QStringLiteral("SELECT COUNT(*) FROM LAV_ISLEM_GECMISI") + condition;
    // Copied only now, after historyCondition() has filled the parameters.
    query.countParams = query.params;
    // The number column is recognised by its caption, so changing that text in historyCaptions()
    // alone would export the customer numbers as text.
    for (const QString& caption : historyCaptions())
        query.columns.append(
            {caption, caption == QStringLiteral("Müşteri Kayıt No") ? ui::Format::Number : ui::Format::Text});
    // Turns one database row into the lines the grid would show for it, with the same captions.
    // entryOf() reads the row as historyColumns() selected it, so the SELECT above has to keep
    // those columns.
    query.expand = [](const db::Row& row) {
        QList<db::Row> out;
        for (const HistoryLine& l : linesOf(entryOf(row), columnCaption))
            out.append(lineValues(l));
        return out;
    };
    // A failure is said by the export itself; a cancel says nothing.
    const ui::ExportResult result =
        ui::runExport(this, m_dm.messages(), m_dm.database(), query, format, path);
    if (!result.written)
        return false;
    m_dm.messages().information(
        QStringLiteral("Listenin %1 satırı dosyaya aktarıldı:\n%2").arg(turkishNumber(result.rows), path));
    return true;
}

} // namespace audit
