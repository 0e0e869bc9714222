#pragma once
#include "reports/ReportPreview.h"
#include "ui/RecordScreen.h"

class Tdm;

// "Beslenme Menu Hazırlama": the library of diet menus (BESLENME), one at a time: the menu's card
// on "Menu Diyet Hazırlama" and its six meals on pages of their own. A menu needs its name; it is
// numbered by NextNumber. "Menüyü Yazdır" prints the menu shown.
class Tfrmbeslenmemenu : public ui::RecordScreen {
    Q_OBJECT
public:
    explicit Tfrmbeslenmemenu(Tdm& dm, QWidget* parent = nullptr);

    // The preview the screen opens; tests put a recorder here.
    void setPreviewer(reports::Previewer previewer) { m_previewer = std::move(previewer); }
    // "Menüyü Yazdır": the menu shown, its pending edit saved first. False when nothing was shown.
    bool printMenu();

protected:
    QString validate() override;

private:
    Tdm& m_dm;
    reports::Previewer m_previewer;
};
