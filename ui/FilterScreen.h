#pragma once
#include "ui/DataGrid.h"
#include "ui/Dataset.h"
#include "ui/Field.h"
#include "ui/FilterConditions.h"
#include "ui/ListTotal.h"

#include <QDialog>
#include <functional>
#include <optional>

class QComboBox;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace ui {

class FormView;

// One entry of "Sıralama Şekli": its caption and the order it gives (empty: the result list's own).
// Over a result list read by pages the order names columns only, the key among them where its bare
// name would be ambiguous (see DatasetSpec::pageSize).
struct FilterOrder {
    QString caption;
    QString orderBy = {};
};

// A command button of a filter screen ("Rapor Al", "Filtre"), in bar order. A command with
// inReportMenu stands in the "Raporlar" menu instead, beside the result list's exports.
struct FilterCommand {
    QString caption;
    std::function<void()> run;
    QString name = {}; // object name
    bool inReportMenu = false;
};

// A filter screen, declared as data.
struct FilterSpec {
    QString title;
    QString objectName = {};
    QString pageTitle = QStringLiteral("Sorgu Ekranı");
    // The fields, over a row held in memory whose columns are the fields' own names (they need
    // not be columns of any table). Field::maxLength bounds a text; Editor::Date fields refuse a
    // date that does not exist (the kit's date refusal, shown when the field is left and again by
    // any command that reads the fields).
    QList<Field> fields;
    int formColumns = 1;
    // The condition each filled field adds (FilterCondition); none for a field that only steers.
    QList<FilterCondition> conditions = {};
    // "Sıralama Şekli" (orderCaption) and its entries, the first chosen on opening: the last field
    // of the row (FilterScreen::kOrderField). No entries: no order field.
    QString orderCaption = QStringLiteral("Sıralama Şekli");
    QList<FilterOrder> orders = {};
    // The values the fields show on opening (today's date), by field.
    QVariantMap defaults = {};
    // A result list under the fields: its rows (its own where and whereParams stay, the filled
    // conditions are added to them; pageSize for a long list) and its grid's columns. Without
    // one, the screen only gathers the conditions for its commands (a printed list).
    std::optional<DatasetSpec> result = {};
    QList<GridColumn> resultColumns = {};
    QList<FilterCommand> commands = {};
    QString closeCaption = QStringLiteral("Çıkış");
};

// The filter screen: a page of fields over a row in memory, each filled field adding its bound
// condition, an order, command buttons, and an optional result grid (read a page at a time by
// key, its total counted off the window's thread; "Excel'e Aktar" and "CSV'ye Aktar" of the whole
// list in its "Raporlar" menu, with any command declared for that menu). Enter moves from field to
// field and runs no command.
//
// A screen derives from it and hands its declaration to the constructor (see
// appointments/Tfrmrandevusorgu and reports/Tfrmraporfihrist); a list screen, for example:
//     Tfrmislemsorgu::Tfrmislemsorgu(Tdm& dm, QWidget* parent)
//         : ui::FilterScreen(dm.database(), dm.messages(),
//               {.title = "İşlem Sorgulama",
//                .fields = {{.column = "TARIH1", .caption = "İşlem Tarihi", .editor = ui::Editor::Date},
//                           {.column = "TARIH2", .editor = ui::Editor::Date, .besidePrevious = true},
//                           {.column = "ADI", .caption = "Adı"}},
//                .conditions = {{"b.ISLEMTAR >= ?", {"TARIH1"}}, {"b.ISLEMTAR <= ?", {"TARIH2"}},
//                               {"k.ADI LIKE ?", {"ADI"}}},
//                .orders = {{"Tarihe Göre Sırala", "b.ISLEMTAR, b.SIRA"},
//                           {"Ada Göre Sırala", "k.ADI, b.SIRA"}},
//                .result = ui::DatasetSpec{.keyColumn = "SIRA",
//                                          .select = "SELECT b.SIRA, ... FROM BORC b JOIN KART k ON ...",
//                                          .orderBy = "b.ISLEMTAR, b.SIRA", // the key named, not ambiguous
//                                          .pageSize = 100},
//                .resultColumns = {...},
//                .commands = {{.caption = "Listele", .run = [this] { apply(); }, .name = "list"},
//                             {.caption = "Rapor Al", .run = [this] { print(); }, .name = "print"}}},
//               parent) {}
// A command that prints reads what was typed through condition() and orderBy(): condition() first
// takes the typed values into the row and returns nothing after a refusal it has shown (a date
// that does not exist), so a command starts with
//     const std::optional<ui::Condition> c = condition();
//     if (!c)
//         return;
// and then binds c->params to its statement with c->where (empty when no field is filled). The
// result list is read by apply() (a screen whose list shows on opening calls it at the end of its
// constructor). A field's value is value(field); tests set one with setValue(field, v).
class FilterScreen : public QDialog {
    Q_OBJECT
public:
    // The field of the row that holds the chosen order's caption.
    static constexpr const char* kOrderField = "SIRALAMA_SEKLI";

    FilterScreen(QSqlDatabase database, Messages& messages, FilterSpec spec, QWidget* parent = nullptr);
    ~FilterScreen() override;

    // The filled fields' conditions (AND), every value bound; nullopt after a refusal (shown).
    std::optional<Condition> condition();
    // The chosen entry of "Sıralama Şekli" (empty: none chosen, or an entry without an order).
    QString orderBy() const;
    int orderIndex() const;
    // A field's value as the row holds it (after condition(), what was typed).
    QVariant value(const QString& field) const;
    void setValue(const QString& field, const QVariant& value);
    // Reads the result list under the filled conditions and the chosen order; false after a
    // refusal or a database error (shown).
    bool apply();

    Dataset& row() const { return *m_row; }
    FormView* form() const { return m_form; }
    QWidget* editor(const QString& field) const;
    QComboBox* orderCombo() const { return m_order; }
    QPushButton* command(const QString& name) const;
    QPushButton* closeButton() const { return m_close; }
    QToolButton* reportMenuButton() const { return m_reports; } // null when there is no menu
    Dataset* resultList() const { return m_result; }            // null without a result list
    DataGrid* resultGrid() const { return m_grid; }
    ListTotal* resultTotal() const { return m_total; } // "Toplam : n" under the result list
    QTabWidget* pages() const { return m_pages; }
    Messages& messages() const { return m_messages; }

private:
    Messages& m_messages;
    FilterSpec m_spec;
    Dataset* m_row;
    FormView* m_form;
    QComboBox* m_order = nullptr;
    Dataset* m_result = nullptr;
    DataGrid* m_grid = nullptr;
    ListTotal* m_total = nullptr;
    QTabWidget* m_pages;
    QToolButton* m_reports = nullptr;
    QPushButton* m_close;
    QList<QPushButton*> m_commands;
};

} // namespace ui
