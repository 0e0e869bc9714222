/*
 * Copies the user tables of the database into a new folder as CSV files, one workbook and loose
 * picture files. exportAll drives the run: it creates the folder under a name that marks it
 * unfinished, reads the catalogue and the rows inside one db::runUnit, and renames the folder once
 * the readme is written. For each table writeTable walks one result set and hands a value to the
 * Csv and the Workbook in the same step, so both show the same rows in the same order. Faults
 * travel back as text and a cancel as a flag, since both leave the unit by a plain return. The row
 * counts gathered on the way feed the progress, the readme and the note left in an unfinished
 * folder.
 */
#include "app/DataExport.h"

#include "schema/Schema.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <xlsxwriter.h>

namespace dataExport {

namespace {

// Lies in the folder from the first step until just before the final rename, and is rewritten with
// the reason when the export stops early.
const QString kIncompleteNote = QStringLiteral("TAMAMLANMADI.txt");
constexpr qsizetype kXlsxTextLimit = 32767; // characters a workbook cell holds
constexpr lxw_row_t kSheetRows = 1048576;   // rows a sheet holds, the header included

// Columns whose values never leave the database in a readable file: passwords and their hashes.
bool isSecret(const QString& table, const QString& column) {
    // Entries are TABLE.COLUMN in the exact spelling of the catalogue, compared with case. A
    // column that is not listed here is exported with its values, so a new password column must be
    // added.
    static const QSet<QString> secrets = {
        QStringLiteral("PERSONEL.PAROLA"),  QStringLiteral("DOKTORTANIM.PAROLA"),
        QStringLiteral("KOOPERATIF.FAX"),   QStringLiteral("LAV_KOOP_GIZLI.PAROLA"),
        QStringLiteral("SMSCONNECT.SIFRE"), QStringLiteral("KART.WEBPAROLA"),
    };
    return secrets.contains(table + QLatin1Char('.') + column);
}

struct ColumnInfo {
    QString name;
    bool binary = false; // a blob of bytes (pictures): written as a file
    bool secret = false;
};

// key is an index into columns, and since the SELECT lists the columns in this same order it is
// also the index of the value in the query. rows stays 0 until exportAll has counted the table.
struct TableInfo {
    QString name;
    QList<ColumnInfo> columns;
    int key = -1; // the column that names the table's files; -1: the row's number
    qint64 rows = 0;
};

// Makes a name usable in SQL exactly as the catalogue spells it, case included. An inner quote is
// doubled: A"B becomes "A""B".
QString quotedName(QString name) {
    name.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// The user tables with their columns, the stored schema's tables first in its order.
QList<TableInfo> readCatalogue(db::Work& w) {
    // Gives one row per column, grouped by table and in column order, which the loop below relies
    // on. The view condition leaves out views, and TRIM removes the padding of the system tables'
    // names, without which the lookups by name would miss.
    const QList<db::Row> rows = w.rows(QStringLiteral(
        "SELECT TRIM(r.RDB$RELATION_NAME), TRIM(f.RDB$FIELD_NAME), t.RDB$FIELD_TYPE, t.RDB$FIELD_SUB_TYPE "
        "FROM RDB$RELATIONS r JOIN RDB$RELATION_FIELDS f ON f.RDB$RELATION_NAME = r.RDB$RELATION_NAME "
        "JOIN RDB$FIELDS t ON t.RDB$FIELD_NAME = f.RDB$FIELD_SOURCE "
        "WHERE COALESCE(r.RDB$SYSTEM_FLAG, 0) = 0 AND r.RDB$VIEW_BLR IS NULL "
        "ORDER BY r.RDB$RELATION_NAME, f.RDB$FIELD_POSITION"));
    QList<TableInfo> tables;
    for (const db::Row& r : rows) {
        const QString table = r.value(0).toString();
        // Comparing with the last table alone is enough because the rows arrive sorted by table
        // name.
        if (tables.isEmpty() || tables.last().name != table)
            tables.append({table, {}});
        ColumnInfo c;
        c.name = r.value(1).toString();
        // A null sub type reads as 0 here, so such a blob counts as binary.
        c.binary = r.value(2).toInt() == 261 && r.value(3).toInt() != 1; // BLOB, not SUB_TYPE TEXT
        c.secret = isSecret(table, c.name);
        tables.last().columns.append(c);
    }
    QHash<QString, int> order;
    int n = 0;
    for (const schema::Table& t : schema::storedTables())
        order.insert(t.name, n++);
    // A table missing from the stored schema gets position n, one past the last: with 40 stored
    // tables they hold 0 to 39 and the others share 40. The stable sort keeps those others in the
    // name order of the query.
    std::stable_sort(tables.begin(), tables.end(), [&](const TableInfo& a, const TableInfo& b) {
        return order.value(a.name, n) < order.value(b.name, n);
    });
    // The first name found wins, so a table with both SIRA and ID uses SIRA, wherever the columns
    // stand. With none of the three, key stays -1 and the files are named by row number.
    for (TableInfo& t : tables)
        for (const QString& key :
             {QStringLiteral("SIRA"), QStringLiteral("ID"), QStringLiteral("BLGLKODU")}) {
            const auto at = std::find_if(t.columns.cbegin(), t.columns.cend(),
                                         [&](const ColumnInfo& c) { return c.name == key; });
            if (at != t.columns.cend()) {
                t.key = int(at - t.columns.cbegin());
                break;
            }
        }
    return tables;
}

// An empty text comes out as "" and so differs from a missing value, which is written as nothing.
// Semicolons and line breaks inside the quotes need no further treatment.
QString csvQuoted(QString s) {
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// A text a spreadsheet would take for a formula gets an apostrophe in front, as in every CSV the
// program writes; the workbook holds texts as texts and needs none.
QString freeText(const QString& s) {
    // Only the first character counts. Numbers do not pass through here, so the number -5 stays -5
    // while the text -5 becomes '-5.
    if (!s.isEmpty() && QStringLiteral("=+-@").contains(s.front()))
        return QLatin1Char('\'') + s;
    return s;
}

// Fifteen significant digits hide binary rounding: 0.1 + 0.2 is written as 0,3. Very large or
// small values take the exponent form, such as 1e+15.
QString decimal(double v) {
    return QString::number(v, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Characters XML cannot carry become the replacement character in the workbook.
QByteArray xlsxText(QString s) {
    // libxlsxwriter refuses a longer string, so the cut comes before the write. The CSV gets the
    // uncut text.
    if (s.size() > kXlsxTextLimit)
        s.truncate(kXlsxTextLimit);
    for (QChar& c : s)
        if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            c = QChar(QChar::ReplacementCharacter);
    return s.toUtf8();
}

// The kind is told from the leading bytes, as the catalogue says only that the column is binary.
// Anything unknown, or too short to match, becomes bin.
QString pictureExtension(const QByteArray& bytes) {
    if (bytes.startsWith("BM"))
        return QStringLiteral("bmp");
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return QStringLiteral("jpg");
    if (bytes.startsWith("\x89PNG"))
        return QStringLiteral("png");
    if (bytes.startsWith("GIF8"))
        return QStringLiteral("gif");
    return QStringLiteral("bin");
}

// Turns a key into a piece of a file name: A/12 b gives A_12_b, and a double 1205.0 gives 1205.
// Different keys can end up equal through the replacement or the cut at 60 characters, which is
// why writeTable checks for names already used. A null key gives an empty text, and the caller
// falls back to the row number.
QString keyText(const QVariant& v) {
    if (v.isNull())
        return {};
    QString text = v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'f', 0) : v.toString();
    for (QChar& c : text)
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != QLatin1Char('-') && c != QLatin1Char('_'))
            c = QLatin1Char('_');
    return text.left(60);
}

// Writes one CSV file through a memory buffer. The order is open, then add for each field and
// endLine for each row, then close, which writes what is still buffered.
class Csv {
public:
    explicit Csv(const QString& path) : m_file(path) {}
    bool open() {
        // NewOnly makes the open fail if the file exists, so nothing is overwritten.
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return false;
        // The byte order mark waits in the buffer and reaches the disk with the first flush.
        m_buffer = QByteArray("\xEF\xBB\xBF");
        return true;
    }
    // The caller has to say which field is first: a missing value adds nothing, so an empty m_line
    // does not prove that the row has just begun.
    void add(const QString& field, bool first) {
        if (!first)
            m_line += QLatin1Char(';');
        m_line += field;
    }
    bool endLine() {
        m_line += QStringLiteral("\r\n");
        m_buffer += m_line.toUtf8();
        m_line.clear();
        // Below 1 MiB this returns true without touching the disk, so a full disk may show only
        // some rows later or in close.
        return m_buffer.size() < (1 << 20) || flush();
    }
    // The buffer is emptied even when the write fails, so the caller must stop on false; those
    // rows cannot be written again.
    bool flush() {
        const bool ok = m_file.write(m_buffer) == m_buffer.size();
        m_buffer.clear();
        return ok;
    }
    bool close() {
        // The file's own flush is part of the result because QFile buffers too, and a failure on
        // the last bytes would otherwise go unnoticed.
        const bool ok = flush() && m_file.flush();
        m_file.close();
        return ok;
    }
    QString error() const { return m_file.errorString(); }

private:
    QFile m_file;
    QByteArray m_buffer;
    QString m_line;
};

// Wraps the libxlsxwriter workbook. With one row held in memory, cells must be written row by row
// going down; a row already left cannot be changed. valid must be checked before a table is
// started.
class Workbook {
public:
    Workbook(const QString& path, const QString& scratch) : m_scratch(QFile::encodeName(scratch)) {
        lxw_workbook_options options = {};
        options.constant_memory = LXW_TRUE; // one row in memory: a million lines fit
        // The library's temporary sheet files go to the given folder; exportAll passes the export
        // folder itself, which it has limited to the owner.
        options.tmpdir = m_scratch.data();
        // Lets the file and the sheets inside it grow beyond 4 GB.
        options.use_zip64 = LXW_TRUE;
        m_book = workbook_new_opt(QFile::encodeName(path).constData(), &options);
        if (!m_book)
            return;
        m_bold = workbook_add_format(m_book);
        format_set_bold(m_bold);
        m_date = workbook_add_format(m_book);
        format_set_num_format(m_date, "dd.mm.yyyy");
        m_stamp = workbook_add_format(m_book);
        format_set_num_format(m_stamp, "dd.mm.yyyy hh:mm:ss");
        m_time = workbook_add_format(m_book);
        format_set_num_format(m_time, "hh:mm:ss");
    }
    ~Workbook() { close(); }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    bool valid() const { return m_book != nullptr; }

    // A sheet for the table; a table longer than a sheet continues on "NAME (2)", ….
    void startTable(const QString& table, const QStringList& header) {
        // Name and header are kept because nextSheet repeats them on each continuation sheet.
        m_table = table;
        m_header = header;
        m_part = 0;
        nextSheet();
    }
    void startRow() {
        // m_row is the zero-based row last written, with the header at 0. After row 1048575 the
        // next would be 1048576, which no sheet has, so a new sheet begins; one sheet thus takes
        // 1048575 records.
        if (m_row + 1 >= kSheetRows)
            nextSheet();
        ++m_row;
    }
    void number(int column, double v) {
        worksheet_write_number(m_sheet, m_row, lxw_col_t(column), v, nullptr);
    }
    void text(int column, const QString& v) {
        worksheet_write_string(m_sheet, m_row, lxw_col_t(column), xlsxText(v).constData(), nullptr);
    }
    // A part that is absent stays zero. With no date the library stores only the fraction of a
    // day, so 06:00 becomes 0.25. Milliseconds go into the seconds: 7 s and 250 ms give 7.25.
    void moment(int column, const QDate& d, const QTime& t, bool hasDate, bool hasTime) {
        lxw_datetime when = {};
        if (hasDate) {
            when.year = d.year();
            when.month = d.month();
            when.day = d.day();
        }
        if (hasTime) {
            when.hour = t.hour();
            when.min = t.minute();
            when.sec = t.second() + t.msec() / 1000.0;
        }
        // The format is what makes the cell readable, as a workbook stores dates and times as
        // plain numbers.
        worksheet_write_datetime(m_sheet, m_row, lxw_col_t(column), &when,
                                 hasDate && hasTime ? m_stamp
                                 : hasDate          ? m_date
                                                    : m_time);
    }
    // Writes the file; the long part of a large workbook.
    QString close() {
        // workbook_close frees the book even when it reports an error, so the pointer is dropped
        // and a second call, such as the destructor's, does nothing. An empty result means
        // success.
        if (!m_book)
            return {};
        const lxw_error result = workbook_close(m_book);
        m_book = nullptr;
        return result == LXW_NO_ERROR ? QString() : QString::fromUtf8(lxw_strerror(result));
    }

private:
    // Sheet names may hold 31 characters. Cutting the table name to 24 leaves 7 for the suffix,
    // enough up to " (9999)".
    void nextSheet() {
        ++m_part;
        const QString name =
            m_part == 1 ? m_table : QStringLiteral("%1 (%2)").arg(m_table.left(24)).arg(m_part);
        m_sheet = workbook_add_worksheet(m_book, name.left(31).toUtf8().constData());
        for (int c = 0; c < m_header.size(); ++c)
            worksheet_write_string(m_sheet, 0, lxw_col_t(c), xlsxText(m_header[c]).constData(), m_bold);
        // Row 0 is the header; startRow steps forward before the first record is written.
        m_row = 0;
    }
    QByteArray m_scratch;
    lxw_workbook* m_book = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    lxw_format* m_bold = nullptr;
    lxw_format* m_date = nullptr;
    lxw_format* m_stamp = nullptr;
    lxw_format* m_time = nullptr;
    QString m_table;
    QStringList m_header;
    int m_part = 0;
    lxw_row_t m_row = 0;
};

// For the notes and the readme only: 1234567 becomes 1.234.567. The CSV carries no thousands
// separator.
QString number(qint64 n) {
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(n);
}

// Texts come with bare \n, each of which becomes \r\n here. QSaveFile replaces the old file only
// on commit, and commit returns false after a failed write, so the one result covers both and a
// failure leaves the earlier note intact.
bool writeText(const QString& path, const QString& text) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(QByteArray("\xEF\xBB\xBF") + text.toUtf8().replace("\n", "\r\n"));
    return f.commit();
}

// Called first with nothing to report, which leaves out both the reason and the list; after a stop
// it names the tables that were written to their end.
QString incompleteNote(const QString& reason, const QMap<QString, qint64>& written) {
    QString text = QStringLiteral(
        "BU DIŞA AKTARIM TAMAMLANMADI.\n\n"
        "Klasördeki dosyalar eksiktir; bu klasörü verilerin tamamı sanmayınız. Tam bir dışa aktarım için\n"
        "\"Tüm Verileri Dışa Aktar\" işlemini yeniden başlatınız.\n\n");
    if (!reason.isEmpty())
        text += QStringLiteral("Neden: %1\n\n").arg(reason);
    if (!written.isEmpty()) {
        text += QStringLiteral("Tamamı yazılan tablolar:\n");
        for (auto it = written.cbegin(); it != written.cend(); ++it)
            text += QStringLiteral("  %1 (%2 kayıt)\n").arg(it.key(), number(it.value()));
    }
    return text;
}

// The text describes what csvQuoted, freeText, decimal, nextSheet and writeTable do, so a change
// of format there has to be made here too.
QString readme(const QDateTime& stamp, const QList<TableInfo>& tables, int pictures) {
    QString text =
        QStringLiteral(
            "LAVINTA GÜZELLİK MERKEZİ — TÜM VERİLER\n"
            "Dışa aktarım tarihi: %1\n\n"
            "Bu klasör veritabanındaki bütün tabloları, tek bir anda okunmuş hâliyle içerir.\n\n"
            "DOSYALAR\n\n"
            "LAVKOOP.xlsx\n"
            "  Excel çalışma kitabı: her tablo bir sayfadır (sayfa adı = tablo adı), ilk satır\n"
            "  sütun adlarıdır. Bir sayfaya sığmayan uzun tablolar \"TABLO (2)\" gibi sonraki\n"
            "  sayfalarda sürer. Bir hücre en çok 32.767 karakter alır; daha uzun metinlerin tamamı\n"
            "  CSV dosyasındadır.\n\n"
            "csv/TABLO.csv\n"
            "  Her tablo için bir metin dosyası: UTF-8 (başında BOM), alanlar arasında noktalı\n"
            "  virgül (;), ilk satır sütun adları. Metinler çift tırnak içindedir; boş bırakılmış\n"
            "  (tırnaksız) alan değeri olmayan (NULL) alandır, \"\" boş metindir. Ondalık ayırıcı\n"
            "  virgüldür, binlik ayırıcı yoktur. Tarihler yyyy-AA-gg, tarih-saatler yyyy-AA-gg\n"
            "  ss:dd:sn biçimindedir. =, +, - veya @ ile başlayan metinlerin başına, tablolama\n"
            "  programı formül sanmasın diye kesme işareti (') konmuştur.\n\n"
            "resimler/TABLO-SÜTUN-ANAHTAR.uzantı\n"
            "  Resim ve diğer ikili alanlar (müşteri, personel, kurum resimleri, logolar, rapor\n"
            "  şablonları): dosya adı tablodan, sütundan ve satırın anahtarından (SIRA, ID ya da\n"
            "  BLGLKODU; anahtarı olmayan tablolarda satır numarasından) oluşur. CSV ve Excel\n"
            "  dosyalarında bu alanların yerinde dosyanın adı yazılıdır.\n\n"
            "Parolalar (kullanıcı ve personel parolaları, kurumun e-posta parolası, SMS hesabının\n"
            "ve müşterilerin web parolaları) dışa aktarılmaz: sütunları vardır, değerleri boştur.\n"
            "Veritabanının eksiksiz kopyası için \"Yedek Al\" kullanılır.\n\n"
            "TABLOLAR\n\n")
            .arg(stamp.toString(QStringLiteral("dd.MM.yyyy HH:mm")));
    // A single arg call with both texts fills each %1 at once and does not search the inserted
    // table name for placeholders.
    for (const TableInfo& t : tables)
        text += QStringLiteral("  %1: %2 kayıt (csv/%1.csv, Excel'de \"%1\" sayfası)\n")
                    .arg(t.name, number(t.rows));
    text += QStringLiteral("\nResim ve ikili alan dosyası: %1\n").arg(number(pictures));
    return text;
}

// Writes one table: its CSV, its sheets and its blob files. False with *error on a fault; a cancel
// returns true with *canceled.
bool writeTable(db::Work& w, const TableInfo& table, const QDir& folder, Workbook& book, qint64& done,
                qint64 total, const db::BackupProgress& progress, int& pictures, bool* canceled,
                QString* error) {
    // Quoted names go into the SELECT, plain ones into the header row of both outputs.
    QStringList names;
    QStringList header;
    for (const ColumnInfo& c : table.columns) {
        names << quotedName(c.name);
        header << c.name;
    }
    Csv csv(folder.filePath(QStringLiteral("csv/%1.csv").arg(table.name)));
    if (!csv.open()) {
        *error = csv.error();
        return false;
    }
    for (int c = 0; c < header.size(); ++c)
        csv.add(csvQuoted(header[c]), c == 0);
    csv.endLine();
    book.startTable(table.name, header);

    // Naming the columns in catalogue order lets the index c serve the column list, the query and
    // the sheet alike.
    QSqlQuery q = w.exec(
        QStringLiteral("SELECT %1 FROM %2").arg(names.join(QStringLiteral(", ")), quotedName(table.name)));
    QSet<QString> fileNames;
    QElapsedTimer told;
    told.start();
    qint64 row = 0;
    const QString label = QStringLiteral("Dışa aktarılıyor: %1").arg(table.name);
    while (q.next()) {
        ++row;
        // Done even for a row without a single value, so the sheet keeps step with the CSV.
        book.startRow();
        for (int c = 0; c < table.columns.size(); ++c) {
            const ColumnInfo& column = table.columns[c];
            // A password column is treated as null: the column stays, its field and cell are
            // empty.
            const QVariant v = column.secret ? QVariant() : q.value(c);
            QString field;
            if (v.isNull()) {
                // Nothing: an empty field without quotes is a missing value.
            } else if (column.binary) {
                const QByteArray bytes = v.toByteArray();
                // An empty blob gets no file, and its field and cell stay empty like those of a
                // null.
                if (!bytes.isEmpty()) {
                    QString key = table.key >= 0 ? keyText(q.value(table.key)) : QString();
                    if (key.isEmpty())
                        key = QStringLiteral("satir%1").arg(row);
                    const QString base = QStringLiteral("%1-%2-%3").arg(table.name, column.name, key);
                    QString name = base + QLatin1Char('.') + pictureExtension(bytes);
                    // With table A, column B, key 7 and JPEG bytes the first file is A-B-7.jpg, a
                    // second with the same key A-B-7-2.jpg, the next A-B-7-3.jpg.
                    for (int serial = 2; fileNames.contains(name); ++serial)
                        name = QStringLiteral("%1-%2.%3").arg(base).arg(serial).arg(pictureExtension(bytes));
                    fileNames.insert(name);
                    QFile picture(folder.filePath(QStringLiteral("resimler/") + name));
                    // NewOnly turns a clash the set cannot see, such as names differing only in
                    // case on a file system that ignores case, into an error instead of a lost
                    // picture.
                    if (!picture.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
                        picture.write(bytes) != bytes.size()) {
                        *error = picture.errorString();
                        return false;
                    }
                    ++pictures;
                    field = csvQuoted(QStringLiteral("resimler/") + name);
                    book.text(c, QStringLiteral("resimler/") + name);
                }
            } else {
                // The type the driver delivers decides the form, not the column's type in the
                // catalogue.
                switch (v.typeId()) {
                case QMetaType::Int:
                case QMetaType::UInt:
                case QMetaType::LongLong:
                case QMetaType::ULongLong:
                case QMetaType::Short:
                case QMetaType::UShort:
                    // The CSV keeps every digit while the workbook cell is a double:
                    // 9007199254740993 stays whole here but becomes 9007199254740992 in the cell.
                    field = v.toString();
                    book.number(c, v.toDouble());
                    break;
                case QMetaType::Double:
                case QMetaType::Float:
                    field = decimal(v.toDouble());
                    book.number(c, v.toDouble());
                    break;
                case QMetaType::QDate:
                    field = v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
                    book.moment(c, v.toDate(), {}, true, false);
                    break;
                case QMetaType::QDateTime: {
                    const QDateTime dt = v.toDateTime();
                    field = dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                    book.moment(c, dt.date(), dt.time(), true, true);
                    break;
                }
                case QMetaType::QTime:
                    field = v.toTime().toString(QStringLiteral("HH:mm:ss"));
                    book.moment(c, {}, v.toTime(), false, true);
                    break;
                case QMetaType::QByteArray: { // a text blob arrives as UTF-8 bytes
                    const QString text = QString::fromUtf8(v.toByteArray());
                    field = csvQuoted(freeText(text));
                    book.text(c, text);
                    break;
                }
                default: {
                    const QString text = v.toString();
                    field = csvQuoted(freeText(text));
                    book.text(c, text);
                    break;
                }
                }
            }
            csv.add(field, c == 0);
        }
        if (!csv.endLine()) {
            *error = csv.error();
            return false;
        }
        // Refers to exportAll's counter, so it runs on across the tables.
        ++done;
        // Reports, and with them the chance to cancel, come at most every 100 ms. A short table
        // may never get here, which is why exportAll also asks before each table.
        if (told.elapsed() >= 100) {
            told.restart();
            if (progress && !progress(label, done, total)) {
                *canceled = true;
                csv.close();
                return true;
            }
        }
    }
    // next returns false at the end and on a fault alike; only lastError tells a complete table
    // from one that broke off.
    if (q.lastError().type() != QSqlError::NoError) {
        *error = q.lastError().text();
        return false;
    }
    if (!csv.close()) {
        *error = csv.error();
        return false;
    }
    return true;
}

} // namespace

// On success folder holds the final path. After a cancel or a fault that comes once the folder
// exists, it is the path of the marked, unfinished folder, which stays on disk. A cancel does not
// set an error, so the caller has to look at canceled as well as outcome.
ExportReport exportAll(QSqlDatabase db, const QString& parent, const QDateTime& stamp,
                       const db::BackupProgress& progress) {
    ExportReport report;
    const auto fail = [&](const QString& text) {
        report.outcome.ok = false;
        report.outcome.error = text;
        return report;
    };
    QDir parentDir(parent);
    if (!QDir().mkpath(parent))
        return fail(QStringLiteral("Klasör oluşturulamadı: %1").arg(parent));
    const QString base =
        QStringLiteral("LAVKOOP-Tum-Veriler-") + stamp.toString(QStringLiteral("yyyy-MM-dd-HHmm"));
    QString finalName = base;
    // The stamp goes only to the minute, so a second export within it gets -2. Both the final and
    // the unfinished form must be free, or a leftover folder would block mkdir.
    for (int serial = 2;
         parentDir.exists(finalName) || parentDir.exists(finalName + QStringLiteral("-TAMAMLANMADI"));
         ++serial)
        finalName = base + QLatin1Char('-') + QString::number(serial);
    const QString working = finalName + QStringLiteral("-TAMAMLANMADI");
    if (!parentDir.mkdir(working))
        return fail(QStringLiteral("Klasör oluşturulamadı: %1").arg(parentDir.filePath(working)));
    QDir folder(parentDir.filePath(working));
    report.folder = folder.absolutePath();
    // Every customer's health answers are in it: the owner alone opens it, as the backups.
    QFile::setPermissions(report.folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Said first, so that even a killed export leaves a folder that tells what it is.
    if (!writeText(folder.filePath(kIncompleteNote), incompleteNote({}, {})) ||
        !folder.mkdir(QStringLiteral("csv")) || !folder.mkdir(QStringLiteral("resimler")))
        return fail(QStringLiteral("Dışa aktarım klasörüne yazılamadı: %1").arg(report.folder));

    QList<TableInfo> tables;
    QString error;
    bool canceled = false;
    {
        Workbook book(folder.filePath(QStringLiteral("LAVKOOP.xlsx")), folder.absolutePath());
        if (!book.valid())
            return fail(QStringLiteral("Excel dosyası oluşturulamadı: %1")
                            .arg(folder.filePath(QStringLiteral("LAVKOOP.xlsx"))));
        // One transaction, one snapshot: every file shows the database at the same moment.
        report.outcome = db::runUnit(db, [&](db::Work& w) {
            tables = readCatalogue(w);
            qint64 total = 0;
            for (TableInfo& t : tables) {
                // Counted before any row is written, because the progress needs the total from the
                // start.
                t.rows = w.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + quotedName(t.name)).toLongLong();
                total += t.rows;
            }
            qint64 done = 0;
            for (const TableInfo& t : std::as_const(tables)) {
                if (progress && !progress(QStringLiteral("Dışa aktarılıyor: %1").arg(t.name), done, total)) {
                    canceled = true;
                    return;
                }
                // Neither a fault nor a cancel is visible to runUnit, which sees a normal return;
                // the checks after the block therefore test error and canceled beside the outcome.
                if (!writeTable(w, t, folder, book, done, total, progress, report.pictures, &canceled,
                                &error) ||
                    canceled)
                    return;
                // Reached only by tables written to their end, so the note for an unfinished
                // export can list these as complete.
                report.rows.insert(t.name, t.rows);
            }
            // The answer is not read: the rows are all written and a cancel no longer has an
            // effect.
            if (progress)
                progress(QStringLiteral("Excel dosyası tamamlanıyor..."), total, total);
        });
        // Closed in every case, but its error is taken only if nothing failed earlier, so the
        // first cause is the one reported.
        const QString closed = book.close();
        if (error.isEmpty() && !canceled && report.outcome)
            error = closed;
    }
    if (!report.outcome || !error.isEmpty() || canceled) {
        const QString reason = canceled ? QStringLiteral("İşlem iptal edildi.")
                                        : (report.outcome ? error : report.outcome.error);
        writeText(folder.filePath(kIncompleteNote), incompleteNote(reason, report.rows));
        report.canceled = canceled;
        if (!canceled)
            return fail(QStringLiteral("Dışa aktarım tamamlanamadı:\r%1").arg(reason));
        return report;
    }
    if (!writeText(folder.filePath(QStringLiteral("README.txt")), readme(stamp, tables, report.pictures)))
        return fail(QStringLiteral("README.txt yazılamadı: %1").arg(report.folder));
    // The note goes only after the readme stands, and before the rename, so a folder with the
    // final name does not carry it.
    QFile::remove(folder.filePath(kIncompleteNote));
    if (!parentDir.rename(working, finalName)) {
        // The folder still has its unfinished name here, so folder's path is valid and the note is
        // put back.
        writeText(folder.filePath(kIncompleteNote),
                  incompleteNote(QStringLiteral("Klasörün adı değiştirilemedi."), report.rows));
        return fail(QStringLiteral("Dışa aktarım klasörünün adı değiştirilemedi: %1").arg(report.folder));
    }
    // The old path ceased to exist with the rename.
    report.folder = parentDir.filePath(finalName);
    return report;
}

} // namespace dataExport
