#pragma once
#include "db/UnitOfWork.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace ui {

// The editor a field gets on a form.
enum class Editor {
    Text,         // one line
    Number,       // Turkish number form; whole numbers for integer columns
    Money,        // two decimals
    Date,         // DateEdit: typed dd.MM.yyyy (dots optional) or picked on a calendar; empty is NULL
    Time,         // HH:mm
    Memo,         // several lines; Enter makes a new line there
    Choice,       // drop-down of fixed values
    ChoiceTyping, // drop-down of values, free typing allowed
    Check,        // stores "True" / "False"; an untouched box leaves the column empty
    Picture,      // picture box with its menu (binary blob column, stored as BMP)
    Picker,       // popup grid of rows to choose from (see PickerSource)
};

// Rows a picker offers: read when the popup opens, so they are always current.
struct PickerSource {
    QStringList captions = {};
    std::function<QList<db::Row>()> load = {};
    int valueColumn = 0; // the column whose value goes into the field
    // Runs with the picked row once its value is in the field (a service copies its price too).
    std::function<void(const db::Row&)> picked = {};
};

// One field of a form, declared as data:
//   {.column = "GRUPAD", .caption = "Adı", .editor = Editor::ChoiceTyping, .values = kinds}
struct Field {
    QString column;
    QString caption = {};
    Editor editor = Editor::Text;
    // How messages name a field that shows no caption ("Açıklama ve Detaylar" for the memo under
    // that group's title); empty: its caption.
    QString name = {};
    QStringList values = {}; // Choice / ChoiceTyping entries
    bool readOnly = false;
    bool upperCase = false; // raised to capitals as typed, by the Turkish rules (i to İ)
    int maxLength = 0;      // 0: the column's declared length
    int width = 0;          // editor width in pixels; 0: the layout decides
    PickerSource picker = {};
    // Shares the row of the field before it: its editor stands beside that editor, under that
    // caption ("Adı Soyadı" [ADI] [SOYADI]).
    bool besidePrevious = false;
    // A memo's height: a few lines (lines > 0), so that a page of several memos shows them all, or
    // the room its form is given (fills: a page that is one memo). Neither: five lines at most.
    int lines = 0;
    bool fills = false;
    // Runs on Enter in the field, once what was typed is in the row (a barcode reader types the
    // code and presses Enter; the hook fills the product from it). True lets Enter move on to the
    // next field, false keeps the focus in this one (the code named no product).
    std::function<bool()> onEnter = {};
    // Runs once the focus has left the field (Tab, a click elsewhere, Enter without onEnter) when
    // its value changed since the field took the focus. A value onEnter has just handled is not
    // handled again on the leaving that follows.
    std::function<void()> onLeave = {};
};

} // namespace ui
