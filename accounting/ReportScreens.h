#pragma once
#include "accounting/LedgerStore.h"
#include "ui/FilterScreen.h"

#include <QDialog>

class Messages;
class QComboBox;
class QPushButton;
class Tdm;

namespace ui {
class DateEdit;
}

// What the print screens of the accounting share: the date boxes, read before anything is printed.
namespace accounting {

// The day a date box holds: an empty box gives a null date; a text that is no date is refused with
// a message naming the box (nothing is printed then) and false is returned.
bool readDateBox(const ui::DateEdit* box, const QString& caption, Messages& messages, QDate* day);

} // namespace accounting

// The income and expense list screens: the kit's filter screen, whose "Rapor Al" prints the list of
// the session's ReportMode (1: the detailed list, 2: the totals per item) and closes the screen.
class EntryListScreen : public ui::FilterScreen {
    Q_OBJECT
public:
    EntryListScreen(Tdm& dm, accounting::EntryKind kind, QWidget* parent = nullptr);

    // "Rapor Al"; false when nothing was printed (a refused date, a database error, no rows).
    bool print();

private:
    Tdm& m_dm;
    accounting::EntryKind m_kind;
};

// "Genel Masraf Raporları" and "Genel Gelir Raporları".
class TFrmgenelgider : public EntryListScreen {
    Q_OBJECT
public:
    explicit TFrmgenelgider(Tdm& dm, QWidget* parent = nullptr)
        : EntryListScreen(dm, accounting::EntryKind::Expense, parent) {}
};

class Tfrmgenelgelir : public EntryListScreen {
    Q_OBJECT
public:
    explicit Tfrmgenelgelir(Tdm& dm, QWidget* parent = nullptr)
        : EntryListScreen(dm, accounting::EntryKind::Income, parent) {}
};

// "İşletme Defteri Hazırla": the simple and the detailed business ledger for a period.
class Tfrmisletmedefteri : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmisletmedefteri(Tdm& dm, QWidget* parent = nullptr);

    ui::DateEdit* fromBox() const { return m_from; }
    ui::DateEdit* toBox() const { return m_to; }
    // "İşletme Defteri Yazdır" and "Detaylı İşletme Defteri Yazdır"; false when nothing was printed.
    bool printSimple();
    bool printDetailed();

private:
    bool print(bool detailed);

    Tdm& m_dm;
    ui::DateEdit* m_from;
    ui::DateEdit* m_to;
};

// "Gelir Gider Kasa Defteri": the cash book, for a period or (a date box left empty) for all rows.
class Tfrmhesapdefteri : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmhesapdefteri(Tdm& dm, QWidget* parent = nullptr);

    ui::DateEdit* fromBox() const { return m_from; }
    ui::DateEdit* toBox() const { return m_to; }
    bool print(); // "Kasa Defteri Oluştur"

private:
    Tdm& m_dm;
    ui::DateEdit* m_from;
    ui::DateEdit* m_to;
};

// "Gün Sonu": what one day took in by payment method and currency, what it paid out, the
// remainders still open from its lines and each practitioner's turnover, for one centre or all;
// the till is counted against it in the evening.
class Tfrmgunsonu : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmgunsonu(Tdm& dm, QWidget* parent = nullptr);

    ui::DateEdit* dayBox() const { return m_day; }
    QComboBox* institutionBox() const { return m_institution; }
    bool print(); // "Gün Sonu Yazdır"
    // "Excel'e Aktar" / "CSV'ye Aktar": the list's lines, section by section, into one file.
    bool exportList(bool xlsx);

private:
    bool read(accounting::DayEnd* out, QDate* day, QString* institution);

    Tdm& m_dm;
    ui::DateEdit* m_day;
    QComboBox* m_institution;
};
