/*
 * Builds the appointment window: a date navigator and details box on the left, the calendar in a
 * scroll area on the right, a menu bar above and a status line below. The database is read through
 * a CalendarModel that the calendar view shares, and menu items mostly pass their state straight
 * to the view. Menu actions are kept under slash-separated paths, so later code can read or tick
 * them by path. Two timers keep the event count and, where needed, the events themselves current.
 * Exports and calendar imports go through the model's store, with errors reported by the message
 * service.
 */
#include "appointments/TStylesMainForm.h"

#include "appointments/AppointmentEditor.h"
#include "appointments/Exports.h"
#include "session/Tdm.h"
#include "ui/DateEdit.h"

#include <QActionGroup>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace appointments {

namespace {
// "Tarihe Git": a date and the view to show it in.
class GoToDateDialog : public QDialog {
public:
    // The combo index is cast to View and back, so the captions must stay in the numeric order of
    // that enum. A new or moved view has to be changed here as well, or the dialog opens on and
    // returns the wrong one.
    GoToDateDialog(const QDate& date, View view, QWidget* parent) : QDialog(parent) {
        setWindowTitle(QStringLiteral("Tarihe Git"));
        auto* form = new QFormLayout(this);
        m_date = new ui::DateEdit;
        m_date->setDate(date);
        m_view = new QComboBox;
        m_view->addItems({QStringLiteral("Gün"), QStringLiteral("Çalışma Haftası"), QStringLiteral("Hafta"),
                          QStringLiteral("Ay"), QStringLiteral("Zaman Tablosu"), QStringLiteral("Yıl")});
        m_view->setCurrentIndex(int(view));
        form->addRow(QStringLiteral("Tarih:"), m_date);
        form->addRow(QStringLiteral("Görünüm:"), m_view);
        auto* box = new QDialogButtonBox;
        box->addButton(QStringLiteral("Tamam"), QDialogButtonBox::AcceptRole);
        box->addButton(QStringLiteral("İptal"), QDialogButtonBox::RejectRole);
        form->addRow(box);
        // OK closes the dialog just when the typed text is a real date. Otherwise the click does
        // nothing and the dialog stays open, so after acceptance date() holds a date.
        connect(box, &QDialogButtonBox::accepted, this, [this] {
            if (m_date->typed().kind == ui::TypedDate::Kind::Date)
                accept();
        });
        connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    }
    QDate date() const { return m_date->typed().date; }
    View view() const { return View(m_view->currentIndex()); }

private:
    ui::DateEdit* m_date;
    QComboBox* m_view;
};

// "Düzenleme Editörü": order and visibility of the practitioners.
class ResourceLayoutDialog : public QDialog {
public:
    // Lists the shown practitioners first in their present order, then the hidden ones in the
    // order of the full list. With all = A, B, C and shown = C, A the list reads C, A, B, and B is
    // unticked.
    ResourceLayoutDialog(const QStringList& all, const QStringList& shown, QWidget* parent)
        : QDialog(parent) {
        setWindowTitle(QStringLiteral("Düzenleme Editörü"));
        auto* layout = new QHBoxLayout(this);
        m_list = new QListWidget;
        QStringList order = shown;
        for (const QString& r : all)
            if (!order.contains(r))
                order.append(r);
        for (const QString& r : order) {
            // Passing the list to the constructor appends the item and gives the list ownership of
            // it.
            auto* item = new QListWidgetItem(r, m_list);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(shown.contains(r) ? Qt::Checked : Qt::Unchecked);
        }
        layout->addWidget(m_list);
        auto* side = new QVBoxLayout;
        auto* up = new QPushButton(QStringLiteral("Yukarı"));
        auto* down = new QPushButton(QStringLiteral("Aşağı"));
        auto* ok = new QPushButton(QStringLiteral("Tamam"));
        auto* cancel = new QPushButton(QStringLiteral("İptal"));
        for (QPushButton* b : {up, down, ok, cancel})
            side->addWidget(b);
        side->addStretch();
        layout->addLayout(side);
        // Moves the current row one place up or down. No selection (row -1) and a step past either
        // end leave the list alone: row 0 with step -1 would give -1 and returns. takeItem hands
        // ownership over until insertItem puts the item back with its tick, and the current row is
        // set again so that repeated clicks keep moving the same item.
        auto move = [this](int step) {
            const int row = m_list->currentRow();
            if (row < 0 || row + step < 0 || row + step >= m_list->count())
                return;
            QListWidgetItem* item = m_list->takeItem(row);
            m_list->insertItem(row + step, item);
            m_list->setCurrentRow(row + step);
        };
        connect(up, &QPushButton::clicked, this, [move] { move(-1); });
        connect(down, &QPushButton::clicked, this, [move] { move(1); });
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    }
    // Reads the result from the list itself: the ticked names from top to bottom, so both order
    // and visibility come from one pass. With nothing ticked the result is empty.
    QStringList shown() const {
        QStringList out;
        for (int i = 0; i < m_list->count(); ++i)
            if (m_list->item(i)->checkState() == Qt::Checked)
                out.append(m_list->item(i)->text());
        return out;
    }

private:
    QListWidget* m_list;
};
} // namespace

QString TStylesMainForm::statusText(int events) {
    return QStringLiteral("Görünen günlerde %1 randevu var").arg(events);
}

// The order of the steps matters. The resources are loaded before buildMenus, which sizes its
// menus by them, and the view, navigator, control box and splitter exist before it because its
// handlers and its first splitter styling use them. The timers come last, when the model and the
// status label are ready.
TStylesMainForm::TStylesMainForm(Tdm& dm, QWidget* parent) : QDialog(parent), m_dm(dm) {
    setWindowTitle(QStringLiteral("Randevu Tanım İşlemi"));
    m_model = new CalendarModel(dm.database(), this);
    // rules() gives access to the model's own rules, so this sets them in place. The overlap menu
    // item later changes the same object.
    m_model->rules() = workstationRules(dm.settings());
    // A failed load is reported but does not stop the window from opening. If the resource list is
    // empty, buildMenus hides the resource menu.
    const db::Outcome o = m_model->loadResources();
    if (!o)
        dm.messages().error(o.error);
    m_view = new CalendarView(*m_model, dm.messages());

    m_menuBar = new QMenuBar(this);
    m_navigator = new QCalendarWidget;
    // The locale is fixed, so month and day names are Turkish whatever the system language is.
    m_navigator->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    m_navigator->setFirstDayOfWeek(Qt::Monday);
    m_navigator->setGridVisible(true);
    m_controlBox = new QWidget;
    auto* controlLayout = new QVBoxLayout(m_controlBox);
    m_controlText = new QLabel;
    m_controlText->setWordWrap(true);
    m_controlText->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    controlLayout->addWidget(m_controlText);
    m_controlBox->hide();
    auto* left = new QWidget;
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(m_navigator);
    // While visible, the control box takes the free height under the navigator. While it is
    // hidden, the stretch added after it fills the space and keeps the navigator at the top.
    leftLayout->addWidget(m_controlBox, 1);
    leftLayout->addStretch();

    m_scroll = new QScrollArea;
    m_scroll->setWidgetResizable(true);
    // The scroll area takes ownership of the view. As the widget is resizable, it follows the
    // width of the area and scrolls when it needs more height than there is.
    m_scroll->setWidget(m_view);
    // The calendar keeps its headers at the top of what is visible: repaint it whole on scrolling.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, m_view, qOverload<>(&QWidget::update));
    m_resourceNavigator = new QWidget;
    auto* rn = new QHBoxLayout(m_resourceNavigator);
    rn->setContentsMargins(0, 0, 0, 0);
    auto* previous = new QToolButton;
    previous->setArrowType(Qt::LeftArrow);
    auto* next = new QToolButton;
    next->setArrowType(Qt::RightArrow);
    m_resourcePage = new QLabel;
    rn->addStretch();
    rn->addWidget(previous);
    rn->addWidget(m_resourcePage);
    rn->addWidget(next);
    m_resourceNavigator->hide();
    auto* right = new QWidget;
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(m_scroll, 1);
    rightLayout->addWidget(m_resourceNavigator);

    m_splitter = new QSplitter;
    m_splitter->addWidget(left);
    m_splitter->addWidget(right);
    // Extra width goes to the calendar side (index 1) when the window grows.
    m_splitter->setStretchFactor(1, 1);
    m_status = new QLabel;
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(m_menuBar);
    layout->addWidget(m_splitter, 1);
    layout->addWidget(m_status);

    // Connected to clicked, which a user's click emits and setSelectedDate does not. The date set
    // back by the handler below therefore cannot travel round to the view again.
    connect(m_navigator, &QCalendarWidget::clicked, m_view, &CalendarView::setDate);
    connect(m_view, &CalendarView::dateChanged, this, [this](const QDate& d) {
        // Keeps the navigator quiet while it follows the view, so that a date change coming from
        // the calendar is not announced a second time as a selection in the navigator.
        const QSignalBlocker block(m_navigator);
        m_navigator->setSelectedDate(d);
    });
    connect(m_view, &CalendarView::newEventRequested, this, &TStylesMainForm::editNew);
    connect(m_view, &CalendarView::editEventRequested, this, &TStylesMainForm::edit);
    connect(m_view, &CalendarView::selectionChanged, this, &TStylesMainForm::updateControlBox);
    connect(previous, &QToolButton::clicked, this, [this] {
        // The label is filled from the view after the change, not from the number asked for here,
        // so it shows the page the view is really on.
        m_view->setResourcePage(m_view->resourcePage() - 1);
        updateResourceNavigator();
    });
    connect(next, &QToolButton::clicked, this, [this] {
        m_view->setResourcePage(m_view->resourcePage() + 1);
        updateResourceNavigator();
    });

    // addItem ticks an item without running its handler, so the menus alone do not put the view
    // into the ticked state. The calls that follow do this for grouping, minutes, all-day area and
    // day view; a changed default must be changed in both places.
    buildMenus();
    // Opening: day view, grouped by date, minutes on the ruler, the all-day events in their own
    // area above the hours, today selected.
    m_view->setGrouping(Grouping::Date);
    m_view->setShowMinutes(true);
    m_view->setAllDayContainer(true);
    m_view->setView(View::Day);
    m_view->setDate(QDate::currentDate());
    m_navigator->setSelectedDate(QDate::currentDate());

    m_statusTimer = new QTimer(this);
    // The count is polled from the model ten times a second, so no code that changes the shown
    // events has to remember to update the label. The direct call below fills it before the first
    // tick.
    m_statusTimer->setInterval(100);
    connect(m_statusTimer, &QTimer::timeout, this, &TStylesMainForm::refreshStatus);
    m_statusTimer->start();
    refreshStatus();
    // Other workstations' changes without change events: the visible days are read every second.
    m_refreshTimer = new QTimer(this);
    m_refreshTimer->setInterval(1000);
    // A tick is skipped while the view is busy, so the events are not replaced under an action in
    // progress. The next tick tries again.
    connect(m_refreshTimer, &QTimer::timeout, this, [this] {
        if (m_view->busy())
            return;
        // A lost connection is said once, not every second; the next good read clears it.
        const db::Outcome o = m_model->reload();
        if (!o && !m_refreshFailed)
            m_dm.messages().error(o.error);
        // Remembers the outcome of this read. For the sequence good, failed, failed, good, failed
        // a message appears at the first and the last failure: the second is silent, and the good
        // read rearms it.
        m_refreshFailed = !o;
    });
    // With the server's change events the calendar follows them itself; otherwise it reads again.
    if (!m_model->followsChanges())
        m_refreshTimer->start();
    // A switch to a view of hours shows the working hours, as the opening does.
    connect(m_view, &CalendarView::viewChanged, this,
            [this] { QTimer::singleShot(0, this, &TStylesMainForm::scrollToWorkingHours); });
    resize(1100, 720);
}

// Scrolls on the first show and not on later ones, so hiding and showing the window again keeps
// the position the user had.
void TStylesMainForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_scrolledOnce) {
        m_scrolledOnce = true;
        // Once the scroll area has its size: before that its bar has no room to move.
        QTimer::singleShot(0, this, &TStylesMainForm::scrollToWorkingHours);
    }
}

// Views without a vertical hour scale are left where they are.
void TStylesMainForm::scrollToWorkingHours() {
    const View v = m_view->view();
    if (v != View::Day && v != View::WorkWeek && v != View::Week)
        return;
    // The headers stay on top: 08:00 comes right below them.
    m_scroll->verticalScrollBar()->setValue(m_view->timeY(QTime(8, 0)) - m_view->slotsTop());
}

// Without a parent the menu goes into the menu bar. The path is given separately from the caption,
// so a mnemonic as in "&Dosya" does not become part of the key.
QMenu* TStylesMainForm::addMenu(QMenu* parent, const QString& caption, const QString& path) {
    QMenu* m = parent ? parent->addMenu(caption) : m_menuBar->addMenu(caption);
    m_actions.insert(path, m->menuAction());
    return m;
}

// The key is the menu's path plus the caption, which keeps equal captions apart: "Stiller/İçerik"
// and "Stiller/Gün/İçerik" are two entries. Changing a caption changes its key, so lookups by path
// must be changed with it.
QAction* TStylesMainForm::addItem(QMenu* menu, const QString& path, const QString& caption,
                                  std::function<void(bool)> run, bool checkable, bool checked) {
    QAction* a = menu->addAction(caption);
    // Must come before setChecked, which has no effect on an action that is not checkable.
    a->setCheckable(checkable);
    a->setChecked(checked);
    // triggered is emitted when the user picks the item, not by setChecked. Code can therefore
    // correct a tick without running the item's handler.
    connect(a, &QAction::triggered, this, [run](bool on) { run(on); });
    m_actions.insert(path + QLatin1Char('/') + caption, a);
    return a;
}

// Gives null for an unknown path, and the callers here use the result without a test, so the path
// must match a registered one exactly.
QAction* TStylesMainForm::action(const QString& path) const {
    return m_actions.value(path);
}

void TStylesMainForm::buildMenus() {
    const auto t = [](const char* s) { return QString::fromUtf8(s); };
    CalendarView* v = m_view;

    QMenu* file = addMenu(nullptr, t("&Dosya"), t("Dosya"));
    QMenu* exports = addMenu(file, t("Dışarı Aktar"), t("Dosya/Dışarı Aktar"));
    for (const char* format : {"Excel", "Text", "Html", "Xml"}) {
        const QString f = t(format);
        // The caption doubles as the format name: exportTo compares it with "Excel", "Text",
        // "Html" and "Xml", and the filter table is keyed by it. All three must be changed
        // together.
        addItem(exports, t("Dosya/Dışarı Aktar"), f, [this, f](bool) {
            static const QHash<QString, QString> filters = {
                {QStringLiteral("Excel"), QStringLiteral("Excel (*.xlsx)")},
                {QStringLiteral("Text"), QStringLiteral("Metin (*.csv)")},
                {QStringLiteral("Html"), QStringLiteral("Html (*.html)")},
                {QStringLiteral("Xml"), QStringLiteral("Xml (*.xml)")}};
            const QString path = m_dm.messages().askFile(
                {FileQuestion::Kind::Save, QStringLiteral("Dışarı Aktar"), {}, filters.value(f)});
            // An empty path means that no file was chosen, so nothing is written and nothing is
            // said.
            if (!path.isEmpty())
                exportTo(f, path);
        });
    }
    QMenu* sync = addMenu(file, t("Eşleştirme"), t("Dosya/Eşleştirme"));
    addItem(sync, t("Dosya/Eşleştirme"), t("Takvim Dosyasına Aktar (.ics)"), [this](bool) {
        const QString path = m_dm.messages().askFile({FileQuestion::Kind::Save,
                                                      QStringLiteral("Eşleştirme"),
                                                      {},
                                                      QStringLiteral("iCalendar (*.ics)")});
        if (!path.isEmpty())
            exportTo(QStringLiteral("iCalendar"), path);
    });
    addItem(sync, t("Dosya/Eşleştirme"), t("Takvim Dosyasından Al (.ics)"), [this](bool) {
        const QString path = m_dm.messages().askFile({FileQuestion::Kind::Open,
                                                      QStringLiteral("Eşleştirme"),
                                                      {},
                                                      QStringLiteral("iCalendar (*.ics)")});
        if (!path.isEmpty())
            importCalendar(path);
    });
    file->addSeparator();
    addItem(file, t("Dosya"), t("Çıkış"), [this](bool) { accept(); });

    QMenu* view = addMenu(nullptr, t("Görünüm"), t("Görünüm"));
    auto* views = new QActionGroup(this);
    const QList<QPair<const char*, View>> viewItems = {
        {"Gün", View::Day},  {"Çalışma Haftası", View::WorkWeek}, {"Hafta", View::Week},
        {"Ay", View::Month}, {"Zaman Tablosu", View::TimeGrid},   {"Yıl", View::Year}};
    for (const auto& [caption, which] : viewItems) {
        // Copied to a plain variable because a lambda could not capture a structured binding
        // before C++20. The loops below do the same.
        const View w = which;
        QAction* a = addItem(
            view, t("Görünüm"), t(caption), [v, w](bool) { v->setView(w); }, true, w == View::Day);
        views->addAction(a);
    }
    // Keeps the ticks right when the view changes by another way than this menu, such as the
    // go-to-date dialog. The list and the converter are captured by copy, since both are gone when
    // the signal arrives. setChecked does not trigger the item, so setView is not called again.
    connect(v, &CalendarView::viewChanged, this, [this, viewItems, t](View w) {
        for (const auto& [caption, which] : viewItems)
            if (which == w)
                action(t("Görünüm/") + t(caption))->setChecked(true);
    });
    view->addSeparator();
    addItem(view, t("Görünüm"), t("Tarihe Git"), [this, v](bool) {
        GoToDateDialog d(v->date(), v->view(), this);
        if (d.exec() == QDialog::Accepted) {
            v->setView(d.view());
            v->setDate(d.date());
        }
    });
    addItem(
        view, t("Görünüm"), t("Günü Göster"), [this](bool on) { m_navigator->setVisible(on); }, true, true);
    addItem(
        view, t("Görünüm"), t("Kontrol Kutusu"), [this](bool on) { m_controlBox->setVisible(on); }, true,
        false);

    QMenu* styles = addMenu(nullptr, t("Stiller"), t("Stiller"));
    // This list also feeds allStyles further down, so a part added here is switched by the look
    // menu too.
    const QList<QPair<const char*, StylePart>> parts = {
        {"İşlemler", StylePart::Events},     {"Başlıklar", StylePart::Headers},
        {"İçerik", StylePart::Content},      {"İçerik Seçimi", StylePart::Selection},
        {"Kaynaklar", StylePart::Resources}, {"Grup Ayırıcı", StylePart::GroupSeparator}};
    for (const auto& [caption, part] : parts) {
        const StylePart p = part;
        addItem(
            styles, t("Stiller"), t(caption), [v, p](bool on) { v->setStyle(p, on); }, true, true);
    }
    QMenu* dayView = addMenu(styles, t("Gün Görünümü"), t("Stiller/Gün Görünümü"));
    addItem(
        dayView, t("Stiller/Gün Görünümü"), t("Konteyner"),
        [v](bool on) { v->setStyle(StylePart::DayContainer, on); }, true, true);
    addItem(
        dayView, t("Stiller/Gün Görünümü"), t("Zaman Cetveli"),
        [v](bool on) { v->setStyle(StylePart::TimeRuler, on); }, true, true);
    QMenu* day = addMenu(styles, t("Gün"), t("Stiller/Gün"));
    addItem(
        day, t("Stiller/Gün"), t("Arkaplan"), [v](bool on) { v->setStyle(StylePart::DayBackground, on); },
        true, true);
    addItem(
        day, t("Stiller/Gün"), t("İçerik"), [v](bool on) { v->setStyle(StylePart::DayContent, on); }, true,
        true);
    addItem(
        styles, t("Stiller"), t("Ay Başlıkları"), [v](bool on) { v->setStyle(StylePart::MonthHeaders, on); },
        true, true);
    styles->addSeparator();
    // The ticked state gives a wide, coloured handle of 50 pixels, the other a plain one of 5. It
    // is called once directly after the item is added, because adding a ticked item does not run
    // its handler.
    auto splitterStyle = [this](bool on) {
        m_splitter->setHandleWidth(on ? 50 : 5);
        m_splitter->setStyleSheet(on ? QStringLiteral("QSplitter::handle { background: #cddcf0; }")
                                     : QString());
    };
    addItem(styles, t("Stiller"), t("Ayırıcı"), splitterStyle, true, true);
    splitterStyle(true);

    QMenu* options = addMenu(nullptr, t("Seçenekler"), t("Seçenekler"));
    QMenu* dayOptions = addMenu(options, t("Gün"), t("Seçenekler/Gün"));
    QMenu* allDay = addMenu(dayOptions, t("Tüm Gün Alanı"), t("Seçenekler/Gün/Tüm Gün Alanı"));
    // The area's height in events (default: as many as the busiest day has, up to three).
    auto* heights = new QActionGroup(this);
    for (const auto& [caption, rows] :
         QList<QPair<const char*, int>>{{"Varsayılan", 0}, {"3 Olay", 3}, {"5 Olay", 5}}) {
        const int n = rows;
        heights->addAction(addItem(
            allDay, t("Seçenekler/Gün/Tüm Gün Alanı"), t(caption), [v, n](bool) { v->setAllDayHeight(n); },
            true, n == 0));
    }
    allDay->addSeparator();
    QMenu* bar = addMenu(allDay, t("Kaydırma Çubuğu"), t("Seçenekler/Gün/Tüm Gün Alanı/Kaydırma Çubuğu"));
    auto* bars = new QActionGroup(this);
    for (const auto& [caption, mode] :
         QList<QPair<const char*, AllDayScroll>>{{"Varsayılan", AllDayScroll::Default},
                                                 {"Hiçbir Zaman", AllDayScroll::Never},
                                                 {"Her Zaman", AllDayScroll::Always}}) {
        const AllDayScroll m = mode;
        bars->addAction(addItem(
            bar, t("Seçenekler/Gün/Tüm Gün Alanı/Kaydırma Çubuğu"), t(caption),
            [v, m](bool) { v->setAllDayScrollBar(m); }, true, m == AllDayScroll::Default));
    }
    addItem(
        allDay, t("Seçenekler/Gün/Tüm Gün Alanı"), t("Olayları Göster"),
        [v](bool on) { v->setAllDayShowEvents(on); }, true, true);
    addItem(
        dayOptions, t("Seçenekler/Gün"), t("Tüm Gün Konteyner İşlemleri"),
        [v](bool on) { v->setAllDayContainer(on); }, true, true);
    addItem(
        dayOptions, t("Seçenekler/Gün"), t("Olay Zamanlarını Sürekli Göster"),
        [v](bool on) { v->setAlwaysShowTimes(on); }, true, false);
    addItem(
        dayOptions, t("Seçenekler/Gün"), t("Sadece Çalışma Zamanı"), [v](bool on) { v->setWorkTimeOnly(on); },
        true, false);
    addItem(
        dayOptions, t("Seçenekler/Gün"), t("Zaman Cetveli Üzerinde Dakikayı Göster"),
        [v](bool on) { v->setShowMinutes(on); }, true, true);
    addItem(
        dayOptions, t("Seçenekler/Gün"), t("Gün Başlığı"), [v](bool on) { v->setShowDayHeader(on); }, true,
        true);
    QMenu* week = addMenu(options, t("Hafta"), t("Seçenekler/Hafta"));
    addItem(
        week, t("Seçenekler/Hafta"), t("Hafta Sonlarını Sıkıştır"),
        [v](bool on) { v->setCompressWeekends(View::Week, on); }, true, false);
    addItem(
        week, t("Seçenekler/Hafta"), t("Basit Kolon"), [v](bool on) { v->setWeekSingleColumn(on); }, true,
        false);
    addItem(
        week, t("Seçenekler/Hafta"), t("Haftasonlarını Gizle"),
        [v](bool on) { v->setHideWeekends(View::Week, on); }, true, false);
    QMenu* month = addMenu(options, t("Ay"), t("Seçenekler/Ay"));
    addItem(
        month, t("Seçenekler/Ay"), t("Hafta Sonlarını Sıkıştır"),
        [v](bool on) { v->setCompressWeekends(View::Month, on); }, true, false);
    addItem(
        month, t("Seçenekler/Ay"), t("Haftasonlarını Gizle"),
        [v](bool on) { v->setHideWeekends(View::Month, on); }, true, false);
    QMenu* grid = addMenu(options, t("Zaman Tablosu"), t("Seçenekler/Zaman Tablosu"));
    addItem(
        grid, t("Seçenekler/Zaman Tablosu"), t("Sadece Çalışma Zamanı"),
        [v](bool on) { v->setTimeGridWorkTimeOnly(on); }, true, false);
    QMenu* year = addMenu(options, t("Yıl"), t("Seçenekler/Yıl"));
    addItem(
        year, t("Seçenekler/Yıl"), t("Sadece Tüm Gün Olayları"), [v](bool on) { v->setYearAllDayOnly(on); },
        true, false);
    addItem(
        options, t("Seçenekler"), t("Sağ Tuşla Seç"), [v](bool on) { v->setRightClickSelects(on); }, true,
        false);

    // Read once while the menus are built. Resources hidden later in the layout dialog do not hide
    // these menus, so the user can always get back to them.
    const bool hasResources = !m_model->resources().isEmpty();
    QMenu* events = addMenu(nullptr, t("Olaylar"), t("Olaylar"));
    // Starts from the rule loaded at opening. A change takes effect at once through the model's
    // rules, which the calendar import also receives, and is written to the workstation's settings
    // for the next opening.
    addItem(
        events, t("Olaylar"), t("Kesişim"),
        [this](bool on) {
            m_model->rules().allowOverlap = on;
            setWorkstationOverlap(m_dm.settings(), on);
        },
        true, m_model->rules().allowOverlap);
    // The handler is empty because the tick itself is the state: editNew and edit read it when
    // they open the editor. Without resources the item is just hidden, not left out, so that their
    // lookup by path still finds it.
    QAction* sharing = addItem(
        events, t("Olaylar"), t("Kaynaklar Arasındaki Paylaşım"), [](bool) {}, true, false);
    sharing->setVisible(hasResources);

    m_resourcesMenu = addMenu(nullptr, t("Kaynaklar"), t("Kaynaklar"));
    QMenu* group = addMenu(m_resourcesMenu, t("Grupla"), t("Kaynaklar/Grupla"));
    auto* groupings = new QActionGroup(this);
    for (const auto& [caption, which] : QList<QPair<const char*, Grouping>>{
             {"Hiçbiri", Grouping::None}, {"Kaynak", Grouping::Resource}, {"Tarih", Grouping::Date}}) {
        const Grouping g = which;
        groupings->addAction(addItem(
            group, t("Kaynaklar/Grupla"), t(caption), [v, g](bool) { v->setGrouping(g); }, true,
            g == Grouping::Date));
    }
    // The full list as loaded at opening. The model's own list shrinks to the ticked names after
    // the dialog, so without this copy a hidden practitioner could not be offered again.
    const QStringList allResources = m_model->resources();
    addItem(m_resourcesMenu, t("Kaynaklar"), t("Düzenleme Editörü"), [this, allResources](bool) {
        ResourceLayoutDialog d(allResources, m_model->resources(), this);
        if (d.exec() == QDialog::Accepted) {
            m_model->setResources(d.shown());
            updateResourceNavigator();
        }
    });
    QMenu* perPage = addMenu(m_resourcesMenu, t("Sayfa Başı Kaynağı"), t("Kaynaklar/Sayfa Başı Kaynağı"));
    auto* pages = new QActionGroup(this);
    // 0 stands for no paging. updateResourceNavigator hides the page buttons for it.
    pages->addAction(addItem(
        perPage, t("Kaynaklar/Sayfa Başı Kaynağı"), t("Hepsi"),
        [this](bool) {
            m_view->setResourcesPerPage(0);
            updateResourceNavigator();
        },
        true, true));
    // One item per possible page size, from 1 to the number of resources at opening; with three
    // practitioners the menu offers 1, 2 and 3.
    for (int n = 1; n <= allResources.size(); ++n)
        pages->addAction(addItem(
            perPage, t("Kaynaklar/Sayfa Başı Kaynağı"), QString::number(n),
            [this, n](bool) {
                m_view->setResourcesPerPage(n);
                updateResourceNavigator();
            },
            true, false));
    m_resourcesMenu->menuAction()->setVisible(hasResources);

    QMenu* look = addMenu(nullptr, t("Dış Görünüm"), t("Dış Görünüm"));
    QMenu* kind = addMenu(look, t("Çeşit"), t("Dış Görünüm/Çeşit"));
    auto* kinds = new QActionGroup(this);
    for (const auto& [caption, kindOfLook] :
         {std::pair{"Standart", LookKind::Standard}, std::pair{"Düz", LookKind::Flat},
          std::pair{"Ultra Düz", LookKind::UltraFlat}})
        kinds->addAction(addItem(
            kind, t("Dış Görünüm/Çeşit"), t(caption), [v, k = kindOfLook](bool) { v->setLook(k); }, true,
            kindOfLook == LookKind::Standard));
    QMenu* style = addMenu(look, t("Stil"), t("Dış Görünüm/Stil"));
    auto* looks = new QActionGroup(this);
    // Switches the style parts together: those of the list above, then the ones whose items sit in
    // submenus or were added singly. A new part outside the list must be named here as well.
    auto allStyles = [this, parts](bool on) {
        for (const auto& [caption, part] : parts)
            m_view->setStyle(part, on);
        for (StylePart p : {StylePart::DayContainer, StylePart::TimeRuler, StylePart::DayBackground,
                            StylePart::DayContent, StylePart::MonthHeaders})
            m_view->setStyle(p, on);
        // Brings the ticks of the style menu into line with what was just set; the handlers do not
        // run. Submenu entries are passed over because they are not checkable, and "Ayırıcı"
        // because it styles the splitter, which this function leaves as it is.
        for (QAction* a : m_actions)
            if (a->isCheckable() && (m_actions.key(a).startsWith(QStringLiteral("Stiller/"))) &&
                !m_actions.key(a).endsWith(QStringLiteral("/Ayırıcı")))
                a->setChecked(on);
    };
    looks->addAction(addItem(
        style, t("Dış Görünüm/Stil"), t("Renkli"), [allStyles](bool) { allStyles(true); }, true, true));
    looks->addAction(addItem(
        style, t("Dış Görünüm/Stil"), t("Sistem Renkleri"), [allStyles](bool) { allStyles(false); }, true,
        false));
}

// Changes the pace but does not start the timer: when the model follows the server's change events
// it stays stopped.
void TStylesMainForm::setRefreshInterval(int msecs) {
    m_refreshTimer->setInterval(msecs);
}

void TStylesMainForm::refreshStatus() {
    m_status->setText(statusText(int(m_model->shown().size())));
}

void TStylesMainForm::updateControlBox() {
    const auto e = m_view->selectedEvent();
    if (!e) {
        m_controlText->setText(QStringLiteral("%1 %2 - %3")
                                   .arg(m_view->selectionStart().toString(QStringLiteral("dd.MM.yyyy")),
                                        m_view->selectionStart().toString(QStringLiteral("HH:mm")),
                                        m_view->selectionFinish().toString(QStringLiteral("HH:mm"))));
        return;
    }
    // The texts are escaped because the label renders this as HTML, and a "<" in a subject would
    // otherwise be read as markup. All values go into one arg call, which fills the places in a
    // single pass, so a "%2" inside a caption stays as typed.
    m_controlText->setText(
        QStringLiteral("<b>%1</b><br>%2 - %3<br>%4<br>%5<br>%6")
            .arg(e->caption.toHtmlEscaped(), e->start.toString(QStringLiteral("dd.MM.yyyy HH:mm")),
                 e->finish.toString(QStringLiteral("dd.MM.yyyy HH:mm")), e->location.toHtmlEscaped(),
                 e->resource.toHtmlEscaped(), e->message.toHtmlEscaped()));
}

// To be called after a change of page, page size or resource list. Pages count from 0 in the view
// and from 1 on the label: page 0 of 3 reads "1 / 3".
void TStylesMainForm::updateResourceNavigator() {
    m_resourceNavigator->setVisible(m_view->resourcesPerPage() > 0);
    m_resourcePage->setText(
        QStringLiteral("%1 / %2").arg(m_view->resourcePage() + 1).arg(m_view->resourcePages()));
}

// Prepares an event from the selected slot and opens the editor on it. The reminder option is on
// from the start, and the all-day flag is added to it.
void TStylesMainForm::editNew(const QDateTime& start, const QDateTime& finish, const QString& resource) {
    Appointment e;
    e.start = start;
    e.finish = finish;
    e.resource = resource;
    e.options = Reminder;
    if (m_view->selectionAllDay()) {
        e.options |= AllDay;
        e.start = QDateTime(start.date(), QTime(0, 0));
        // An all-day event runs from midnight to the midnight after its last day, so it needs at
        // least one day. A selection starting and finishing on 5 March ends on 6 March 00:00; one
        // from 5 to 8 March keeps 8 March 00:00.
        e.finish = QDateTime(std::max(finish.date(), start.date().addDays(1)), QTime(0, 0));
    }
    AppointmentEditor editor(m_dm, *m_model, e,
                             action(QStringLiteral("Olaylar/Kaynaklar Arasındaki Paylaşım"))->isChecked(),
                             this);
    editor.exec();
}

void TStylesMainForm::edit(const Appointment& shownEvent) {
    AppointmentEditor editor(m_dm, *m_model, shownEvent,
                             action(QStringLiteral("Olaylar/Kaynaklar Arasındaki Paylaşım"))->isChecked(),
                             this);
    editor.exec();
}

// Exports the whole stored book, not just the visible days. Nothing is written to the path unless
// the read succeeded.
void TStylesMainForm::exportTo(const QString& format, const QString& path) {
    QList<Appointment> all;
    db::Outcome o = m_model->store().readAll(&all);
    // toICalendar uses the sync id as the UID and expects it to be filled, so missing ids are
    // supplied first. The other formats skip this step.
    if (o && format == QLatin1String("iCalendar"))
        o = m_model->store().ensureSyncIds(&all);
    if (!o) {
        m_dm.messages().error(o.error);
        return;
    }
    // The workbook is written straight to the path, so this format returns before the shared byte
    // writing below.
    if (format == QLatin1String("Excel")) {
        QString error;
        if (!writeXlsx(all, path, &error))
            m_dm.messages().error(error);
        return;
    }
    // A format name that is not matched here ends up as iCalendar, so a new format needs its own
    // branch before the last one.
    QByteArray bytes;
    if (format == QLatin1String("Text"))
        bytes = toCsv(all);
    else if (format == QLatin1String("Html"))
        bytes = toHtml(all);
    else if (format == QLatin1String("Xml"))
        bytes = toXml(all);
    else
        bytes = toICalendar(all);
    QFile f(path);
    // Truncate replaces the content of an existing file. A write that returns fewer bytes than
    // given, or -1, is reported like a file that cannot be opened.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        m_dm.messages().error(QStringLiteral("Dosya yazılamadı: %1").arg(path));
        return;
    }
}

// Parses the whole file first; if that fails, the store is not touched. Then the events are fitted
// to the columns, stored under the model's current rules and shown by a reload.
void TStylesMainForm::importCalendar(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        m_dm.messages().error(QStringLiteral("Dosya okunamadı: %1").arg(path));
        return;
    }
    ImportedCalendar calendar;
    QString error;
    if (!fromICalendar(f.readAll(), &calendar, &error)) {
        m_dm.messages().error(error);
        return;
    }
    // What the book cannot hold is cut or left out, and said; the rest comes in.
    QStringList notes;
    fitForStorage(&calendar, &notes);
    AppointmentStore::ImportCounts counts;
    QStringList refused;
    const db::Outcome o = m_model->store().importCalendar(calendar, m_model->rules(), &counts, &refused);
    if (!o) {
        m_dm.messages().error(o.error);
        return;
    }
    // A failed reload is reported, but the summary still follows, because by then the import
    // itself has succeeded.
    if (const db::Outcome read = m_model->reload(); !read)
        m_dm.messages().error(read.error);
    QString text = QStringLiteral("%1 randevu eklendi, %2 randevu güncellendi.")
                       .arg(counts.inserted)
                       .arg(counts.updated);
    // The notes on cut or left-out events come first, then what the store refused, one per line
    // under the counts. Any such line turns the message from an information into a warning.
    notes += refused;
    if (!notes.isEmpty())
        text += QStringLiteral("\n\n") + notes.join(QLatin1Char('\n'));
    if (notes.isEmpty())
        m_dm.messages().information(text);
    else
        m_dm.messages().warning(text);
}

} // namespace appointments
