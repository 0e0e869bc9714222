#pragma once
#include "ui/RecordScreen.h"

class QHBoxLayout;
class QPushButton;
class QTabWidget;
class Tdm;

namespace ui {
class PictureBox;
}

namespace staff {

// What one people screen is: its table, captions, fields and grid.
struct StaffScreenSpec {
    QString windowTitle;
    QString pageTitle;       // the one tab over the fields
    ui::DatasetSpec dataset; // its columns: those of the fields and the grid (never PAROLA)
    QList<ui::Field> fields; // laid out in two columns
    QList<ui::GridColumn> grid;
    QString photoColumn = {}; // a photo beside the fields with "Resim Ekle" and "Resim Sil"
};

// The pattern of the user and staff screens: the record's fields on a tab, all records in a
// read-only grid below (moving in the grid moves the edited record), the command bar "İlk Kayıt",
// "Önceki Kayıt", "Sonraki Kayıt", "Son Kayıt", "Yeni" (F1), "Bilgileri Kaydet" (F2), "Üye Kaydını
// Sil" (F3), "Kapat" (F5). Opening goes to the last row; an empty table starts a new row. A new
// row shows the number it will most likely get; the save claims it (NextNumber of the table).
class StaffScreen : public ui::RecordScreen {
    Q_OBJECT
public:
    // Opens the table on its last row (a new row when empty); runs at the first showing when not
    // called before. False on a database error.
    bool openTable();

    ui::DataGrid* grid() const { return m_grid; }
    QTabWidget* pages() const { return m_pages; }
    QWidget* editor(const QString& column) const;

    ui::PictureBox* photo() const { return m_photo; } // null without a photo column
    QPushButton* addPhotoButton() const { return m_addPhoto; }
    QPushButton* clearPhotoButton() const { return m_clearPhoto; }
    void addPhoto();   // "Resim Ekle": a picture file into the photo, the row into editing
    void clearPhoto(); // "Resim Sil"

protected:
    StaffScreen(Tdm& dm, StaffScreenSpec spec, QWidget* parent);

    void onNew() override;
    void showEvent(QShowEvent* event) override;

private:
    void buildPhoto(const QString& column);

    Tdm& m_dm;
    QString m_table;
    ui::DataGrid* m_grid = nullptr;
    QTabWidget* m_pages = nullptr;
    QHBoxLayout* m_pageRow = nullptr;
    ui::PictureBox* m_photo = nullptr;
    QPushButton* m_addPhoto = nullptr;
    QPushButton* m_clearPhoto = nullptr;
    bool m_opened = false;
};

} // namespace staff
