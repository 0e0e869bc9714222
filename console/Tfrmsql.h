#pragma once
#include "console/ConsoleStore.h"

#include <QAbstractTableModel>
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QTableView;
class Tdm;

namespace ui {
class CommandBar;
}

namespace console {

// The rows of the last query, a page at a time, shown as the grids show values.
class ResultModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void show(const StatementResult& result);
    const StatementResult& result() const { return m_result; }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    StatementResult m_result;
};

} // namespace console

// "SQL Ekranı": one statement typed by hand, run against the open database exactly as typed and
// committed at once ("SQL Çalıştır"), and the schema upgrade ("SQL ler"). A statement the server
// refuses shows the server's text and changes nothing. A query's rows are shown under the editor a
// page at a time ("Sonraki Sayfa"), and can be written to a spreadsheet like every list.
//
// Only the database administrator may run statements: the main window opens the screen after
// admit() accepted the administrator's password of the installation's settings.
class Tfrmsql : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmsql(Tdm& dm, QWidget* parent = nullptr);

    // Asks for the database administrator's password; true when it is the one of the settings. A
    // wrong password is said; a question called off says nothing.
    static bool admit(Tdm& dm, QWidget* parent);

    // "SQL Çalıştır": the editor's whole text as one statement. False when it was refused or failed.
    bool run();
    // "SQL ler": the schema upgrade, each of its messages shown.
    bool upgrade();
    // The query's next page of rows; false when there is none or reading failed.
    bool nextPage();
    bool previousPage();
    // Writes every row of the last query to a spreadsheet the user chooses.
    bool exportRows(ui::ExportFormat format);

    QPlainTextEdit* editor() const { return m_editor; }
    QTableView* grid() const { return m_grid; }
    console::ResultModel* rows() const { return m_model; }
    QLabel* status() const { return m_status; }
    ui::CommandBar* commandBar() const { return m_bar; }

signals:
    // A statement was committed: its text and the rows it touched (a query: the rows it returned
    // on its first page). The one place where every committed statement of the console passes.
    void statementCommitted(const QString& text, qint64 rows);

private:
    bool showPage(qint64 skip);
    void showResult(const console::StatementResult& result);
    void updateCommands();

    Tdm& m_dm;
    QPlainTextEdit* m_editor;
    QTableView* m_grid;
    console::ResultModel* m_model;
    QLabel* m_status;
    ui::CommandBar* m_bar;
    QString m_shownQuery; // the query whose rows the grid shows
};
