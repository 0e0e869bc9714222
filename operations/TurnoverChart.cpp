/*
 * Sums the turnover of a year and of the year before in one SQL query per chart, arranges the sums
 * as two parallel series and draws them as paired bars. Data runs from readTurnover through
 * arrangeTurnover into a Turnover, which the window keeps for each page, and makeChart turns that
 * into a chart for the screen or for paper. A page's index doubles as its TurnoverBy value, so the
 * enum, turnoverPages, m_views and m_turnover must keep the same order. PDF and printer output
 * share render, which draws from the kept figures without querying again.
 */
#include "operations/TurnoverChart.h"

#include "rules/ServiceLine.h"
#include "session/Tdm.h"
#include "ui/Formats.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <map>

namespace operations {

QString unnamedCategory() {
    return QStringLiteral("(Belirtilmemiş)");
}

QStringList turnoverPages() {
    return {QStringLiteral("Aylara Göre Ciro"), QStringLiteral("İşlem Tipine Göre Ciro"),
            QStringLiteral("Uygulayan Personele Göre Ciro")};
}

// A row whose year is not the asked one counts toward the year before, so the caller must pass
// rows of these two years only, as the date range in readTurnover ensures.
Turnover arrangeTurnover(TurnoverBy by, int year, const QList<db::Row>& rows) {
    Turnover t;
    t.year = year;
    if (by == TurnoverBy::Month) {
        t.categories = rules::monthNames();
        // Twelve zeros up front keep a month without lines in the chart and let month 3 add
        // straight into index 2.
        t.previous = QList<double>(12, 0);
        t.current = QList<double>(12, 0);
        for (const db::Row& r : rows) {
            const int month = r.value(0).toInt();
            // A month outside 1 to 12 would index past the ends of the two lists.
            if (month < 1 || month > 12)
                continue;
            (r.value(1).toInt() == year ? t.current : t.previous)[month - 1] += r.value(2).toDouble();
        }
        return t;
    }
    std::map<QString, std::pair<double, double>> sums; // category: previous, current
    for (const db::Row& r : rows) {
        // Names are trimmed before summing, so "X" and "X " share one bar, and null or blank names
        // gather under the unnamed caption.
        QString name = r.value(0).toString().trimmed();
        if (name.isEmpty())
            name = unnamedCategory();
        auto& s = sums[name];
        (r.value(1).toInt() == year ? s.second : s.first) += r.value(2).toDouble();
    }
    std::vector<std::pair<QString, std::pair<double, double>>> ordered(sums.begin(), sums.end());
    // The map hands the names over sorted, and the stable sort keeps that order where both sums
    // tie. With sums (before, now) of A (50, 100), B (80, 100) and C (10, 200) the result is C, B,
    // A.
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
        if (a.second.second != b.second.second)
            return a.second.second > b.second.second;
        return a.second.first > b.second.first;
    });
    for (const auto& [name, s] : ordered) {
        t.categories << name;
        t.previous << s.first;
        t.current << s.second;
    }
    return t;
}

// The charts differ only in the grouping column and the month condition, both fixed texts; the
// dates are bound. For 2024 the range runs from 1 January 2023 to 31 December 2024. A failed read
// leaves *out as it was.
db::Outcome readTurnover(QSqlDatabase db, TurnoverBy by, int year, Turnover* out) {
    QString key;
    QString extra;
    switch (by) {
    case TurnoverBy::Month:
        key = QStringLiteral("b.MAY");
        extra = QStringLiteral(" AND b.MAY BETWEEN 1 AND 12");
        break;
    case TurnoverBy::Kind:
        key = QStringLiteral("b.ISLEMTIPI");
        break;
    case TurnoverBy::Practitioner:
        key = QStringLiteral("b.PERSONEL");
        break;
    }
    const QString sql = QStringLiteral("SELECT ") + key +
                        QStringLiteral(", EXTRACT(YEAR FROM b.ISLEMTAR), SUM(b.TUTAR) FROM BORC b "
                                       "WHERE b.KARTID <> 0 AND b.ISLEMTAR BETWEEN ? AND ?") +
                        extra + QStringLiteral(" GROUP BY 1, 2");
    QList<db::Row> rows;
    const db::Outcome o = db::readRows(db, sql, {QDate(year - 1, 1, 1), QDate(year, 12, 31)}, rows);
    if (o)
        *out = arrangeTurnover(by, year, rows);
    return o;
}

namespace {
// The returned chart has no owner yet: the caller must hand it to a view or a scene.
QChart* makeChart(const Turnover& t, const QString& title) {
    auto* chart = new QChart;
    chart->setTitle(title + QStringLiteral(": ") + QString::number(t.year) + QStringLiteral(" / ") +
                    QString::number(t.year - 1));
    auto* before = new QBarSet(QString::number(t.year - 1));
    auto* now = new QBarSet(QString::number(t.year));
    before->setColor(QColor(0xb8, 0xa9, 0xc9));
    now->setColor(QColor(0x9b, 0x4a, 0x6f));
    for (int i = 0; i < t.categories.size(); ++i) {
        *before << t.previous.at(i);
        *now << t.current.at(i);
    }
    auto* series = new QBarSeries;
    series->append(before);
    series->append(now);
    chart->addSeries(series);
    auto* categories = new QBarCategoryAxis;
    // The axis drops repeated labels, which would shift later bars against their names; the map in
    // arrangeTurnover yields each name once.
    categories->append(t.categories);
    // An axis has to be added to the chart before the series can attach to it.
    chart->addAxis(categories, Qt::AlignBottom);
    series->attachAxis(categories);
    auto* values = new QValueAxis;
    double top = 0;
    for (const QList<double>* s : {&t.previous, &t.current})
        for (double v : *s)
            top = std::max(top, v);
    // Leaves a tenth of headroom: a highest bar of 5000 gives 5500, which applyNiceNumbers then
    // rounds. Without turnover the range is 0 to 1, since 0 to 0 would have no height.
    values->setRange(0, top > 0 ? top * 1.1 : 1);
    values->applyNiceNumbers();
    values->setLabelFormat(QStringLiteral("%.0f"));
    values->setTitleText(QStringLiteral("TL"));
    chart->addAxis(values, Qt::AlignLeft);
    series->attachAxis(values);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setAnimationOptions(QChart::NoAnimation);
    return chart;
}
} // namespace

TurnoverChartWindow::TurnoverChartWindow(Tdm& dm, int year, QWidget* parent) : QDialog(parent), m_dm(dm) {
    setObjectName(QStringLiteral("TurnoverChartWindow"));
    setWindowTitle(QStringLiteral("Ciro Grafiği"));
    m_year = new QSpinBox(this);
    m_year->setObjectName(QStringLiteral("year"));
    m_year->setRange(2000, 2100);
    m_year->setValue(year);
    auto* show = new QPushButton(QStringLiteral("Göster"), this);
    auto* pdf = new QPushButton(QStringLiteral("PDF olarak kaydet"), this);
    auto* print = new QPushButton(QStringLiteral("Yazdır"), this);
    auto* close = new QPushButton(QStringLiteral("Kapat"), this);
    // Push buttons in a dialog are auto-default, so Enter in the year box would otherwise press
    // one of them.
    for (QPushButton* b : {show, pdf, print, close})
        b->setAutoDefault(false);
    connect(show, &QPushButton::clicked, this, [this] { showYear(m_year->value()); });
    connect(pdf, &QPushButton::clicked, this, &TurnoverChartWindow::savePdf);
    connect(print, &QPushButton::clicked, this, &TurnoverChartWindow::print);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Yıl"), this));
    bar->addWidget(m_year);
    bar->addWidget(show);
    bar->addStretch();
    bar->addWidget(pdf);
    bar->addWidget(print);
    bar->addWidget(close);
    m_pages = new QTabWidget(this);
    for (const QString& caption : turnoverPages()) {
        auto* view = new QChartView(m_pages);
        view->setRenderHint(QPainter::Antialiasing);
        m_pages->addTab(view, caption);
        m_views << view;
        // An empty entry per page lets showYear assign by index and keeps turnover() within the
        // list even if the first read fails.
        m_turnover << Turnover{};
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_pages, 1);
    resize(1000, 640);
    showYear(year);
}

// Each page is queried and replaced in turn, and the first error ends the loop. A page changes
// only after its own query succeeded.
bool TurnoverChartWindow::showYear(int year) {
    for (int i = 0; i < m_views.size(); ++i) {
        Turnover t;
        if (const db::Outcome o = readTurnover(m_dm.database(), TurnoverBy(i), year, &t); !o) {
            m_dm.messages().error(o.error);
            return false;
        }
        // Kept for render, so the PDF and the print show the figures last read, even when the year
        // box has been changed since without "Göster".
        m_turnover[i] = t;
        auto* view = static_cast<QChartView*>(m_views.at(i));
        QChart* old = view->chart();
        view->setChart(makeChart(t, turnoverPages().at(i)));
        // setChart takes over the new chart but gives the previous one back to the caller, so it
        // has to be deleted here, after the swap.
        delete old;
    }
    return true;
}

// Starting the painter opens the first page, so newPage is called only from the second chart on;
// when it fails, the remaining charts are not drawn.
void TurnoverChartWindow::render(QPaintDevice& device, const std::function<bool()>& newPage) const {
    QPainter painter(&device);
    for (int i = 0; i < m_views.size(); ++i) {
        if (i > 0 && !newPage())
            return;
        // Each page gets a chart of its own, laid out at the page's proportions.
        QGraphicsScene scene;
        // The chart on the screen belongs to its view's scene and has the window's size, so a
        // fresh one is built from the kept figures.
        QChart* chart = makeChart(m_turnover.at(i), turnoverPages().at(i));
        scene.addItem(chart); // the scene owns it
        const QRectF page(0, 0, device.width(), device.height());
        // The layout is 1400 units wide whatever the device's resolution, which keeps fonts and
        // bars in proportion. A page of 2800 by 2000 pixels gives 1400 by 1000; the lower bound of
        // 1 prevents a division by zero.
        const QRectF layout(0, 0, 1400, 1400.0 * page.height() / std::max(1.0, page.width()));
        chart->setGeometry(layout);
        scene.render(&painter, page, layout);
    }
}

bool TurnoverChartWindow::writePdf(const QString& path) const {
    QPdfWriter writer(path);
    writer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10)));
    writer.setTitle(QStringLiteral("Ciro Grafiği"));
    render(writer, [&] { return writer.newPage(); });
    // The painter inside render has ended by now, which completes the document, so the size is
    // that of the finished file.
    return QFileInfo(path).size() > 0;
}

bool TurnoverChartWindow::savePdf() {
    const QString proposed = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                             QStringLiteral("/Ciro Grafiği.pdf");
    QString path = m_dm.messages().askFile({FileQuestion::Kind::Save, QStringLiteral("PDF olarak kaydet"),
                                            proposed, QStringLiteral("PDF (*.pdf)")});
    if (path.isEmpty())
        return false;
    // "ciro" becomes "ciro.pdf", while "CIRO.PDF" stays as typed.
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    if (!writePdf(path)) {
        m_dm.messages().error(QStringLiteral("PDF dosyası yazılamadı:\n%1").arg(path));
        return false;
    }
    m_dm.messages().information(QStringLiteral("Grafik PDF dosyasına kaydedildi:\n%1").arg(path));
    return true;
}

void TurnoverChartWindow::print() {
    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog opens, so that it starts out with landscape.
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    render(printer, [&] { return printer.newPage(); });
}

} // namespace operations
