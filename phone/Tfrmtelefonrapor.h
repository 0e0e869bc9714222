#pragma once
#include "phone/PhoneStore.h"
#include "reports/ReportPreview.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class Tdm;

namespace ui {
class DateEdit;
}

// "Telefon Rapor Listesi": the calls of a period and of one kind (or every ISLEM row when the kind
// is left empty), in date or name order. "Rapor Al" shows the report and closes the screen;
// "Vazgeç" closes it.
class Tfrmtelefonrapor : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmtelefonrapor(Tdm& dm, QWidget* parent = nullptr);

    // The preview the screen opens; tests put a recorder here.
    void setPreviewer(reports::Previewer previewer) { m_previewer = std::move(previewer); }

    ui::DateEdit* fromEdit() const { return m_from; }
    ui::DateEdit* toEdit() const { return m_to; }
    QComboBox* kindCombo() const { return m_kind; }
    QComboBox* orderCombo() const { return m_order; }

    // The criteria as typed; false (with a warning) when a date box holds no date.
    bool filter(phone::CallFilter* out) const;
    void RaporAl();

private:
    Tdm& m_dm;
    reports::Previewer m_previewer;
    ui::DateEdit* m_from;
    ui::DateEdit* m_to;
    QComboBox* m_kind;
    QComboBox* m_order;
};
