#pragma once
#include "ui/RecordScreen.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class Tdm;

namespace ui {
class PictureBox;
}

// "Lavinta Güzellik Merkezi Tanımı": the institutions (KOOPERATIF) one at a time, on the pages
// "Güzellik Merkezi Bilgileri" (contact data, picture, logo) and "E-Mail SMTP Ayarları".
//
// The SMTP password is masked and starts empty: the stored one is never read into the screen. A
// typed password is sealed for every workstation when the row is saved (each opens its own copy);
// an empty field keeps the stored one. A line under it says whether this workstation holds it.
//
// "Yeni" creates the institution row at once and then prepares its database file beside the main
// database: a consistent copy (backup and restore through the services API, with progress and
// cancel, off the window's thread) without the customers and their traces (institutionStore). An
// existing file there is never touched; any failure shows the engine's text and removes a half-made
// copy (a copy that cannot be removed is named); the new row stays either way and is opened for
// editing. The first institution (it holds the installation's settings) and the one the session
// works on cannot be deleted.
class Tfrmkoop : public ui::RecordScreen {
    Q_OBJECT
public:
    explicit Tfrmkoop(Tdm& dm, QWidget* parent = nullptr);
    ~Tfrmkoop() override;

    enum Page { InstitutionPage, MailPage };

    // Opens the list on its first row; an empty table starts a new row (code 1). Runs at the first
    // showing when not called before.
    bool openTable();
    void newInstitution();    // "Yeni"
    void deleteInstitution(); // "Üye Kaydını Sil": refuses the first row and the one in use
    void addLogo();           // "Logo Ekle"

    QWidget* editor(const QString& column) const;
    QTabWidget* pages() const { return m_pages; }
    QLineEdit* passwordEdit() const { return m_password; }
    QLabel* passwordState() const { return m_passwordState; }
    ui::PictureBox* picture() const { return m_picture; }
    ui::PictureBox* logo() const { return m_logo; }
    QPushButton* logoButton() const { return m_logoButton; }
    QLabel* headerLabel() const { return m_header; }

protected:
    QString validate() override;
    void onNew() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPages();
    void placePasswordRow(ui::FormView* mail);
    void passwordTyped();
    void showPasswordState();
    void showOnEditing(double code);

    Tdm& m_dm;
    QList<ui::FormView*> m_forms;
    QTabWidget* m_pages = nullptr;
    QLineEdit* m_password = nullptr;
    QLabel* m_passwordState = nullptr;
    ui::PictureBox* m_picture = nullptr;
    ui::PictureBox* m_logo = nullptr;
    QPushButton* m_logoButton = nullptr;
    QLabel* m_header = nullptr;
    bool m_opened = false;
    QList<std::pair<QWidget*, QWidget*>> m_enterOrder; // Enter in first moves to second
};
