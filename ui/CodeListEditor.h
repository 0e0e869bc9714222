#pragma once
#include "ui/RecordScreen.h"

#include <QString>
#include <QStringList>

class QGroupBox;
class Tdm;

// What one code-list editor is: a table of a row number (SIRA), a name (GRUPAD) and a second text
// (ACIKLAMA), with its captions and the few ways the members differ.
struct CodeListSpec {
    QString table;
    QString windowTitle;
    QString panelTitle = {}; // caption over the edit panel; empty: none
    QString nameCaption;
    QString secondCaption;
    ui::Editor nameEditor = ui::Editor::Text;
    QStringList nameValues = {}; // drop-down entries of the name
    ui::Editor secondEditor = ui::Editor::Text;
    bool orderByName = true;        // list ordered by GRUPAD; otherwise in number order
    bool openOnLastRow = true;      // opening moves to the last row; otherwise stays on the first
    bool nameRequired = false;      // an empty name refuses the save
    bool nameFollowsNumber = false; // "Yeni" also writes the new number as the name
};

// The pattern of the small code-list editors: the list of rows beside an edit panel (number shown,
// not editable; name; second text) and the command bar "İlk", "Önce", "Sonra", "Son", "Yeni",
// "Kaydet", "Sil", "Çıkış". "Kaydet" and "Sil" each commit their own unit of work.
//
// "Yeni" shows a provisional number (the highest in the table plus one). The number is claimed
// when the row is saved, inside the inserting unit; when the claim differs (another workstation
// saved first, or the number belonged to a deleted row) the row gets the claimed number, and a
// name still equal to the provisional number follows it.
class CodeListEditor : public ui::RecordScreen {
    Q_OBJECT
public:
    // Opens the table and goes to the row the member opens on; an empty table starts a new row.
    // Runs when the editor is first shown if not called before; false on a database error.
    bool openTable();

    const CodeListSpec& codeList() const { return m_spec; }
    ui::DataGrid* grid() const { return m_grid; }
    QGroupBox* panel() const { return m_panel; }
    // The number "Yeni" showed for the pending row; 0 when none is pending or it could not be read.
    qint64 provisionalNumber() {
        return dataset().state() == ui::Dataset::State::Insert ? dataset().previewNumber() : 0;
    }

protected:
    CodeListEditor(Tdm& dm, CodeListSpec spec, QWidget* parent);

    QString validate() override;
    void showEvent(QShowEvent* event) override;

private:
    CodeListSpec m_spec;
    ui::DataGrid* m_grid = nullptr;
    QGroupBox* m_panel = nullptr;
    bool m_opened = false;
};
