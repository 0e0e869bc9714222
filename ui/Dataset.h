#pragma once
#include "db/KeyPage.h"
#include "db/NextNumber.h"
#include "db/UnitOfWork.h"
#include "session/Messages.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QSqlDatabase>
#include <QStringList>
#include <functional>
#include <optional>

class QTimer;

namespace schema {
struct Table;
}

namespace ui {

class DatasetModel;

// What a dataset reads and writes. Identifiers and conditions come from code only; every value
// goes in whereParams.
struct DatasetSpec {
    QString table;            // the table that post and delete write
    QString keyColumn;        // unique key of a row: locate, re-read, UPDATE/DELETE ... WHERE key = ?
    QStringList columns = {}; // columns read and edited, by name; the key is added when missing
    QString where = {};       // optional condition with ? placeholders ("KARTID = ? AND ISLEMTIPI = ?")
    db::Params whereParams = {};
    QString orderBy = {}; // e.g. "GRUPAD, SIRA"
    int limit = 0;        // FIRST n: a bounded range on large tables; 0 reads every matching row
    // A read-only query instead of the table (joins, sums): "SELECT ... FROM ..." whose result
    // columns become the columns; where, when given, is its WHERE and orderBy its ORDER BY, and
    // whereParams hold the values of its marks in the order of the text (the query's, then the
    // condition's). post and delete refuse; keyColumn still keeps the current row.
    QString select = {};
    // Column types and lengths; by default the schema's declaration of table.
    const schema::Table* declaration = nullptr;
    // Rows read at a time: the first pageSize rows on open, then a page more as asked for
    // (fetchMore), so a long list opens at once. A page is read by key: the rows at or after the
    // last row read in the order (db::keyCondition), which is orderBy's columns and then the key,
    // so that a row another workstation inserts or deletes meanwhile makes no row of the next page
    // go missing or come twice, and a page deep in the list costs what the first does when an
    // index holds that order. orderBy must then name columns only (a query's result columns, the
    // key among them when its bare name would be ambiguous). 0 reads every matching row.
    int pageSize = 0;
};

// A condition with the values of its marks.
struct Condition {
    QString where;
    db::Params params = {};
};

// The editable current row over a table. It copies the rows it shows (only the declared columns,
// forward-only, in a short transaction of its own) and keeps nothing open; after each command it
// reads again, keeping the current key. Picture (binary blob) columns are read for the current row
// only, when asked for.
//
// With neither a table nor a query it is one row held in memory (the fields of a filter screen):
// open gives it empty values, post checks the editors and the validate hook and keeps what was
// typed, and nothing reaches the database.
//
// Database errors are shown through Messages in Turkish; the state and the typed values stay, so
// the user can correct and save again, and nothing is written half.
class Dataset : public QObject {
    Q_OBJECT
public:
    enum class State { Browse, Edit, Insert };

    Dataset(QSqlDatabase database, Messages& messages, DatasetSpec spec, QObject* parent = nullptr);
    ~Dataset() override;

    // Reads the rows and moves to the first. False (message shown) on a database error.
    bool open();
    // Whether the rows have been read (an open or a re-read that succeeded).
    bool isOpen() const { return m_open; }
    // Reads the rows again and stays on the current key (or the nearest position when it is gone).
    bool refresh();
    // Replaces the condition and its parameters (and the order, when given), then reads from the
    // first row.
    bool setFilter(const QString& where, const db::Params& params,
                   const std::optional<QString>& orderBy = {});
    // Replaces the order and reads from the first row, staying on the current key.
    bool setOrder(const QString& orderBy);
    // Moves to the first row, in the order, that also meets where. False, staying where it is,
    // when none does. When the row lies beyond the rows read, ReadOnTo reads the rows up to it
    // (the list stays whole from its first row), StartThere reads the list again from that row on,
    // a page as any other (a type-ahead lookup deep in a long list reads one page, not the rows
    // before the one it jumps to; going back to the first row reads from the start again).
    enum class Seek { ReadOnTo, StartThere };
    bool seek(const QString& where, const db::Params& params, Seek how = Seek::ReadOnTo);

    // Bounded reading (spec.pageSize): whether rows beyond the ones read match the condition, and
    // reading the next page of them. False (message shown) on a database error.
    bool canFetchMore() const { return m_more; }
    bool fetchMore();
    bool fetchAll(); // every row left, in one read (the last row)
    // Counts, sums and other aggregates computed by the database over the whole condition (not
    // only the rows read). selectList is code's own SQL ("COUNT(*), SUM(TUTAR)"), params its
    // parameters; groupBy optional ("PARABIRIMI": one row per value). Rows in *out.
    bool summarize(const QString& selectList, const db::Params& params, const QString& groupBy,
                   QList<db::Row>* out) const;
    bool countRows(qint64* count) const;
    // The statement summarize runs, with every parameter in *params (for running it elsewhere).
    QString summarySql(const QString& selectList, const QString& groupBy, db::Params* params) const;
    // The dataset's order over summarySql's rows (an export of the list in its order).
    QString summaryOrder() const;

    // Master-detail: this dataset shows the rows whose column equals the parent's current
    // parentColumn (its key when empty), on top of its own condition. It re-reads when the parent
    // moves; the parent saves (or refuses) this dataset's pending edit before it moves; a new row
    // gets the parent's value. Without a saved parent row it shows nothing and takes no new row.
    void setParentLink(Dataset& parent, const QString& column, const QString& parentColumn = {});
    Dataset* parentDataset() const { return m_parent; }
    QVariant parentValue() const; // NULL without a saved parent row
    bool canAppend() const;
    QList<Dataset*> details() const { return m_details; }
    // Saves the pending edits of the detail datasets (deepest first) and then this one's; false
    // when one is refused (its row stays pending).
    bool postPending();
    // Whether this dataset or one of its details holds an unsaved edit: a value changed since the
    // row was put into edit mode or started. A new row holding only its defaults (and an edit
    // mode entered without a change) is no edit: closing a screen discards it without a question.
    bool hasPendingEdit() const;
    // A new row that holds nothing but its defaults (numbering, onNew and what they set off): no
    // edit. postPending (navigation to another row, "Yeni") forgets it instead of storing it, and
    // post leaves it out when it writes the rows saved together with it.
    bool holdsOnlyDefaults() const { return m_state == State::Insert && !m_changed; }
    // An editor holds typed work it could not store (a refused number or date): the row counts as
    // holding an edit, so closing asks before it is lost.
    void holdTypedWork();
    void cancelPending(); // forgets the pending rows of this dataset and its details

    const DatasetSpec& spec() const { return m_spec; }
    QSqlDatabase database() const { return m_db; }
    Messages& messages() const { return m_messages; }
    bool isReadOnly() const { return !m_spec.select.isEmpty(); }
    bool isMemory() const { return m_spec.table.isEmpty() && m_spec.select.isEmpty(); }

    State state() const { return m_state; }
    bool isEditing() const { return m_state != State::Browse; }
    int rowCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    int currentRow() const { return m_current; } // -1 when empty
    QStringList columns() const { return m_columns; }
    int columnIndex(const QString& column) const; // -1 when not a column of this dataset

    // The current row's value (the typed value while editing); a NULL QVariant when empty.
    QVariant value(const QString& column) const;
    // Sets a field of the current row: Browse becomes Edit (Insert on an empty dataset). Emits
    // fieldChanged when the value differs.
    void setValue(const QString& column, const QVariant& value);
    QVariant key() const { return value(m_spec.keyColumn); }
    // Any row's value as read (the current row shows its typed values); for models.
    QVariant rowValue(int row, int column) const;
    QVariant rowKey(int row) const;

    // Navigation. A pending edit is posted first; when that is refused the row stays.
    bool first();
    bool previous();
    bool next();
    bool last();
    bool moveTo(int row);
    bool locate(const QVariant& key);

    void edit();   // Browse -> Edit on the current row (Insert on an empty dataset)
    void append(); // a new row with NULL values; the on-new hook fills defaults
    // Writes the pending row in one unit of work. Refused (warning, state kept) by the validate hook,
    // a text longer than its column or a character Windows-1254 lacks; a database error is shown.
    //
    // An update and a delete touch exactly the record shown, found by the RDB$DB_KEY read with the
    // rows (numbers such as BORC.SIRA are not unique). Inside the unit the record is read again
    // WITH LOCK: when it is gone, or when a newer version (RDB$RECORD_VERSION) differs in a column
    // written (an update) or in any column shown (a delete), nothing is stored, a warning says that
    // another workstation changed or deleted it, the rows are read again and false is returned.
    // The comparison is made on the values as this driver returned them, never in SQL, so that
    // timestamps, floats and text blobs compare exactly. Changes of other workstations to columns
    // an update does not write are kept, not overwritten. A record another workstation's unit
    // holds ends the wait after db::kLockWaitSeconds with a message, the typed row kept.
    bool post();
    // Rows stored as one: other's pending row is written in the unit of work of this dataset's
    // post, after this row, so that both are stored or neither (a card row and its line). post
    // checks every row first (editor checks, validate hooks, texts); a refusal or a database error
    // stores none of them and keeps each as typed, with one message. A row another workstation
    // changed meanwhile is read again, as by post alone; the other rows keep what was typed.
    // Navigation, postPending and hasPendingEdit count the other's pending row as this one's.
    void saveTogetherWith(Dataset& other);
    QList<Dataset*> savedTogether() const { return m_savedWith; }
    void cancel(); // forgets the pending row
    bool remove(); // deletes the current row (no question: screens ask); cancels a pending insert

    // Caption used in messages about a column ("\"Adı\" alanına ...").
    void setCaption(const QString& column, const QString& caption);
    QString caption(const QString& column) const;

    // Hooks. validate returns a text to refuse the post (shown as a warning). onNew fills the
    // defaults of a new row. newKey gives the key of an inserted row inside the inserting unit
    // (typically nextNumberKey). postExtra / deleteExtra run more statements in the same unit.
    void setValidate(std::function<QString()> hook) { m_validate = std::move(hook); }
    void setOnNew(std::function<void()> hook) { m_onNew = std::move(hook); }
    void setNewKey(std::function<QVariant(db::Work&)> hook) { m_newKey = std::move(hook); }
    void setPostExtra(std::function<void(db::Work&)> hook) { m_postExtra = std::move(hook); }
    void setDeleteExtra(std::function<void(db::Work&, const QVariant& key)> hook) {
        m_deleteExtra = std::move(hook);
    }
    // An editor holding typed work it could not store (a date that does not exist) refuses the
    // post with its text, before the validate hook, so that work is never dropped by a save.
    void addEditorCheck(std::function<QString()> check) { m_editorChecks.append(std::move(check)); }

    // A read-only table model of the rows (column headers are the column names).
    DatasetModel* model();

    // Numbering of new rows, declared instead of a newKey hook. On append the key column shows the
    // number the save will most likely get (PreviewNextNumber, which honours the claims) and every
    // mirror column shows the same number. post claims the real number inside the inserting unit
    // (NextNumber) and writes it into the key, and into each mirror still equal to the shown
    // number, in the INSERT itself; a mirror the user changed keeps what was typed. A text mirror
    // holds the number as text. Example, a customer card whose customer number follows its row
    // number and a code list whose name follows the number:
    //     card.setNumbering({.scope = {"KART", "SIRA"}, .mirrors = {"CARIKODU"}});
    //     list.setNumbering({.scope = {"GRUPTANIM", "SIRA"}, .mirrors = {"GRUPAD"}});
    // The onNew hook runs after the preview and may change any of it.
    struct Numbering {
        db::NumberScope scope;
        QStringList mirrors = {};
    };
    void setNumbering(Numbering numbering);
    // The number shown on the pending new row (0 when none or when it could not be read).
    qint64 previewNumber() const { return m_preview; }

    // Changes from other workstations: on a server connection the dataset listens to the event
    // that the program's own trigger posts for each table (schema::ownTriggers) and re-reads what
    // it shows, keeping the current key, when another workstation commits a change. A pending edit
    // is never replaced: the re-read waits until the edit is saved or cancelled. A table dataset
    // follows its own table; a query dataset names its tables here (an empty list stops following).
    void followTables(const QStringList& tables);
    QStringList followedTables() const { return m_followed; }

    // newKey hook: NextNumber over table.column, claimed inside the inserting unit.
    static std::function<QVariant(db::Work&)> nextNumberKey(const QString& table, const QString& column);

signals:
    void stateChanged(ui::Dataset::State state);
    void currentChanged(); // another row, or the current row's values were reloaded
    void fieldChanged(const QString& column, const QVariant& value);
    void aboutToReload();                        // the rows are about to be replaced
    void reloaded();                             // the rows were replaced
    void aboutToAppendRows(int first, int last); // fetchMore is about to add these rows
    void rowsAppended();
    void posted(const QVariant& key, bool inserted);
    void removed(const QVariant& key);

private:
    bool isTable() const { return !m_spec.table.isEmpty() && m_spec.select.isEmpty(); }
    bool read(const QVariant& keepKey, int fallbackRow, bool keepLoaded = false);
    bool readMemory();
    // Reading by key: the order of the pages, where its values sit in a row, the rows of an extra
    // condition (first of them, 0: all), the rows after the ones read, the row where a condition
    // first holds and the rows up to it.
    void configureOrder();
    bool resolveOrder(const QStringList& queryColumns);
    QString keyExpression() const;
    QString rowsSql(const QString& extra, const db::Params& extraParams, int first, db::Params* params) const;
    bool readRows(const QString& extra, const db::Params& extraParams, int first, QList<db::Row>* rows,
                  QStringList* queryColumns) const;
    db::Row positionOf(const db::Row& row) const;
    bool sameRow(const db::Row& a, const db::Row& b) const;
    bool readPageAfter(const QList<db::Row>& have, const QString& bound, const db::Params& boundParams,
                       int count, QList<db::Row>* page, bool* more, QStringList* queryColumns) const;
    std::optional<db::Row> firstRowWhere(const QString& where, const db::Params& params) const;
    bool readOnTo(const db::Row& target, QList<db::Row>* rows, QStringList* queryColumns) const;
    void appendRows(QList<db::Row> rows);
    bool startAt(const db::Row& found);
    QString condition(db::Params* params) const;
    bool readOn(bool toTheEnd);
    void followParent();
    bool leaveRow();
    void settle(const QVariant& keepKey, int fallbackRow);
    bool isLazy(int column) const;
    QVariant fetchLazy(int column) const;
    QString checkTexts() const;
    void setState(State s);
    void moved();
    // The write path: each row read from a table carries its record's identity after the columns.
    bool hasRowIdentity() const { return isTable(); }
    QString rowCondition(int row, db::Params& params) const;
    // Locks the record of row and raises Fault::RowGone or Fault::RowChanged when it is gone or any
    // of the compared columns differs from what was read.
    void lockAsRead(db::Work& w, int row, QList<int> compared) const;
    void fillNumbering();
    // The steps of post, for this row alone or with the rows saved together with it.
    struct Write;
    QString refusal();
    bool keepInMemory();
    Write beginWrite() const;
    void writeRow(db::Work& w, Write& p);
    void keepTyped(const Write& p);
    void endWrite(const Write& p);
    void changedElsewhere(const QString& table);

    QSqlDatabase m_db;
    Messages& m_messages;
    DatasetSpec m_spec;
    const schema::Table* m_decl = nullptr;
    QStringList m_columns;
    int m_keyIndex = 0;
    QList<db::Row> m_rows;
    int m_current = -1;
    State m_state = State::Browse;
    db::Row m_buffer;
    QSet<int> m_modified;
    bool m_changed = false;     // a value changed since the row entered edit mode (defaults aside)
    bool m_startingRow = false; // the defaults of a new row are being filled
    mutable QHash<int, QVariant> m_lazyValues; // picture columns of the current row, once read
    QHash<QString, QString> m_captions;
    DatasetModel* m_model = nullptr;
    std::function<QString()> m_validate;
    std::function<void()> m_onNew;
    std::function<QVariant(db::Work&)> m_newKey;
    std::function<void(db::Work&)> m_postExtra;
    std::function<void(db::Work&, const QVariant&)> m_deleteExtra;
    QList<std::function<QString()>> m_editorChecks;
    bool m_more = false;
    bool m_open = false;
    QList<db::OrderTerm> m_pageOrder; // the order pages are read in, the key last
    QList<int> m_orderAt;             // where each term's value sits in a row
    QStringList m_orderOnly;          // order columns read only to page (after the record identity)
    bool m_byKey = false;
    std::optional<db::Row>
        m_from; // where the rows start after a jump (seek, StartThere); none: the first row
    Dataset* m_parent = nullptr;
    QString m_linkColumn;
    QString m_parentColumn;
    QVariant m_linkedValue;
    QList<Dataset*> m_details;
    QList<Dataset*> m_savedWith;
    std::optional<Numbering> m_numbering;
    qint64 m_preview = 0;
    QVariant m_keepRecord; // the record a re-read after a save stays on, among rows sharing a key
    QStringList m_followed;
    bool m_staleElsewhere = false; // another workstation changed a followed table meanwhile
    QTimer* m_elsewhereTimer = nullptr;
};

// Keys compare as numbers when both are numbers (DOUBLE and INTEGER keys meet), else as texts.
bool sameKey(const QVariant& a, const QVariant& b);

} // namespace ui
