#pragma once
#include "db/UnitOfWork.h"
#include "reports/ReportPreview.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class Tdm;

namespace ui {
class DateEdit;
class PopupPicker;
} // namespace ui

// "Stok Sorgula", the card-list report screen (tab "Sorgulama İşlemi"): the card filters and
// "Rapor Al", which prints the card list of the session's ReportMode (1 to 7) and closes.
class Tfrmstokkartrapor : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmstokkartrapor(Tdm& dm, QWidget* parent = nullptr);

    void setPreviewer(reports::Previewer previewer) { m_previewer = std::move(previewer); }
    void RaporAl();
    // A card of the name popup (STOKADI, MARKA, MODEL, BARKODU, CINSI) fills those fields.
    void pickCard(const db::Row& card);

    QLineEdit* numberFromEdit() const { return m_numberFrom; }
    QLineEdit* numberToEdit() const { return m_numberTo; }
    ui::DateEdit* expiryFromEdit() const { return m_expiryFrom; }
    ui::DateEdit* expiryToEdit() const { return m_expiryTo; }
    ui::PopupPicker* namePicker() const { return m_name; }
    QLineEdit* brandEdit() const { return m_brand; }
    QLineEdit* modelEdit() const { return m_model; }
    QLineEdit* kindEdit() const { return m_kind; }
    QLineEdit* barcodeEdit() const { return m_barcode; }
    QComboBox* cardTypeCombo() const { return m_cardType; }
    QComboBox* conditionCombo() const { return m_condition; }
    QComboBox* groupCombo() const { return m_group; }
    QPushButton* reportButton() const { return m_report; }

private:
    Tdm& m_dm;
    reports::Previewer m_previewer;
    QLineEdit* m_numberFrom;
    QLineEdit* m_numberTo;
    ui::DateEdit* m_expiryFrom;
    ui::DateEdit* m_expiryTo;
    ui::PopupPicker* m_name;
    QLineEdit* m_brand;
    QLineEdit* m_model;
    QLineEdit* m_kind;
    QLineEdit* m_barcode;
    QComboBox* m_cardType;
    QComboBox* m_condition;
    QComboBox* m_group;
    QPushButton* m_report;
    QPushButton* m_close;
};
