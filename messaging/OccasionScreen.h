#pragma once
#include "messaging/OccasionRules.h"

#include <QDate>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class Tdm;

namespace ui {
class Dataset;
class DataGrid;
} // namespace ui

namespace messaging {

// The two occasion lists: every customer with the days to the next birthday or wedding
// anniversary, nearest first, the current row shown beside the list with its photo and the
// greeting, which "Kutlama Sms'i Gönder" hands to the single SMS screen.
class OccasionScreen : public QDialog {
    Q_OBJECT
public:
    ~OccasionScreen() override;

    // Rebuilds this workstation's list (with progress and cancel) and shows it from the nearest.
    bool rebuild();
    void sendGreeting(); // "Kutlama Sms'i Gönder"
    // "Sonraki Kayıt" and "Son Kayıt": the list is read in pages, so these read on when the rows
    // read so far end before the list does.
    void nextRecord();
    void lastRecord();

    ui::Dataset& dataset() const { return *m_dataset; }
    ui::DataGrid* grid() const { return m_grid; }
    QLabel* dayLabel() const { return m_dayLabel; }
    QPlainTextEdit* greeting() const { return m_greeting; }
    QLabel* photo() const { return m_photo; }
    QLabel* rangeNote() const { return m_rangeNote; }

    QDate today = QDate::currentDate(); // tests set another day
    // Shows the list only up to this many rows (the nearest occasions).
    static constexpr int kShownRows = 5000;
    // Rows read at a time: the first page when the list is built, then more as the grid scrolls.
    static constexpr int kPageRows = 200;

protected:
    OccasionScreen(Tdm& dm, Occasion occasion, QWidget* parent);
    void showEvent(QShowEvent* event) override;

private:
    void showCurrent();

    Tdm& m_dm;
    const OccasionKind& m_kind;
    QString m_workstation;
    ui::Dataset* m_dataset;
    ui::DataGrid* m_grid;
    QLineEdit* m_number;
    QLineEdit* m_name;
    QLineEdit* m_mobile;
    QLineEdit* m_email;
    QLineEdit* m_date;
    QLabel* m_photo;
    QLabel* m_dayLabel;
    QLabel* m_rangeNote;
    QPlainTextEdit* m_greeting;
    bool m_opened = false;
};

} // namespace messaging

// "Doğum Günü Yaklaşan Müşteriler".
class Tfrmsmsdogum : public messaging::OccasionScreen {
    Q_OBJECT
public:
    explicit Tfrmsmsdogum(Tdm& dm, QWidget* parent = nullptr);
};

// "Evlilik Yıldönümü Yaklaşan Müşteriler".
class Tfrmsmsevlilik : public messaging::OccasionScreen {
    Q_OBJECT
public:
    explicit Tfrmsmsevlilik(Tdm& dm, QWidget* parent = nullptr);
};
