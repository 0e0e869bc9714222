#pragma once
#include <QDate>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

// A printed report is data: a template declared in code, the rows it prints and the page
// context (institution, date). One renderer lays any template out on pages.
namespace reports {

enum class Format {
    Text,   // as stored
    Number, // whole numbers plain, fractions with a decimal comma
    Money,  // "1.234,56 TL"
    Date,   // dd.MM.yyyy
};

enum class Align { Left, Right, Center };

// One printed value: the named columns of the row, each formatted, joined by a space (empty
// values are skipped). No columns prints an empty value.
struct Field {
    QStringList columns = {};
    Format format = Format::Text;
};

// One column of a list report.
struct Column {
    QString caption;
    Field field;
    double width = 1; // share of the line width, relative to the other columns
    Align align = Align::Left;
    bool sum = false; // summed into the group footers and the closing summary
};

// Rows that print the same key one after the other form a group (the data comes ordered by it):
// a header line before them and, when a column sums or counting is asked, a footer after them.
struct Group {
    Field key;
    QString headerText = {}; // printed before the key, e.g. "Personel : "
    QString sumText = QStringLiteral("Toplam :");
    QString countText = {}; // when set, the footer prints it followed by the group's row count
};

struct CardField {
    QString label;
    Field field;
};

// A titled part of a card: label/value pairs in two columns, left and right.
struct CardSection {
    QString caption = {};
    QList<CardField> left = {};
    QList<CardField> right = {};
};

// A card report prints one framed block per row instead of a table.
struct CardLayout {
    QString heading = {}; // printed at the top of every card; empty: none
    QList<CardSection> sections;
    QString pictureColumn = {}; // picture bytes, drawn beside the first section when the row has one
};

struct ReportTemplate {
    QString name;                // the report's name: the preview's window title and the PDF file name
    QStringList titleLines = {}; // centred under the institution title on every page; long ones wrap
    // Printed once, under the titles of the first page and above the table: the block about whom
    // the report is (a customer's identity, contacts, notes). Each line wraps at the page width.
    QStringList introLines = {};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    bool pageHeader = true; // logo, institution title, title lines and "Tarih : "
    QString dateText = QStringLiteral("Tarih : ");
    QString pageNumberText = QStringLiteral("Sayfa No : "); // on every page; empty: none
    QList<Column> columns = {};                             // a list report
    std::optional<Group> group = {};
    QString rowCountText = QStringLiteral("Toplam Satır Sayısı:"); // after the last row; empty: none
    QString totalText = QStringLiteral("Genel Toplam :");          // label of the closing sums
    std::optional<CardLayout> card = {};                           // set: a card report

    // The data columns the template prints, each once, in the order first named.
    QStringList dataColumns() const;
};

// The rows a report prints, as plain values read beforehand.
struct ReportData {
    QStringList columns;
    QList<QVariantList> rows;

    int indexOf(const QString& column) const;
    bool isEmpty() const { return rows.isEmpty(); }
};

// What the page header prints besides the template's own texts.
struct ReportContext {
    QString institutionTitle;
    QImage logo;
    QDate date = QDate::currentDate();

    // From the current institution row: UNVANI and the LOGO picture bytes.
    static ReportContext fromInstitution(const QVariantMap& row);
};

} // namespace reports
