/*
 * Drives the SQL console: a statement from the editor is checked, run as a job, and its result put
 * into the grid's model, the status line and the commands. Two pieces of state carry the paging:
 * the model's result says which rows are shown, and m_shownQuery holds the query that may be run
 * again for other pages or an export. Both change only after a successful run, so a failed one
 * leaves the earlier rows usable. Paging and export follow m_shownQuery, not the editor, whose
 * text may have been edited since.
 */
#include "console/Tfrmsql.h"

#include "console/ConsoleRules.h"
#include "schema/Upgrade.h"
#include "session/Settings.h"
#include "session/Tdm.h"
#include "ui/CommandBar.h"
#include "ui/Formats.h"
#include "ui/GridExport.h"
#include "ui/Job.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace console {

// The reset tells the grid that rows and columns both change; it also drops any model indexes the
// grid held on the old page.
void ResultModel::show(const StatementResult& result) {
    beginResetModel();
    m_result = result;
    endResetModel();
}

int ResultModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_result.rows.size());
}

int ResultModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_result.columns.size());
}

QVariant ResultModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    // value() gives an empty QVariant if the row is shorter than the column list, where at() would
    // be out of range.
    const QVariant v = m_result.rows.at(index.row()).value(index.column());
    if (role == Qt::DisplayRole)
        return ui::formatValue(v, ui::Format::Auto);
    if (role == Qt::TextAlignmentRole && ui::isNumeric(v))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant ResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return m_result.columns.value(section);
    // Row numbers continue over the pages: after 500 skipped rows the first row is headed 501.
    return QString::number(m_result.skipped + section + 1);
}

} // namespace console

using namespace console;

namespace {
// Groups digits the Turkish way: 12500 becomes "12.500".
QString number(qint64 n) {
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(n);
}
} // namespace

Tfrmsql::Tfrmsql(Tdm& dm, QWidget* parent) : QDialog(parent), m_dm(dm) {
    setObjectName(QStringLiteral("Tfrmsql"));
    setWindowTitle(QStringLiteral("SQL Ekranı"));

    auto* close = new QAction(this);
    connect(close, &QAction::triggered, this, &QDialog::reject);
    m_bar = new ui::CommandBar(nullptr, close, this, this);
    // The names given here are the keys updateCommands() looks the commands up by, so a renamed
    // page or export command must be renamed there too.
    m_bar->declare({
        {.caption = QStringLiteral("SQL Çalıştır"),
         .key = Qt::Key_F9,
         .run = [this] { run(); },
         .name = "run"},
        {.command = ui::Command::Close, .caption = QStringLiteral("Vazgeç")},
        {.caption = QStringLiteral("SQL ler"), .run = [this] { upgrade(); }, .name = "upgrade"},
        {.caption = QStringLiteral("Önceki Sayfa"),
         .run = [this] { previousPage(); },
         .name = "previousPage"},
        {.caption = QStringLiteral("Sonraki Sayfa"), .run = [this] { nextPage(); }, .name = "nextPage"},
        {.caption = QStringLiteral("Excel'e Aktar"),
         .run = [this] { exportRows(ui::ExportFormat::Xlsx); },
         .name = "exportXlsx"},
        {.caption = QStringLiteral("CSV'ye Aktar"),
         .run = [this] { exportRows(ui::ExportFormat::Csv); },
         .name = "exportCsv"},
    });

    m_editor = new QPlainTextEdit(this);
    m_editor->setObjectName(QStringLiteral("statement"));
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setStyleHint(QFont::Monospace);
    m_editor->setFont(mono);

    m_model = new ResultModel(this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("rows"));
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_status->setWordWrap(true);

    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(m_editor);
    split->addWidget(m_grid);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_bar);
    layout->addWidget(split, 1);
    layout->addWidget(m_status);
    resize(900, 640);
    // Needs the model and the declared commands, so it comes after both. The model is still empty,
    // which leaves paging and export disabled until a query has run.
    updateCommands();
    m_editor->setFocus();
}

bool Tfrmsql::admit(Tdm& dm, QWidget*) {
    // An empty password in the settings would let anyone in by typing nothing.
    const QString stored = dm.settings().adminPassword();
    if (stored.isEmpty()) {
        dm.messages().warning(
            QStringLiteral("Ayar dosyasında veritabanı yöneticisinin parolası (sunucu/parola) "
                           "boş. SQL Ekranı parolasız açılmaz."));
        return false;
    }
    const std::optional<QString> typed =
        dm.messages().askText({.title = QStringLiteral("SQL Ekranı"),
                               .label = QStringLiteral("Veritabanı yöneticisinin parolasını giriniz:"),
                               .masked = true});
    // No value means the question was called off, which ends silently. An empty answer is a value:
    // it goes on to the comparison and is reported as wrong, since the stored password is not
    // empty here.
    if (!typed)
        return false;
    if (samePassword(*typed, stored))
        return true;
    dm.messages().warning(QStringLiteral("Veritabanı yöneticisinin parolası yanlış. SQL Ekranı açılmadı."));
    return false;
}

bool Tfrmsql::run() {
    const QString text = m_editor->toPlainText();
    if (isBlank(text)) {
        m_dm.messages().error(QStringLiteral("Çalıştırılacak SQL komutu boş."));
        return false;
    }
    // Checked before any unit starts, because the unit itself does the commit or rollback.
    if (controlsTransaction(text)) {
        m_dm.messages().warning(QStringLiteral(
            "COMMIT, ROLLBACK, SAVEPOINT ve SET TRANSACTION komutları burada çalıştırılamaz: her komut "
            "kendi işleminde çalıştırılır ve hemen kaydedilir."));
        return false;
    }
    StatementResult result;
    const audit::Actor actor = audit::sessionActor(m_dm);
    // The job uses the connection it is handed, not the session's. It holds text, actor and result
    // by reference, so these must live until runUnitJob() returns, and result is read only after a
    // successful end.
    const ui::UnitJobEnd end =
        ui::runUnitJob(this, m_dm.messages(), m_dm.database(), QStringLiteral("SQL çalıştırılıyor..."),
                       [&](QSqlDatabase db, const db::StillWanted&) {
                           return runStatement(db, text, kPageRows, actor, &result);
                       });
    // The grid and m_shownQuery stay as they were, so the previous query can still be paged and
    // exported.
    if (!end) {
        m_status->setText(end.cancelled
                              ? QStringLiteral("Komut iptal edildi; hiçbir değişiklik yapılmadı.")
                              : QStringLiteral("Komut çalıştırılamadı; hiçbir değişiklik yapılmadı."));
        return false;
    }
    // A statement that returns rows but does not start with SELECT or WITH has its first page
    // shown, yet is not remembered: paging or exporting would run it again and repeat its changes.
    // This must be set before showResult(), which enables the commands by it.
    m_shownQuery = result.returnsRows && isPlainSelect(text) ? text : QString();
    showResult(result);
    emit statementCommitted(text, result.returnsRows ? qint64(result.rows.size()) : result.affected);
    return true;
}

void Tfrmsql::showResult(const StatementResult& result) {
    m_model->show(result);
    // A statement without rows reports its count, a query that found nothing says so, and
    // otherwise the range is shown: 500 rows skipped and 37 read give "501 - 537".
    if (!result.returnsRows) {
        m_status->setText(QStringLiteral("Komut çalıştırıldı ve kaydedildi: %1 satır etkilendi.")
                              .arg(number(result.affected)));
    } else if (result.rows.isEmpty() && result.skipped == 0) {
        m_status->setText(QStringLiteral("Sorgu hiç satır döndürmedi."));
    } else {
        QString text = QStringLiteral("%1 - %2 arası satırlar gösteriliyor")
                           .arg(number(result.skipped + 1), number(result.skipped + result.rows.size()));
        text += result.more ? QStringLiteral("; devamı için \"Sonraki Sayfa\".") : QStringLiteral(".");
        m_status->setText(text);
    }
    m_grid->resizeColumnsToContents();
    // Comes after the model took the new result, because the commands are enabled by the model's
    // values.
    updateCommands();
}

bool Tfrmsql::showPage(qint64 skip) {
    // The grid can show a full page of a statement that may not be repeated; nextPage() then gets
    // this far, and the request ends here.
    if (m_shownQuery.isEmpty())
        return false;
    StatementResult page;
    const QString text = m_shownQuery;
    const ui::UnitJobEnd end = ui::runUnitJob(
        this, m_dm.messages(), m_dm.database(), QStringLiteral("Satırlar okunuyor..."),
        [&](QSqlDatabase db, const db::StillWanted&) { return readPage(db, text, skip, kPageRows, &page); });
    // The page on show stays, and with it the position the next request counts from.
    if (!end)
        return false;
    showResult(page);
    return true;
}

bool Tfrmsql::nextPage() {
    const StatementResult& shown = m_model->result();
    if (!shown.more)
        return false;
    // more is set only on a full page, so this moves on by exactly kPageRows: from 500 skipped
    // rows to 1000. The number of skipped rows thus stays a multiple of the page size.
    return showPage(shown.skipped + shown.rows.size());
}

bool Tfrmsql::previousPage() {
    const StatementResult& shown = m_model->result();
    if (shown.skipped == 0)
        return false;
    // From the second page, 500 - 500 gives 0, the first page. The lower bound keeps the position
    // from going negative if a page ever starts within the first kPageRows rows.
    return showPage(std::max<qint64>(0, shown.skipped - kPageRows));
}

bool Tfrmsql::exportRows(ui::ExportFormat format) {
    if (m_shownQuery.isEmpty())
        return false;
    const bool xlsx = format == ui::ExportFormat::Xlsx;
    QString path = m_dm.messages().askFile(
        {FileQuestion::Kind::Save, xlsx ? QStringLiteral("Excel'e Aktar") : QStringLiteral("CSV'ye Aktar"),
         ui::proposedExportPath(QStringLiteral("SQL Sorgusu"), format),
         xlsx ? QStringLiteral("Excel (*.xlsx)") : QStringLiteral("CSV (*.csv)")});
    if (path.isEmpty())
        return false;
    const QString extension = xlsx ? QStringLiteral(".xlsx") : QStringLiteral(".csv");
    // The case of the ending does not matter: "liste.XLSX" is kept, while "liste" becomes
    // "liste.xlsx".
    if (!path.endsWith(extension, Qt::CaseInsensitive))
        path += extension;
    // Runs the whole query again, not just the page on show; only the captions come from the shown
    // result.
    const ui::ExportResult result =
        ui::runExport(this, m_dm.messages(), m_dm.database(),
                      exportQuery(m_shownQuery, m_model->result().columns), format, path);
    if (!result.written)
        return false;
    m_dm.messages().information(
        QStringLiteral("Sorgunun %1 satırı dosyaya aktarıldı:\n%2").arg(number(result.rows), path));
    return true;
}

bool Tfrmsql::upgrade() {
    // Works directly on the session's connection, outside the job and the statement checks of
    // run(). The grid and the remembered query are not touched, and no statementCommitted is
    // emitted.
    const schema::UpgradeReport report = schema::upgradeSchema(
        m_dm.database(), [this](const QString& text) { m_dm.messages().information(text); });
    if (!report.ok) {
        m_dm.messages().error(report.error);
        m_status->setText(QStringLiteral("Veritabanı güncellemesi bir hatayla durdu."));
        return false;
    }
    m_status->setText(QStringLiteral("Veritabanı güncellemesi tamamlandı."));
    return true;
}

void Tfrmsql::updateCommands() {
    const StatementResult& shown = m_model->result();
    // Tells whether the query can be run again, not whether it found rows: a SELECT with an empty
    // answer can still be exported, while rows of a statement that may not be repeated cannot.
    const bool rows = !m_shownQuery.isEmpty();
    m_bar->command(QStringLiteral("nextPage"))->setEnabled(rows && shown.more);
    m_bar->command(QStringLiteral("previousPage"))->setEnabled(rows && shown.skipped > 0);
    m_bar->command(QStringLiteral("exportXlsx"))->setEnabled(rows);
    m_bar->command(QStringLiteral("exportCsv"))->setEnabled(rows);
}
