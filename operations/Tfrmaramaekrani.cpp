/*
 * Turns the filter boxes into one printed list, chosen by the report mode taken when the screen is
 * built. RaporAl calls prepareList, which reads the boxes, picks the list, builds the query its
 * source asks for, runs it as a job and completes the rows; RaporAl then previews the result and
 * closes the screen. The chart takes just its year from the boxes and runs no list.
 */
#include "operations/Tfrmaramaekrani.h"

#include "operations/FilterBoxes.h"
#include "operations/OperationStore.h"
#include "operations/TurnoverChart.h"
#include "session/Tdm.h"
#include "ui/DateEdit.h"
#include "ui/Job.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace operations;

// The mode is copied here, so a later change of the session's ReportMode does not affect an open
// screen. If the practitioners' names cannot be read, the error is shown and the screen still
// opens with whatever names arrived.
Tfrmaramaekrani::Tfrmaramaekrani(Tdm& dm, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_mode(dm.ReportMode), m_previewer(reports::previewThrough(dm.messages())) {
    setObjectName(QStringLiteral("Tfrmaramaekrani"));
    setWindowTitle(QStringLiteral("Arama Ekranı"));
    auto* tabs = new QTabWidget(this);
    m_boxes = new FilterBoxes(dm.messages(), reportKinds(), tabs);
    tabs->addTab(m_boxes, QStringLiteral("Arama Ekranı"));

    auto* report = new QPushButton(QStringLiteral("Rapor Al"), this);
    report->setObjectName(QStringLiteral("report"));
    m_chart = new QPushButton(QStringLiteral("Ciro Grafiği"), this);
    m_chart->setObjectName(QStringLiteral("chart"));
    // Modes 6 and 8 are the practitioner totals and the monthly totals; in the others the button
    // exists but stays hidden.
    m_chart->setVisible(m_mode == 6 || m_mode == 8);
    auto* close = new QPushButton(QStringLiteral("Çıkış"), this);
    close->setObjectName(QStringLiteral("close"));
    // Push buttons in a dialog are auto-default by default, so Enter pressed in a box could
    // otherwise start the report or close the screen.
    for (QPushButton* b : {report, m_chart, close})
        b->setAutoDefault(false);
    connect(report, &QPushButton::clicked, this, &Tfrmaramaekrani::RaporAl);
    connect(m_chart, &QPushButton::clicked, this, &Tfrmaramaekrani::openChart);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_chart);
    buttons->addStretch();
    buttons->addWidget(report);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(buttons);

    const QDate today = QDate::currentDate();
    m_boxes->fromDate()->setDate(QDate(2011, 1, 1));
    m_boxes->toDate()->setDate(lastDayOfMonth(today));
    QStringList names;
    if (const db::Outcome o = practitionerNames(dm.database(), names); !o)
        dm.messages().error(o.error);
    m_boxes->setPractitioners(names);
}

// Gives nothing in three cases: the boxes were refused, the mode has no list, or the job did not
// finish well. RaporAl has to tell the second from the others.
std::optional<std::pair<OperationList, reports::ReportData>> Tfrmaramaekrani::prepareList() {
    OperationFilter filter;
    LineOrder order = LineOrder::None;
    if (!m_boxes->read(&filter, &order))
        return std::nullopt;
    std::optional<OperationList> list = transactionList(m_mode, order);
    if (!list)
        return std::nullopt;
    Query query;
    switch (list->source) {
    case Source::Detail:
        query = detailQuery(list->columns, filter, list->order);
        break;
    case Source::PractitionerTotals:
        query = practitionerTotalsQuery(filter);
        break;
    case Source::MonthlyTotals:
        query = monthlyTotalsQuery(filter);
        break;
    }
    reports::ReportData data;
    // The job holds query, names and data by reference, so they must outlive it; they are touched
    // here again only after runUnitJob has returned.
    const QStringList names = list->columns;
    const ui::UnitJobEnd end =
        ui::runUnitJob(this, m_dm.messages(), m_dm.database(), QStringLiteral("Liste hazırlanıyor..."),
                       [&](QSqlDatabase db, const db::StillWanted& wanted) {
                           return readReport(db, query, names, data, wanted);
                       });
    if (!end)
        return std::nullopt;
    completeList(*list, data, filter);
    return std::make_pair(std::move(*list), std::move(data));
}

// On an empty result the mode is asked again. A mode without a list closes the screen, as no
// change to the boxes could help; otherwise it stays open so that the filter can be corrected or
// the read repeated. Finding no lines gives a message and closes the screen, just as a preview
// does.
void Tfrmaramaekrani::RaporAl() {
    auto prepared = prepareList();
    if (!prepared) {
        if (!transactionList(m_mode, LineOrder::None))
            accept();
        return;
    }
    const auto& [list, data] = *prepared;
    if (data.isEmpty())
        m_dm.messages().information(QStringLiteral("Sorgulanan bilgilere uygun işlem bulunamadı."));
    else
        m_previewer(list.report, data, reports::ReportContext::fromInstitution(m_dm.IBKOOP()), this);
    accept();
}

// An end date of 15.03.2020 opens the chart on 2020; a date that is not valid falls back to the
// current year.
void Tfrmaramaekrani::openChart() {
    const QDate to = m_boxes->toDate()->typed().date;
    TurnoverChartWindow chart(m_dm, to.isValid() ? to.year() : QDate::currentDate().year(), this);
    chart.exec();
}
