#pragma once
#include "reports/ReportPreview.h"
#include "ui/FilterScreen.h"

#include <functional>

class QComboBox;
class QPushButton;
class Tdm;
namespace ui {
class DateEdit;
}

// "Randevu Sorgu": the kit's filter screen over the appointments ("İşlem Tarihi" from and to,
// today on opening; "Uygulayan Kişi"; "Sıralam Şekli"), printed as a list ordered by date or
// grouped by practitioner. A date that does not exist is refused with the field's name. The screen
// closes after the report was shown. The fields are TARIH1, TARIH2 and RESOURCEID of its row.
class Tfrmrandevusorgu : public ui::FilterScreen {
    Q_OBJECT
public:
    explicit Tfrmrandevusorgu(Tdm& dm, QWidget* parent = nullptr);

    using Previewer = reports::Previewer;
    void setPreviewer(Previewer previewer) { m_previewer = std::move(previewer); }

    ui::DateEdit* fromDate() const;
    ui::DateEdit* toDate() const;
    QComboBox* practitioner() const;
    QComboBox* order() const { return orderCombo(); }

    void listByDate();         // "İşlem Tarihine Göre Liste Al"
    void listByPractitioner(); // "Uygulayan Kişiye Göre Liste Al"

    static reports::ReportTemplate dateReport();
    static reports::ReportTemplate practitionerReport();

private:
    void run(bool byPractitioner);

    Tdm& m_dm;
    Previewer m_previewer;
};
