/*
 * Runs the accounting print dialogs: the income and expense lists, the business ledger, the cash
 * book and the day-end list. Each dialog takes its dates or filter from its widgets first, then
 * has LedgerStore functions read the rows in a background unit, and finally hands a built report
 * to the preview. A false return from one stage ends the run, so nothing is previewed from refused
 * input or a failed read. The list, ledger and cash book dialogs close after the preview, while
 * the day-end dialog stays open and can also export its lines to a file.
 */
#include "accounting/ReportScreens.h"

#include "accounting/AccountingReports.h"
#include "reports/ReportPreview.h"
#include "session/Tdm.h"
#include "ui/DateEdit.h"
#include "ui/EnterMovesFocus.h"
#include "ui/Job.h"
#include "ui/ListExport.h"
#include "ui/Progress.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using accounting::EntryKind;

namespace accounting {

// On refusal *day keeps its old value. A true return does not promise a valid day, because an
// empty box also succeeds; callers that need a date must still test isValid() or bounded().
bool readDateBox(const ui::DateEdit* box, const QString& caption, Messages& messages, QDate* day) {
    const ui::TypedDate typed = box->typed();
    if (typed.kind == ui::TypedDate::Kind::NoDate) {
        messages.warning(ui::dateRefusal(caption, box->text()));
        return false;
    }
    *day = typed.kind == ui::TypedDate::Kind::Date ? typed.date : QDate();
    return true;
}

} // namespace accounting

namespace {

// A date box that must hold a date and is empty.
QString dateMissing(const QString& caption) {
    return QStringLiteral("\"%1\" alanına bir tarih yazınız (gg.aa.yyyy, örneğin 14.03.2024).").arg(caption);
}

QString noRows() {
    return QStringLiteral("Rapora uygun kayıt bulunamadı.");
}

// Reads in a unit off the window's thread, under a progress dialog with "İptal".
bool readInBackground(QWidget* parent, Tdm& dm, const std::function<db::Outcome(QSqlDatabase)>& read) {
    // The lambda holds read by reference, and callers' reads in turn fill their local variables,
    // so this relies on the job being over when runUnitJob returns. The read must use the db it is
    // given: a Qt connection may only be used in the thread that opened it.
    const ui::UnitJobEnd end =
        ui::runUnitJob(parent, dm.messages(), dm.database(), QStringLiteral("Rapor hazırlanıyor..."),
                       [&](QSqlDatabase db, const db::StillWanted&) { return read(db); });
    // Callers simply stop on false. They add no message of their own, since the job was handed
    // dm.messages().
    return bool(end);
}

void preview(Tdm& dm, const accounting::PrintJob& job, QWidget* parent) {
    reports::preview(dm.messages(), job.tpl, job.data, reports::ReportContext::fromInstitution(dm.IBKOOP()),
                     parent);
}

} // namespace

// The income and expense lists.

namespace {

// Called while EntryListScreen is still being constructed, so it works from its parameters and not
// from the screen's members. It queries the item names directly on the window's connection.
ui::FilterSpec entryListSpec(Tdm& dm, EntryKind kind, std::function<void()> print) {
    const bool income = kind == EntryKind::Income;
    QList<db::Row> items;
    const db::Outcome o = accounting::items(dm.database(), accounting::itemTableOf(kind), &items);
    // A failed read is reported but does not stop the screen: it opens with whatever names were
    // read, and the other fields still work.
    if (!o)
        dm.messages().error(o.error);
    // The filter compares the item's name, so a name held by two items needs only one entry: rows
    // "Kira", "Su", "Kira" give the choices "Kira", "Su" and the blank one.
    QStringList names;
    for (const db::Row& r : items)
        if (!names.contains(r.value(1).toString()))
            names.append(r.value(1).toString());
    // The blank choice lets the user take the filter off again, because a condition is added only
    // for a filled field.
    names.append(QString());
    const QStringList payments =
        income ? QStringList{"Nakit", "Banka",  "Banka1", "Banka2",      "Kasa",  "Çek", "Senet",
                             "Elden", "Havake", "Eft",    "Kredi Kartı", "Diğer", ""}
               : QStringList{"Nakit", "Kredi Kartı", "Havale", "EFT",   "Çek",
                             "Senet", "Mail Order",  "Banka",  "Elden", ""};
    // The column names here are not table columns but the keys that entryFilterConditions() uses,
    // so both must change together. The second order has no SQL and leaves the rows in stored
    // order.
    return {
        .title = income ? QStringLiteral("Genel Gelir Raporları") : QStringLiteral("Genel Masraf Raporları"),
        .objectName = income ? QStringLiteral("Tfrmgenelgelir") : QStringLiteral("TFrmgenelgider"),
        .fields = {{.column = "TARIH1",
                    .caption = income ? QStringLiteral("Ödeme Tarihi") : QStringLiteral("İşlem Tarihi"),
                    .editor = ui::Editor::Date},
                   {.column = "TARIH2", .caption = "", .editor = ui::Editor::Date, .besidePrevious = true},
                   {.column = "ITEM",
                    .caption = income ? QStringLiteral("Gelir Adı") : QStringLiteral("Ödeme Türü"),
                    .editor = ui::Editor::Choice,
                    .values = names},
                   {.column = "ODEMETIPI",
                    .caption = "Ödeme Tipi",
                    .editor = ui::Editor::Choice,
                    .values = payments}},
        .conditions = accounting::entryFilterConditions(),
        .orders = {{QStringLiteral("İşlem Tarihine Göre Sırala"), accounting::entryDateOrder()}, {QString()}},
        .commands = {{QStringLiteral("Rapor Al"), std::move(print), QStringLiteral("print")}},
        .closeCaption = QStringLiteral("Vazgeç")};
}

} // namespace

// The base class is built before m_dm and m_kind are set. The lambda that calls print() is
// therefore only stored in the spec here; it must not run until construction is complete.
EntryListScreen::EntryListScreen(Tdm& dm, EntryKind kind, QWidget* parent)
    : ui::FilterScreen(dm.database(), dm.messages(), entryListSpec(dm, kind, [this] { print(); }), parent),
      m_dm(dm), m_kind(kind) {}

bool EntryListScreen::print() {
    // No value means the filter was refused, which differs from a condition that is present but
    // empty and lists everything.
    const std::optional<ui::Condition> filter = condition();
    if (!filter)
        return false;
    // The order and the mode are taken before the job starts, because the read runs off the
    // window's thread and must not touch widgets. The totals take no order, so it matters only for
    // the detailed list.
    const QString order = orderBy();
    // Only 2 selects the totals; every other value gives the detailed list. One copy of the mode
    // decides both the query and the report, which have to agree: totals rows have three columns,
    // detailed rows eight.
    const int mode = m_dm.ReportMode;
    reports::ReportData rows;
    if (!readInBackground(this, m_dm, [&](QSqlDatabase db) {
            return mode == 2 ? accounting::entryTotals(db, m_kind, *filter, &rows)
                             : accounting::entryList(db, m_kind, *filter, order, &rows);
        }))
        return false;
    // An empty result leaves the screen open, so the user can loosen the filter and try again.
    if (rows.isEmpty()) {
        m_dm.messages().information(noRows());
        return false;
    }
    preview(m_dm,
            mode == 2 ? accounting::entryTotalsReport(m_kind, rows)
                      : accounting::entryListReport(m_kind, rows),
            this);
    accept();
    return true;
}

namespace {
// The ledger and cash-book screens: their command and "Çıkış" above the period's two date boxes.
void layOutPeriodScreen(QDialog* screen, QWidget* command, ui::DateEdit* from, ui::DateEdit* to) {
    // The widgets and inner layouts are created without a parent. They pass to the dialog when
    // they are added to the layout installed on it, so none of them needs deleting by hand.
    auto* box = new QGroupBox(QStringLiteral("İşlem Tarihi"));
    auto* h = new QHBoxLayout(box);
    h->addWidget(from);
    h->addWidget(to);
    auto* close = new QPushButton(QStringLiteral("Çıkış"));
    QObject::connect(close, &QPushButton::clicked, screen, &QDialog::reject);
    auto* bar = new QHBoxLayout;
    bar->addWidget(command);
    bar->addWidget(close);
    bar->addStretch();
    auto* v = new QVBoxLayout(screen);
    v->addLayout(bar);
    v->addWidget(box);
    v->addStretch();
    for (ui::DateEdit* d : {from, to})
        d->setFixedWidth(150);
    // Added after both date boxes, the stretch takes up the spare width and keeps them at the
    // left.
    h->addStretch();
    screen->resize(480, 160);
    new ui::EnterMovesFocus(screen);
}
} // namespace

// The business ledger.

Tfrmisletmedefteri::Tfrmisletmedefteri(Tdm& dm, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_from(new ui::DateEdit), m_to(new ui::DateEdit) {
    setObjectName(QStringLiteral("Tfrmisletmedefteri"));
    setWindowTitle(QStringLiteral("İşletme Defteri Hazırla"));
    m_from->setObjectName(QStringLiteral("from"));
    m_to->setObjectName(QStringLiteral("to"));
    // The ledger opens with a complete period, from the start of 2010 to today, so it can be
    // printed without typing a date.
    m_from->setDate(QDate(2010, 1, 1));
    m_to->setDate(QDate::currentDate());
    auto* menuButton = new QToolButton;
    menuButton->setObjectName(QStringLiteral("reports"));
    menuButton->setText(QStringLiteral("Rapor Hazırla"));
    // The button has no action of its own: a click opens the menu at once, and the choice there
    // decides which ledger is printed.
    menuButton->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(menuButton);
    menu->addAction(QStringLiteral("İşletme Defteri Yazdır"), this, [this] { printSimple(); });
    menu->addAction(QStringLiteral("Detaylı İşletme Defteri Yazdır"), this, [this] { printDetailed(); });
    menuButton->setMenu(menu);
    layOutPeriodScreen(this, menuButton, m_from, m_to);
}

bool Tfrmisletmedefteri::printSimple() {
    return print(false);
}

bool Tfrmisletmedefteri::printDetailed() {
    return print(true);
}

// Both ledgers read exactly the same data and differ only in the report built from it. A period
// without rows is still previewed, with no message as on the list screens.
bool Tfrmisletmedefteri::print(bool detailed) {
    Messages& messages = m_dm.messages();
    const QString caption = QStringLiteral("İşlem Tarihi");
    accounting::Period period;
    // The first refused box ends the test, so two bad dates give one message, not two. Both boxes
    // share a caption, and the message quotes the typed text.
    if (!accounting::readDateBox(m_from, caption, messages, &period.from) ||
        !accounting::readDateBox(m_to, caption, messages, &period.to))
        return false;
    // The ledger is always of a period: an empty box is refused like a wrong one.
    if (!period.bounded()) {
        messages.warning(dateMissing(caption));
        return false;
    }
    accounting::LedgerData data;
    // The four reads run one after another on the same connection. Each starts only if the one
    // before succeeded, so o ends up holding the first error: if the expense rows fail, the income
    // rows and totals are never read.
    if (!readInBackground(this, m_dm, [&](QSqlDatabase db) {
            db::Outcome o = accounting::customerRows(db, period, &data.customer);
            if (o)
                o = accounting::generalRows(db, EntryKind::Expense, period, &data.expense);
            if (o)
                o = accounting::generalRows(db, EntryKind::Income, period, &data.income);
            if (o)
                o = accounting::ledgerTotals(db, period, &data.totals);
            return o;
        }))
        return false;
    // The detailed ledger is given the period as the user typed it, while the simple one receives
    // no period at all.
    preview(m_dm,
            detailed
                ? accounting::detailedLedgerReport(data, m_from->text().trimmed(), m_to->text().trimmed())
                : accounting::simpleLedgerReport(data),
            this);
    accept();
    return true;
}

// The cash book.

Tfrmhesapdefteri::Tfrmhesapdefteri(Tdm& dm, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_from(new ui::DateEdit), m_to(new ui::DateEdit) {
    setObjectName(QStringLiteral("Tfrmhesapdefteri"));
    setWindowTitle(QStringLiteral("Gelir Gider Kasa Defteri"));
    m_from->setObjectName(QStringLiteral("from"));
    m_to->setObjectName(QStringLiteral("to"));
    auto* printButton = new QPushButton(QStringLiteral("Kasa Defteri Oluştur"));
    printButton->setObjectName(QStringLiteral("print"));
    connect(printButton, &QPushButton::clicked, this, [this] { print(); });
    layOutPeriodScreen(this, printButton, m_from, m_to);
}

// Unlike the ledger, this does not insist on a bounded period. One empty box is enough to drop the
// limit: 01.03.2024 with an empty second box covers every row, not just those from March onwards.
bool Tfrmhesapdefteri::print() {
    Messages& messages = m_dm.messages();
    const QString caption = QStringLiteral("İşlem Tarihi");
    accounting::Period period;
    if (!accounting::readDateBox(m_from, caption, messages, &period.from) ||
        !accounting::readDateBox(m_to, caption, messages, &period.to))
        return false;
    accounting::CashBookData data;
    // The same chain as in the ledger, but with sums grouped by payment method instead of single
    // rows. The first failure skips the remaining reads.
    if (!readInBackground(this, m_dm, [&](QSqlDatabase db) {
            db::Outcome o = accounting::customerGroups(db, period, &data.customer);
            if (o)
                o = accounting::generalGroups(db, EntryKind::Expense, period, &data.expense);
            if (o)
                o = accounting::generalGroups(db, EntryKind::Income, period, &data.income);
            if (o)
                o = accounting::ledgerTotals(db, period, &data.totals);
            return o;
        }))
        return false;
    preview(m_dm, accounting::cashBookReport(data), this);
    accept();
    return true;
}

// The day-end list.

Tfrmgunsonu::Tfrmgunsonu(Tdm& dm, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_day(new ui::DateEdit), m_institution(new QComboBox) {
    setObjectName(QStringLiteral("Tfrmgunsonu"));
    setWindowTitle(QStringLiteral("Gün Sonu"));
    m_day->setObjectName(QStringLiteral("day"));
    m_day->setDate(QDate::currentDate());
    QList<db::Row> rows;
    const db::Outcome o = accounting::institutions(dm.database(), &rows);
    // After a failed read the box still offers "Tüm Merkezler", so the dialog remains usable.
    if (!o)
        dm.messages().error(o.error);
    // The name is shown and the code is kept as the item's data, in the text form that read()
    // later passes to the queries.
    for (const db::Row& r : rows)
        m_institution->addItem(r.value(1).toString(), accounting::accountNumberText(r.value(0)));
    // The empty code stands for all centres. This entry must stay last, because the preselection
    // below falls back to the last index.
    m_institution->addItem(QStringLiteral("Tüm Merkezler"), QString());
    // findData gives -1 when the session's code is not in the list. With three institutions at
    // indexes 0 to 2, count() is 4 and the fallback is index 3, all centres.
    const int current = m_institution->findData(dm.InstitutionCode);
    m_institution->setCurrentIndex(current >= 0 ? current : m_institution->count() - 1);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Tarih"), m_day);
    form->addRow(QStringLiteral("Güzellik Merkezi"), m_institution);
    auto* printButton = new QPushButton(QStringLiteral("Gün Sonu Yazdır"));
    printButton->setObjectName(QStringLiteral("print"));
    auto* xlsx = new QPushButton(QStringLiteral("Excel'e Aktar"));
    auto* csv = new QPushButton(QStringLiteral("CSV'ye Aktar"));
    auto* close = new QPushButton(QStringLiteral("Çıkış"));
    connect(printButton, &QPushButton::clicked, this, [this] { print(); });
    connect(xlsx, &QPushButton::clicked, this, [this] { exportList(true); });
    connect(csv, &QPushButton::clicked, this, [this] { exportList(false); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {printButton, xlsx, csv, close})
        bar->addWidget(b);
    bar->addStretch();
    auto* v = new QVBoxLayout(this);
    v->addLayout(bar);
    v->addLayout(form);
    v->addStretch();
    m_day->setFixedWidth(150);
    resize(520, 180);
    new ui::EnterMovesFocus(this);
}

// Checks the inputs for both printing and exporting. With a null out it stops after filling day
// and institution, since the export runs a query of its own.
bool Tfrmgunsonu::read(accounting::DayEnd* out, QDate* day, QString* institution) {
    if (!accounting::readDateBox(m_day, QStringLiteral("Tarih"), m_dm.messages(), day))
        return false;
    // An empty box gets through readDateBox with a null date, so it has to be refused here.
    if (!day->isValid()) {
        m_dm.messages().warning(dateMissing(QStringLiteral("Tarih")));
        return false;
    }
    *institution = m_institution->currentData().toString();
    if (!out)
        return true;
    return readInBackground(
        this, m_dm, [&](QSqlDatabase db) { return accounting::readDayEnd(db, *day, *institution, out); });
}

bool Tfrmgunsonu::print() {
    accounting::DayEnd dayEnd;
    QDate day;
    QString institution;
    if (!read(&dayEnd, &day, &institution))
        return false;
    // The report gets a centre's name only when one was chosen; for all centres the name is left
    // empty.
    preview(m_dm,
            accounting::dayEndReport(dayEnd, day,
                                     institution.isEmpty() ? QString() : m_institution->currentText()),
            this);
    return true;
}

bool Tfrmgunsonu::exportList(bool xlsx) {
    QDate day;
    QString institution;
    if (!read(nullptr, &day, &institution))
        return false;
    // The day is written with dots, which file names allow, so 14 March 2024 proposes "Gün Sonu
    // 14.03.2024" plus the extension.
    const QString name = QStringLiteral("Gün Sonu %1").arg(day.toString(QStringLiteral("dd.MM.yyyy")));
    const QString path = m_dm.messages().askFile(
        {.kind = FileQuestion::Kind::Save,
         .title = xlsx ? QStringLiteral("Excel'e Aktar") : QStringLiteral("CSV'ye Aktar"),
         .proposed = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QLatin1Char('/') +
                     name + (xlsx ? QStringLiteral(".xlsx") : QStringLiteral(".csv")),
         .filter = xlsx ? QStringLiteral("Excel (*.xlsx)") : QStringLiteral("CSV (*.csv)")});
    // An empty path means that the user closed the file question, so nothing is reported.
    if (path.isEmpty())
        return false;
    const ui::ExportQuery query = accounting::dayEndExport(day, institution);
    // Filled inside the job and read only after runJob has returned.
    ui::ExportResult result;
    const ui::JobEnd end = ui::runJob(
        this, m_dm.messages(), m_dm.database(), {QStringLiteral("Liste aktarılıyor...")},
        [&](db::Worker::Control& c) {
            // The writer uses the worker's own connection. Its progress callback passes back
            // whether the job is still wanted, which is how a cancel reaches the writing loop.
            result = ui::writeList(c.database(), query, xlsx ? ui::ExportFormat::Xlsx : ui::ExportFormat::Csv,
                                   path, [&](qint64, qint64) { return c.stillWanted(); });
        });
    // This must come before the test of written: if the job never ran, result holds nothing
    // useful, and a cancel is the user's own choice and should not appear as an error.
    if (!end.ran || end.cancelled || result.cancelled)
        return false;
    if (!result.written) {
        m_dm.messages().error(result.error);
        return false;
    }
    m_dm.messages().information(QStringLiteral("Liste aktarıldı: %1").arg(path));
    return true;
}
