#pragma once
#include <QDate>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <variant>

// A printed report is data: a template declared in code as a list of blocks, the rows it prints
// and the page context (institution, date). One renderer lays any template out on pages, for the
// preview, the printer and the PDF file alike.
//
// The shape of a cash book, as an illustration:
//     ReportTemplate t{.name = "Gelir Gider Kasa Defteri", .titleLines = {"GELİR GİDER KASA DEFTERİ"}};
//     t.blocks = {Table{.caption = "İŞLEM GELİRLERİ", .columns = {...}, .totalText = "Toplam Tutar : ",
//                       .rows = income},
//                 Table{.caption = "GENEL GİDERLER", ...}, Table{.caption = "GENEL GELİRLERİ", ...},
//                 Summary{{{"İşlem Gelirleri Toplamı", qt1}, ..., {"Toplam Kalan Tutar", rest, Format::Money,
//                 2}}}};
namespace reports {

enum class Format {
    Text,   // as stored
    Number, // whole numbers plain, fractions with a decimal comma
    Money,  // "1.234,56 TL"
    Date,   // dd.MM.yyyy
};

enum class Align { Left, Right, Center };

// The rows a report prints, as plain values read beforehand.
struct ReportData {
    QStringList columns;
    QList<QVariantList> rows;

    int indexOf(const QString& column) const;
    bool isEmpty() const { return rows.isEmpty(); }
};

// One printed value: the named columns of the row, each formatted, joined by a space (empty
// values are skipped). No columns prints an empty value.
struct Field {
    QStringList columns = {};
    Format format = Format::Text;
};

// One column of a table.
struct Column {
    QString caption;
    Field field;
    double width = 1; // share of the table's width, relative to the other columns
    Align align = Align::Left;
    bool sum = false; // summed into the group footers and the table's closing sums
    // A caption over this column and its neighbours that carry the same text, above their own
    // captions: "Alınan Fatura veya Vesikanın" over "Tarih" and "No".
    QString band = {};
    // Prints the row's running number in its table (1, 2, 3, …) instead of a field.
    bool rowNumber = false;
};

// Rows that print the same key one after the other form a group (the rows come ordered by it): a
// header line before them and, when a column sums or counting is asked, a footer after them.
struct Group {
    Field key;
    QString headerText = {}; // printed before the key, e.g. "Personel : "
    QString sumText = QStringLiteral("Toplam :");
    QString countText = {}; // when set, the footer prints it followed by the group's row count
};

// A table: its caption, the column captions (on every page it runs onto), one row per data row,
// nested groups (the first is the outermost) and its closing lines. A value wider than its
// column goes on onto further lines of the row; a row moves to the next page whole.
struct Table {
    QString caption = {}; // over the table ("GİDERLER"); empty: none
    QList<Column> columns = {};
    QList<Group> groups = {};
    QString rowCountText = {}; // after the last row, followed by the number of rows; empty: none
    QString totalText = {};    // label of the closing sums of the summed columns; empty: none
    // The table's own rows; none: the report's main dataset. A sum over no rows prints empty.
    std::optional<ReportData> rows = {};
};

// Two tables beside each other, each on half of the width, going on page by page together.
struct SideBySide {
    Table left;
    Table right;
};

// Titles printed once where they stand, centred in the title face; a long one wraps.
struct Title {
    QStringList lines;
};

// Text that wraps at the width of the page, between words (a word wider than a line goes on in
// pieces); line breaks in it start new lines. A heading stands in the section face and never ends
// a page.
struct Paragraph {
    enum class Style { Body, Heading };
    QString text;
    Style style = Style::Body;
    Align align = Align::Left;
};

struct CardField {
    QString label; // empty: the value alone, as a sentence across its side
    Field field;
};

// A titled part of a field block: label/value pairs in two columns, left and right.
struct CardSection {
    QString caption = {};
    QList<CardField> left = {};
    QList<CardField> right = {};
};

// Label/value pairs of one row: the first row of its data, or one block per row (a card report).
struct FieldBlock {
    enum class Style {
        // Two columns of pairs per section, "label : value", the labels as wide as the widest.
        Card,
        // One pair under the other, as in a letter: the labels in a column of 30 % of the width,
        // each value beside its label, wrapped between words, "-" for an empty value. Headings,
        // frames, pictures and every row are the card's only.
        Lines,
    };
    QString heading = {}; // centred at the top of the block; empty: none
    QList<CardSection> sections = {};
    QString pictureColumn = {}; // picture bytes, drawn beside the first section when the row has one
    bool framed = false;
    bool everyRow = false;
    std::optional<ReportData> rows = {}; // none: the report's main dataset
    Style style = Style::Card;
};

// Closing lines at the right of the page: a label and its value ("Kalan :" 550,00 TL), with as many
// rules above a line as it asks for. A NULL value prints empty.
struct SummaryLine {
    QString label;
    QVariant value = {};
    Format format = Format::Money;
    int rulesAbove = 0;
};

struct Summary {
    QList<SummaryLine> lines;
};

// Room to sign: a line per caption, spread across the width, each caption (in the note face) under
// its line.
struct Signature {
    QStringList captions;
};

// Empty room of some lines of the detail face (none at the top of a page).
struct Space {
    qreal lines = 1;
};

struct PageBreak {};

using Block =
    std::variant<Title, Paragraph, Table, SideBySide, FieldBlock, Summary, Signature, Space, PageBreak>;

// The page header's form.
enum class HeaderStyle {
    // A list's: the logo at the left, "Tarih : " and the date at the right, the institution's title
    // over the title lines between them.
    List,
    // A letter's (the consent forms, the data dump): the institution's title and its lines (address,
    // phone) centred, a rule under them, then the title lines; no logo, no date.
    Letterhead,
};

// The sizes of the faces a report prints in, in points.
struct Faces {
    qreal detail = 8;       // values, paragraphs, labels (bold)
    qreal section = 9;      // headings, band and section captions (bold)
    qreal title = 11;       // the title lines (bold)
    qreal institution = 12; // the institution's title in the page header (bold)
    qreal note = 8;         // the page footer, a letterhead's lines, signature captions
};

struct ReportTemplate {
    QString name; // the report's name: the preview's window title and the PDF file name
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    // The page header on every page, in its style (long title lines wrap).
    bool pageHeader = true;
    HeaderStyle headerStyle = HeaderStyle::List;
    QStringList titleLines = {};
    QString dateText = QStringLiteral("Tarih : ");
    QString pageNumberText = QStringLiteral("Sayfa No : "); // in the footer of every page; empty: none
    // Before the page number in the footer ("… · Sayfa 2"); empty: none.
    QString footerText = {};
    QMarginsF margins = QMarginsF(10, 10, 10, 10); // of the A4 page, in millimetres
    Faces faces = {};
    QList<Block> blocks = {};

    // The main dataset's columns the blocks print, each once, in the order first named.
    QStringList dataColumns() const;
    // The first table or field block among the blocks (nullptr when there is none): for code that
    // adjusts a declared report.
    Table* firstTable();
    const Table* firstTable() const;
    FieldBlock* firstFieldBlock();
    const FieldBlock* firstFieldBlock() const;
};

// A list report: the page header with the title lines, and one table over the main dataset that
// ends with "Toplam Satır Sayısı:" and the number of rows (and "Genel Toplam :" with the sums of
// the summed columns).
ReportTemplate listReport(const QString& name, const QStringList& titleLines, const QList<Column>& columns);

// What the page header prints besides the template's own texts.
struct ReportContext {
    QString institutionTitle;
    QImage logo;
    QDate date = QDate::currentDate();
    QStringList institutionLines = {}; // under the title in a letterhead: address, phone

    // From the current institution row: UNVANI and the LOGO picture bytes.
    static ReportContext fromInstitution(const QVariantMap& row);
};

} // namespace reports
