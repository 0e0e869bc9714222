#pragma once
#include "db/UnitOfWork.h"

#include <QDialog>
#include <QList>
#include <QSqlDatabase>
#include <QStringList>

class QSpinBox;
class QTabWidget;
class Tdm;

namespace operations {

// What a turnover chart compares: the customers' paid amounts (TUTAR) of a year against the year
// before, per month (the lines' month, MAY, as the monthly list groups them), per treatment kind or
// per practitioner.
enum class TurnoverBy { Month, Kind, Practitioner };

struct Turnover {
    int year = 0;
    QStringList categories; // months "Ocak" ... "Aralık"; kinds and practitioners by name
    QList<double> previous; // the year before, per category
    QList<double> current;  // the year, per category
};

// The caption of a line without practitioner or kind in the charts.
QString unnamedCategory();

// Arranges rows of (category, year, sum) into the two series: every month of the year in order;
// kinds and practitioners by their turnover in the year, then the year before, then name.
Turnover arrangeTurnover(TurnoverBy by, int year, const QList<db::Row>& rows);

// The turnover of the year and the year before, by the lines' dates (ISLEMTAR).
db::Outcome readTurnover(QSqlDatabase db, TurnoverBy by, int year, Turnover* out);

// The page captions of the three charts, in TurnoverBy's order.
QStringList turnoverPages();

// "Ciro Grafiği": the three bar charts of a year against the year before, one per page, for looking
// at rather than reading. "PDF olarak kaydet" writes the three on pages of their own; "Yazdır"
// prints them.
class TurnoverChartWindow : public QDialog {
    Q_OBJECT
public:
    TurnoverChartWindow(Tdm& dm, int year, QWidget* parent = nullptr);

    // Reads the three charts of the year again; false on a database error (said).
    bool showYear(int year);
    const Turnover& turnover(TurnoverBy by) const { return m_turnover.at(int(by)); }
    QSpinBox* yearBox() const { return m_year; }
    QTabWidget* pages() const { return m_pages; }

    // Writes the three charts to a PDF file, one landscape page each; false when it cannot.
    bool writePdf(const QString& path) const;
    bool savePdf(); // asks for the file
    void print();

private:
    void render(QPaintDevice& device, const std::function<bool()>& newPage) const;

    Tdm& m_dm;
    QSpinBox* m_year;
    QTabWidget* m_pages;
    QList<Turnover> m_turnover;
    QList<QWidget*> m_views;
};

} // namespace operations
