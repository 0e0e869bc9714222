#pragma once
#include "reports/ReportPreview.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QPushButton;
class Tdm;
namespace ui {
class DateEdit;
}

// "Randevu Sorgu": appointments by date range and practitioner, printed as a list ordered by date
// or grouped by practitioner. The screen closes after the report was shown.
class Tfrmrandevusorgu : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmrandevusorgu(Tdm& dm, QWidget* parent = nullptr);

    using Previewer = reports::Previewer;
    void setPreviewer(Previewer previewer) { m_previewer = std::move(previewer); }

    ui::DateEdit* fromDate() const { return m_from; }
    ui::DateEdit* toDate() const { return m_to; }
    QComboBox* practitioner() const { return m_practitioner; }
    QComboBox* order() const { return m_order; }

    void listByDate();         // "İşlem Tarihine Göre Liste Al"
    void listByPractitioner(); // "Uygulayan Kişiye Göre Liste Al"

    static reports::ReportTemplate dateReport();
    static reports::ReportTemplate practitionerReport();

private:
    void run(bool byPractitioner);

    Tdm& m_dm;
    Previewer m_previewer;
    ui::DateEdit* m_from;
    ui::DateEdit* m_to;
    QComboBox* m_practitioner;
    QComboBox* m_order;
};
