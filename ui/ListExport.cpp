/*
 * Writes the rows of a query to a CSV or XLSX file. writeList reads pages of rows on the calling
 * thread and passes them through the bounded queue Pages to a second thread, which feeds a Writer
 * for the chosen format. The file grows under a temporary name held by Target and takes its real
 * name only after the whole list was read, the writing thread was joined and the writer closed
 * without error. Both formats choose a cell's form through cellKind, so a value is classified the
 * same way in each.
 */
#include "ui/ListExport.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>
#include <xlsxwriter.h>

namespace ui {

namespace {

constexpr int kXlsxMaxText = 32767; // characters a cell holds
constexpr int kWidestColumn = 60;   // characters

QString textOf(const QVariant& value) {
    // Text blobs arrive as UTF-8 bytes.
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    return value.toString();
}

bool isDate(const QVariant& v) {
    return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
}

// What a column of this format does with a value of this type.
enum class Cell { Empty, Number, Money, Date, DateTime, Time, Check, Text };

// The column's format decides first, but a value whose type does not fit it falls back to Text, so
// it is still written: a text in a Date column stays that text. NULL is Empty under every format,
// Check included, so an unknown flag does not turn into a "no".
Cell cellKind(const QVariant& value, Format format) {
    if (!value.isValid() || value.isNull())
        return Cell::Empty;
    switch (format) {
    case Format::Money:
        return isNumeric(value) ? Cell::Money : Cell::Text;
    case Format::Number:
        return isNumeric(value) ? Cell::Number : Cell::Text;
    case Format::Date:
        return isDate(value) ? Cell::Date : Cell::Text;
    case Format::Time:
        return value.typeId() == QMetaType::QTime ? Cell::Time : Cell::Text;
    case Format::Check:
        return Cell::Check;
    case Format::Text:
        return Cell::Text;
    case Format::Auto:
        // Auto leaves the switch here and goes by the value's own type below.
        break;
    }
    switch (value.typeId()) {
    case QMetaType::QDate:
        return Cell::Date;
    case QMetaType::QDateTime:
        return Cell::DateTime;
    case QMetaType::QTime:
        return Cell::Time;
    case QMetaType::Bool:
        return Cell::Check;
    default:
        return isNumeric(value) ? Cell::Number : Cell::Text;
    }
}

// A spreadsheet opening a CSV file may take a text that starts with one of these characters for a
// formula. The apostrophe keeps it a text: "=A1" becomes "'=A1". Numbers do not pass through here,
// so a negative amount keeps its plain minus.
QString guarded(const QString& text) {
    if (!text.isEmpty() && QStringLiteral("=+-@\t\r").contains(text.front()))
        return QLatin1Char('\'') + text;
    return text;
}

// The currency text of a row, as the grid shows it beside an amount.
QString currencyOf(const db::Row& row, const ExportColumn& column) {
    // No currency column means TL; a currency column that is NULL in this row means no currency,
    // so the amount stands alone.
    if (column.currency < 0)
        return QStringLiteral("TL");
    const QVariant v = row.value(column.currency);
    return v.isNull() ? QString() : textOf(v).trimmed();
}

// A file written under a temporary name beside its target.
class Target {
public:
    // The temporary file is hidden beside the target and made as any new file is (its permissions
    // those of a file saved there); one left by an export that was cut off is replaced.
    explicit Target(const QString& path) : m_path(path) {
        const QFileInfo info(path);
        const QString name =
            info.absoluteDir().filePath(QStringLiteral(".") + info.fileName() + QStringLiteral(".yaziliyor"));
        // NewOnly below fails on an existing file, so a leftover has to go first.
        QFile::remove(name);
        QFile reserve(name);
        // The name is kept only when the file could be created. isValid rests on that, and the
        // destructor removes nothing this object did not make.
        if (reserve.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            m_temporary = name;
    }
    ~Target() {
        if (!m_temporary.isEmpty())
            QFile::remove(m_temporary);
    }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    bool isValid() const { return !m_temporary.isEmpty(); }
    QString temporary() const { return m_temporary; }
    // The complete file takes the target's place.
    bool commit() {
        // QFile::rename does not overwrite, so an existing target is removed first.
        if (QFile::exists(m_path) && !QFile::remove(m_path))
            return false;
        if (!QFile::rename(m_temporary, m_path))
            return false;
        // From here on the destructor has nothing to remove; after a failed rename the name is
        // still set and the temporary file is cleaned up.
        m_temporary.clear();
        return true;
    }

private:
    QString m_path;
    QString m_temporary;
};

// Writes rows into a file, row after row.
class Writer {
public:
    // The calls go in this order: open, write for each row, then either close or discard. After a
    // failed open only discard may follow.
    virtual ~Writer() = default;
    // Opens the file; the first page of rows sizes the columns.
    virtual bool open(const QString& file, const QList<ExportColumn>& columns,
                      const std::vector<db::Row>& first, QString* error) = 0;
    // Returns no result; CsvWriter looks for trouble with its file in close.
    virtual void write(const db::Row& row) = 0;
    virtual bool close(QString* error) = 0; // completes the file
    virtual void discard() = 0;             // leaves it unfinished
};

class CsvWriter : public Writer {
public:
    bool open(const QString& file, const QList<ExportColumn>& columns, const std::vector<db::Row>&,
              QString* error) override {
        m_columns = columns;
        m_file.setFileName(file);
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            *error = m_file.errorString();
            return false;
        }
        QStringList captions;
        for (const ExportColumn& c : columns)
            captions.append(c.caption);
        m_file.write("\xEF\xBB\xBF"); // UTF-8 byte order mark: spreadsheets then read the letters right
        m_file.write(csvLine(captions));
        return true;
    }
    void write(const db::Row& row) override {
        m_cells.clear();
        // Only the described columns are written. A row may carry currency values after them,
        // which stay out of the CSV file.
        for (int c = 0; c < m_columns.size(); ++c)
            m_cells.append(csvCell(row.value(c), m_columns.at(c).format));
        m_file.write(csvLine(m_cells));
    }
    bool close(QString* error) override {
        // The flush is made and checked here because QFile::close ignores the errors of its own
        // flush.
        const bool ok = m_file.error() == QFileDevice::NoError && m_file.flush();
        if (!ok)
            *error = m_file.errorString();
        m_file.close();
        return ok;
    }
    void discard() override { m_file.close(); }

private:
    QList<ExportColumn> m_columns;
    QFile m_file;
    QStringList m_cells;
};

class XlsxWriter : public Writer {
public:
    // Frees the workbook if neither close nor discard did; after either of them m_book is null and
    // this does nothing.
    ~XlsxWriter() override { discard(); }

    bool open(const QString& file, const QList<ExportColumn>& columns, const std::vector<db::Row>& first,
              QString* error) override {
        m_columns = columns;
        const QByteArray name = QFile::encodeName(file);
        lxw_workbook_options options = {};
        options.constant_memory = LXW_TRUE; // each row goes to disk as the next one starts
        // In constant memory mode a row that was left cannot be written again, so the captions in
        // row 0 come first and m_row only grows.
        m_book = workbook_new_opt(name.constData(), &options);
        if (!m_book) {
            *error = QStringLiteral("Excel dosyası başlatılamadı.");
            return false;
        }
        m_sheet = workbook_add_worksheet(m_book, "Liste");
        m_bold = workbook_add_format(m_book);
        format_set_bold(m_bold);
        m_date = numberFormat("dd.mm.yyyy");
        m_dateTime = numberFormat("dd.mm.yyyy hh:mm");
        m_time = numberFormat("hh:mm");
        // Widths from the captions and the first page of values, set before any row is written.
        for (int c = 0; c < columns.size(); ++c) {
            // The widest of caption and first-page values, plus 2, up to the cap: a caption of 10
            // and a longest value of 14 give 16, a value of 80 gives 60. An empty first page
            // leaves the caption to decide.
            qsizetype width = columns.at(c).caption.size();
            for (const db::Row& row : first)
                width = std::max(width, formatValue(row.value(c), columns.at(c).format).size());
            worksheet_set_column(m_sheet, lxw_col_t(c), lxw_col_t(c),
                                 double(std::min<qsizetype>(width + 2, kWidestColumn)), nullptr);
            writeText(0, c, columns.at(c).caption, m_bold);
        }
        worksheet_freeze_panes(m_sheet, 1, 0);
        return true;
    }

    void write(const db::Row& row) override {
        // Row 0 holds the captions, so the first data row lands in row 1.
        ++m_row;
        for (int c = 0; c < m_columns.size(); ++c) {
            const ExportColumn& column = m_columns.at(c);
            const QVariant v = row.value(c);
            const lxw_row_t r = lxw_row_t(m_row);
            const lxw_col_t col = lxw_col_t(c);
            switch (cellKind(v, column.format)) {
            case Cell::Empty:
                break;
            case Cell::Number:
                worksheet_write_number(m_sheet, r, col, v.toDouble(), nullptr);
                break;
            case Cell::Money:
                worksheet_write_number(m_sheet, r, col, v.toDouble(), moneyFormat(currencyOf(row, column)));
                break;
            case Cell::Date:
            case Cell::DateTime: {
                const QDateTime at =
                    v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
                // Both kinds share this branch, so the kind is asked again. A date with a time in
                // a Date column counts as Date and loses its time here.
                const bool withTime = cellKind(v, column.format) == Cell::DateTime;
                if (at.date().year() < 1900) { // before the spreadsheet's calendar: as the grid shows it
                    writeText(m_row, c, formatValue(v, withTime ? Format::Auto : Format::Date), nullptr);
                    break;
                }
                lxw_datetime dt = {at.date().year(), at.date().month(), at.date().day(), 0, 0, 0};
                if (withTime) {
                    dt.hour = at.time().hour();
                    dt.min = at.time().minute();
                    dt.sec = at.time().second();
                }
                worksheet_write_datetime(m_sheet, r, col, &dt, withTime ? m_dateTime : m_date);
                break;
            }
            case Cell::Time:
                // A spreadsheet keeps a time as a fraction of a day: 06:00 is 21600000 ms, and
                // 21600000 / 86400000 = 0.25.
                worksheet_write_number(m_sheet, r, col, v.toTime().msecsSinceStartOfDay() / 86400000.0,
                                       m_time);
                break;
            case Cell::Check:
                worksheet_write_boolean(m_sheet, r, col, isChecked(v) ? 1 : 0, nullptr);
                break;
            case Cell::Text:
                writeText(m_row, c, textOf(v), nullptr);
                break;
            }
        }
    }

    bool close(QString* error) override {
        // workbook_close frees the workbook even when it fails, so the pointer is cleared before
        // the result is looked at; otherwise discard would free it a second time.
        const lxw_error result = workbook_close(m_book);
        m_book = nullptr;
        if (result != LXW_NO_ERROR) {
            *error = QString::fromUtf8(lxw_strerror(result));
            return false;
        }
        return true;
    }

    // Frees the memory without assembling the file. It may be called more than once.
    void discard() override {
        if (m_book)
            lxw_workbook_free(m_book);
        m_book = nullptr;
    }

private:
    lxw_format* numberFormat(const char* code) {
        lxw_format* f = workbook_add_format(m_book);
        format_set_num_format(f, code);
        return f;
    }

    // Amounts in the Turkish form: the spreadsheet shows "#,##0.00" with the decimal comma of the
    // desk's locale, and the currency after it as the grid does.
    lxw_format* moneyFormat(const QString& currency) {
        // One format for each different currency, not one for each row. The formats belong to the
        // workbook and must not be used once it is closed or freed.
        auto it = m_money.find(currency);
        if (it != m_money.end())
            return it.value();
        QString code = QStringLiteral("#,##0.00");
        QString sign = currency;
        // The currency stands between quotes in the format code, so a quote inside it would end
        // that part early. "USD" gives #,##0.00 "USD"; an empty currency gives #,##0.00 alone.
        sign.remove(QLatin1Char('"'));
        if (!sign.isEmpty())
            code += QStringLiteral(" \"") + sign + QLatin1Char('"');
        lxw_format* f = numberFormat(code.toUtf8().constData());
        m_money.insert(currency, f);
        return f;
    }

    void writeText(qint64 row, int column, QString text, lxw_format* format) {
        if (text.isEmpty())
            return;
        // Lengths count UTF-16 units: a text of 40000 keeps 32767 of them, or 32766 when the cut
        // would fall inside a surrogate pair.
        if (text.size() > kXlsxMaxText) // the most a cell holds; never half a character
            text.truncate(text.at(kXlsxMaxText - 1).isHighSurrogate() ? kXlsxMaxText - 1 : kXlsxMaxText);
        const QByteArray utf8 = text.toUtf8();
        worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(column), utf8.constData(), format);
    }

    QList<ExportColumn> m_columns;
    lxw_workbook* m_book = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    lxw_format* m_bold = nullptr;
    lxw_format* m_date = nullptr;
    lxw_format* m_dateTime = nullptr;
    lxw_format* m_time = nullptr;
    QHash<QString, lxw_format*> m_money;
    // The last row written; 0 is the caption row.
    qint64 m_row = 0;
};

// Pages handed from the thread that reads to the one that writes. At most a few wait, so memory
// stays bounded however long the list is.
class Pages {
public:
    // Hands a page over, waiting while the queue is full; false once the writer has stopped.
    bool push(std::vector<db::Row>&& page) {
        std::unique_lock lock(m_mutex);
        // A stop also wakes a reader that waits on a full queue; without that it would wait for a
        // slot that never comes free.
        m_changed.wait(lock, [this] { return m_queue.size() < kWaiting || m_stopped; });
        if (m_stopped)
            return false;
        m_queue.push_back(std::move(page));
        // Both sides wait on the same condition variable, so every change wakes all waiters and
        // each checks its own condition.
        m_changed.notify_all();
        return true;
    }
    // The next page, waiting for it; false when none is left (all written, or stopped).
    bool pop(std::vector<db::Row>& page) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_queue.empty() || m_finished || m_stopped; });
        // A stop drops the pages still queued, while finish lets them drain: after it pop goes on
        // returning pages until the queue is empty.
        if (m_stopped || m_queue.empty())
            return false;
        page = std::move(m_queue.front());
        m_queue.pop_front();
        m_changed.notify_all();
        return true;
    }
    void finish() { set(m_finished); } // every page was handed over
    void stop() { set(m_stopped); }    // neither side goes on
    bool finished() {
        std::lock_guard lock(m_mutex);
        return m_finished;
    }

private:
    // With 4 pages queued, one being written and one being filled, up to six pages are in memory
    // at once.
    static constexpr std::size_t kWaiting = 4;
    // The flag changes under the lock, so a thread that has just checked its condition and is
    // about to sleep cannot miss the wake-up.
    void set(bool& flag) {
        std::lock_guard lock(m_mutex);
        flag = true;
        m_changed.notify_all();
    }
    // Guards the queue and both flags.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::vector<db::Row>> m_queue;
    bool m_finished = false;
    bool m_stopped = false;
};

} // namespace

// Amounts are written without grouping or currency, 1234.56 as "1234,56", so that a spreadsheet
// can read them as numbers. Only the cells that end up as Text go through guarded.
QString csvCell(const QVariant& value, Format format) {
    switch (cellKind(value, format)) {
    case Cell::Empty:
        return {};
    case Cell::Money:
        return moneyEditText(value.toDouble());
    case Cell::Number:
        return formatValue(value, Format::Number);
    case Cell::Date:
        return formatValue(value, Format::Date);
    case Cell::DateTime:
    case Cell::Time:
        return formatValue(value, Format::Auto);
    case Cell::Check:
        return isChecked(value) ? QStringLiteral("Evet") : QStringLiteral("Hayır");
    case Cell::Text:
        break;
    }
    return guarded(textOf(value));
}

// The semicolon separates cells because the numbers carry a decimal comma. A cell holding a
// separator, a quote or a line break is put in quotes, with its own quotes doubled: a;"b becomes
// "a;""b". An empty list gives just the line end.
QByteArray csvLine(const QStringList& cells) {
    QByteArray line;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            line += ';';
        const QString& cell = cells.at(i);
        if (cell.contains(QLatin1Char(';')) || cell.contains(QLatin1Char('"')) ||
            cell.contains(QLatin1Char('\n')) || cell.contains(QLatin1Char('\r'))) {
            QString quoted = cell;
            quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            line += '"' + quoted.toUtf8() + '"';
        } else {
            line += cell.toUtf8();
        }
    }
    line += "\r\n";
    return line;
}

ExportResult writeList(QSqlDatabase db, const ExportQuery& query, ExportFormat format, const QString& path,
                       const ExportProgress& progress) {
    ExportResult result;
    const QString cannotWrite = QStringLiteral("Dosya yazılamadı: %1").arg(path);
    Target target(path);
    if (!target.isValid()) {
        result.error = cannotWrite;
        return result;
    }
    std::unique_ptr<Writer> writer;
    if (format == ExportFormat::Xlsx)
        writer = std::make_unique<XlsxWriter>();
    else
        writer = std::make_unique<CsvWriter>();

    // The file is written on a thread of its own while the next pages are read: the export then
    // takes about as long as the longer of the two, not their sum.
    Pages pages;
    // Set by the writing thread and read here only after that thread was joined, so it needs no
    // lock.
    QString writeError;
    std::thread writing([&] {
        std::vector<db::Row> page;
        bool opened = false;
        while (pages.pop(page)) {
            // The file is opened with the first page, which may be empty, because the XLSX writer
            // sizes its columns from it. When opening fails, the stop makes the reader's next push
            // return false.
            if (!opened && !writer->open(target.temporary(), query.columns, page, &writeError)) {
                pages.stop();
                return;
            }
            opened = true;
            for (const db::Row& row : page)
                writer->write(row);
        }
    });
    // Whatever ends the reading, the writer is stopped (unless it has every page) and waited for.
    struct Joined {
        Pages& pages;
        std::thread& thread;
        // Runs on every way out, an exception included: destroying a std::thread that was not
        // joined ends the program. The stop comes before the join, since a writer waiting in pop
        // for more pages would otherwise never return.
        ~Joined() {
            if (!pages.finished())
                pages.stop();
            thread.join();
        }
    };
    // Declared after everything the thread uses, so it joins before any of that is destroyed. The
    // optional lets the join happen earlier, through reset.
    std::optional<Joined> joined{std::in_place, pages, writing};

    bool tooLong = false;
    qint64 total = 0;
    const db::Outcome read = db::runUnit(db, [&](db::Work& w) {
        // Counted first, so that a list too long for a sheet is refused before any row is read and
        // progress has a total to measure against.
        total = w.scalar(query.countSql, query.countParams).toLongLong();
        if (format == ExportFormat::Xlsx && total > kXlsxMaxRows) {
            tooLong = true;
            return;
        }
        QSqlQuery q = w.exec(query.sql, query.params);
        // The width comes from the statement, not from query.columns, so that the currency values
        // behind the shown columns are read too.
        const int width = q.record().count();
        for (bool first = true;; first = false) {
            std::vector<db::Row> page;
            page.reserve(kExportPageRows);
            while (page.size() < std::size_t(kExportPageRows) && q.next()) {
                db::Row row(width);
                for (int i = 0; i < width; ++i)
                    row[i] = q.value(i);
                if (query.expand)
                    for (db::Row& written : query.expand(row))
                        page.push_back(std::move(written));
                else
                    page.push_back(std::move(row));
            }
            // A fetch that fails ends the rows early; it must not pass for the whole list.
            if (q.lastError().type() != QSqlError::NoError)
                throw db::failureFor(q.lastError());
            // An empty page marks the end, so a list that fits in one page takes two rounds: the
            // first hands the rows over, the second finds none. An empty first page is still
            // pushed, so an empty list gets a file with its captions.
            const bool last = page.empty();
            // Taken before the push, which moves the page away.
            const qint64 rows = qint64(page.size());
            if ((first || !last) && !pages.push(std::move(page)))
                return; // the writer stopped
            if (last)
                break;
            result.rows += rows;
            // The rows can outgrow the count when expand makes several out of one: with 100
            // counted and 150 made, progress gets 150 of 150 rather than a value above its
            // maximum.
            if (progress && !progress(result.rows, std::max(total, result.rows))) {
                result.cancelled = true;
                return;
            }
        }
        // Reached only when every page was handed over. The early returns above skip it, and that
        // tells Joined to stop the writer.
        pages.finish();
    });
    const bool complete = read && !tooLong && !result.cancelled && pages.finished();
    // Waits for the writer to work through its last pages. From here on writeError and the writer
    // belong to this thread alone.
    joined.reset();

    if (tooLong) {
        result.error =
            QStringLiteral("Excel dosyası en çok %1 satır alır; bu liste %2 satır. Listeyi daraltınız "
                           "ya da CSV'ye aktarınız.")
                .arg(QLocale(QLocale::Turkish, QLocale::Turkey).toString(kXlsxMaxRows),
                     QLocale(QLocale::Turkish, QLocale::Turkey).toString(total));
    } else if (!read) {
        result.error = read.error;
    } else if (!writeError.isEmpty()) {
        result.error = cannotWrite + QStringLiteral(" (") + writeError + QLatin1Char(')');
    }
    // A complete read is not enough: on a short list the reader can finish before the writer fails
    // to open the file, and then only writeError shows it.
    if (!complete || !writeError.isEmpty()) {
        writer->discard();
        if (result.cancelled)
            result.error.clear();
        // Until now rows counted what was handed to the writer; without a file none of it was
        // exported.
        result.rows = 0;
        return result;
    }
    // The workbook is put together only in this call, so it has to succeed before the file may
    // take its real name. On failure target's destructor removes the temporary file.
    if (!writer->close(&writeError)) {
        result.error = cannotWrite + QStringLiteral(" (") + writeError + QLatin1Char(')');
        result.rows = 0;
        return result;
    }
    if (!target.commit()) {
        result.error = cannotWrite;
        result.rows = 0;
        return result;
    }
    result.written = true;
    // A last report that shows the work as full. Its answer is ignored, because the file is
    // already in place and a cancel comes too late.
    if (progress)
        progress(result.rows, result.rows);
    return result;
}

} // namespace ui
