/*
 * Drives the main window against a fresh database fixture and checks which screen or session state
 * each command leads to. Before a test, init() builds the fixture and the window and installs a
 * screen runner that notes each dialog in `opened` instead of running it. Most tests then call
 * loginAs(), fire a command through a menu action, a pane entry or the bar, and compare `opened`
 * or the fields of the shared Tdm. The customer card tests go round the window and create the card
 * straight from the command table.
 */
#include "app/Tfrmkoopsec.h"
#include "app/Tfrmmain.h"
#include "customers/Tfrmkart.h"
#include "messaging/Tfrmteksms.h"
#include "tests/support/DmFixture.h"
#include "tests/support/WhenShown.h"
#include "treatments/TreatmentKind.h"
#include "treatments/TreatmentKindScreens.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTableWidget>
#include <QToolBar>
#include <QToolBox>
#include <QtTest>
#include <functional>

namespace {
// What a command opened: the screen's class and caption, and the session fields it found.
struct Opened {
    QString className;
    QString caption;
    // Read from the session at the moment the screen is run, because a later command may overwrite
    // it.
    int reportMode;
};
} // namespace

// Qt Test runs init() and cleanup() around each test function and around each data row; a slot
// ending in _data fills the table for the slot of the same name.
class MainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void abandonedLoginClosesWithoutFilter();
    void loginShowsTheInstitution();
    void paneAndMenuRunTheSameCommand_data();
    void paneAndMenuRunTheSameCommand();
    void everyCommandOfTheLayoutsStands();
    void centredScreensKeepTheirOwnSize();
    void institutionChangeShowsTheChosenCentre();
    void barCustomisationPlacesOffBarCommands();
    void phoneCommandsOpenTheCallLogOfTheirDirection();
    void barCommandsComeBackAtTheNextStart();
    void messagingCommandsOpenTheirScreens_data();
    void messagingCommandsOpenTheirScreens();
    void cardSendsAnSmsToItsCustomer();
    void cardOpensATreatmentForItsCustomer();
    void consentExportIsAMenuCommand();
    void transferAskForTheAccessCode_data();
    void transferAskForTheAccessCode();

private:
    // Owns the session, the settings and the message answers the window works with. It is declared
    // before the window, so that the window is destroyed first even without cleanup().
    std::unique_ptr<DmFixture> f;
    std::unique_ptr<Tfrmmain> window;
    // Screens in the order they were run, for the current test; init() empties it.
    QList<Opened> opened;
    void loginAs(const QString& code);
};

// The two centres are inserted before the window is built: code 1 is Lale, code 2 is Şebboy, and
// the tests tell them apart by these names.
void MainWindow::init() {
    f = std::make_unique<DmFixture>();
    f->exec(QStringLiteral("INSERT INTO KOOPERATIF (BLGLKODU, UNVANI) VALUES (1, 'Lale Güzellik Merkezi')"));
    f->exec(QStringLiteral("INSERT INTO KOOPERATIF (BLGLKODU, UNVANI) VALUES (2, 'Şebboy Estetik')"));
    window = std::make_unique<Tfrmmain>(*f->dm);
    opened.clear();
    // The dialog is neither shown nor executed here, so a command returns at once and the test can
    // go on without closing anything.
    window->setScreenRunner([this](QDialog& screen) {
        opened.append(
            {QString::fromLatin1(screen.metaObject()->className()), screen.windowTitle(), f->dm->ReportMode});
    });
}

// The window was built on *f->dm, so it has to go before the fixture that owns it.
void MainWindow::cleanup() {
    window.reset();
    f.reset();
}

// Shows the window with a login that answers by itself. An empty code stands for a login that was
// given up: it sets LoginState to 2 and leaves the institution code alone.
void MainWindow::loginAs(const QString& code) {
    window->setLoginRunner([code](Tdm& dm, QWidget*) {
        if (code.isEmpty())
            dm.LoginState = 2;
        else
            dm.InstitutionCode = code;
    });
    window->show();
    // The result is polled for, as the login need not be finished when show() returns. A given-up
    // login is over when the window is hidden, a completed one when the title has changed to the
    // capital-letter form.
    QTRY_VERIFY(code.isEmpty() ? !window->isVisible()
                               : window->windowTitle().startsWith(QStringLiteral("LAVINTA")));
}

void MainWindow::abandonedLoginClosesWithoutFilter() {
    QCOMPARE(window->windowTitle(), QStringLiteral("Lavinta Güzellik Merkezi Programı"));
    // The empty string takes the LoginState = 2 branch of the login runner.
    loginAs({});
    QVERIFY(!window->isVisible());
    QVERIFY(window->institutionLabel()->text().isEmpty());
    // No centre row may be loaded either, as no institution was chosen.
    QVERIFY(f->dm->IBKOOP().isEmpty());
    QVERIFY(opened.isEmpty());
}

// Logs in with the second centre, so that a window which simply showed the first row of KOOPERATIF
// would fail.
void MainWindow::loginShowsTheInstitution() {
    loginAs(QStringLiteral("2"));
    QCOMPARE(window->windowTitle(), QStringLiteral("LAVINTA GÜZELLİK MERKEZİ TAKİP PROGRAMI"));
    QCOMPARE(window->institutionLabel()->text(), QStringLiteral(" - Şebboy Estetik"));
    QCOMPARE(f->dm->IBKOOP().value(QStringLiteral("UNVANI")).toString(), QStringLiteral("Şebboy Estetik"));
    // The runner sets only the institution code in this case, so the 1 is not written by the test
    // itself.
    QCOMPARE(f->dm->LoginState, 1);
}

void MainWindow::paneAndMenuRunTheSameCommand_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("menuPath");
    QTest::addColumn<int>("mode");
    const QString reports = QStringLiteral("Raporlar {Dökümler}");
    const QString cards = QStringLiteral("Müşteri Kart Listesi");
    // The submenu and its first entry bear the same caption, hence `cards` twice in the path:
    // menu, submenu, entry.
    QTest::newRow("mode 1") << cards << QStringList{reports, cards, cards} << 1;
    QTest::newRow("mode 2") << QStringLiteral("Müşteri Kart Detay Listesi")
                            << QStringList{reports, cards, QStringLiteral("Müşteri Kart Detay Listesi")} << 2;
    QTest::newRow("mode 3") << QStringLiteral("Müşteri Fihrist Listesi")
                            << QStringList{reports, cards, QStringLiteral("Müşteri Fihrist Listesi")} << 3;
    QTest::newRow("mode 12") << QStringLiteral("Müşteri Mesleklerine Göre Liste")
                             << QStringList{reports, cards, QStringLiteral("Müşteri Mesleklerine Göre Liste")}
                             << 12;
}

// Runs one command by both routes and expects two identical records, including the report mode
// that sets the four rows apart, since they share one screen class.
void MainWindow::paneAndMenuRunTheSameCommand() {
    QFETCH(QString, caption);
    QFETCH(QStringList, menuPath);
    QFETCH(int, mode);
    loginAs(QStringLiteral("1"));
    const auto [list, row] = window->paneEntry(caption);
    QVERIFY(list);
    // Cleared before each route, so that the recorded mode comes from the command just run and not
    // from the one before.
    f->dm->ReportMode = 0;
    // Emitting the signal stands in for a mouse click and works even when the entry's page is not
    // the open one in its tool box.
    emit list->itemClicked(list->item(row));
    QAction* action = window->menuAction(menuPath);
    QVERIFY(action);
    f->dm->ReportMode = 0;
    action->trigger();
    QCOMPARE(opened.size(), 2);
    for (const Opened& o : opened) {
        QCOMPARE(o.className, QStringLiteral("Tfrmraporfihrist"));
        QCOMPARE(o.caption, QStringLiteral("Müşteri Raporları"));
        QCOMPARE(o.reportMode, mode);
    }
}

void MainWindow::everyCommandOfTheLayoutsStands() {
    loginAs(QStringLiteral("1"));
    // Every entry shown runs a command of the table; nothing leads to a screen that is not there.
    for (QToolBox* box : {window->firstPane(), window->secondPane()})
        for (int page = 0; page < box->count(); ++page) {
            // The cast gives null for a page that is not a list, and the next check stops the test
            // before it is used.
            auto* list = qobject_cast<QListWidget*>(box->widget(page));
            QVERIFY(list && list->count() > 0);
            // The item carries the caption of its command under Qt::UserRole + 1; that is looked
            // up, not the text shown.
            for (int row = 0; row < list->count(); ++row)
                QVERIFY(CommandTable::standard().find(list->item(row)->data(Qt::UserRole + 1).toString()));
        }
    // Every screen of the program stands: each entry the menus, the panes and the bar name has its
    // command, and each menu entry is shown where the layout puts it.
    const std::function<void(const CommandGroup&, QStringList)> check = [&](const CommandGroup& group,
                                                                            QStringList path) {
        // `path` is taken by value: each level adds its caption to its own copy, so sibling groups
        // start again from their parent's path.
        path << group.caption;
        for (const CommandItem& item : group.items) {
            // Two captions are in play: commandCaption() finds the command in the table, while the
            // item's own caption is the last step of its menu path.
            QVERIFY2(CommandTable::standard().find(item.commandCaption()), qPrintable(item.commandCaption()));
            QVERIFY2(window->menuAction(path + QStringList{item.caption}), qPrintable(path.join(u'/')));
        }
        // Subgroups are walked by recursion, which is why the lambda is held in a std::function it
        // can capture by reference.
        for (const CommandGroup& sub : group.groups)
            check(sub, path);
    };
    for (const CommandGroup& group : CommandTable::menuBar())
        check(group, {});
    // The pane layouts are checked one level deep, through the items of their groups.
    for (const QList<CommandGroup>& pane : {CommandTable::firstPane(), CommandTable::secondPane()})
        for (const CommandGroup& group : pane)
            for (const CommandItem& item : group.items)
                QVERIFY2(CommandTable::standard().find(item.commandCaption()), qPrintable(item.caption));
    for (const CommandItem& item : CommandTable::offBarCommands())
        QVERIFY2(CommandTable::standard().find(item.commandCaption()), qPrintable(item.caption));
    // This path has a single step: the entry stands directly on the menu bar, outside any group.
    QVERIFY(window->menuAction({QStringLiteral("Çıkış")}));
    QVERIFY(
        window->menuAction({QStringLiteral("Genel Tanımlar"), QStringLiteral("Güzellik Merkezi Seçimi")}));
}

// The appointment window chooses its size: centring it keeps that size (within the screen)
// instead of shrinking it to its contents.
void MainWindow::centredScreensKeepTheirOwnSize() {
    loginAs(QStringLiteral("1"));
    // Must be kept equal to the size the appointment window sets for itself.
    const QSize chosen(1100, 720); // the size the window gives itself
    QRect placed;
    // Replaces the recorder from init(). The geometry is read when the screen is handed over, so
    // the size and position must be settled by then.
    window->setScreenRunner([&](QDialog& screen) { placed = screen.geometry(); });
    QAction* action =
        window->menuAction({QStringLiteral("Müşteri İşlemleri"), QStringLiteral("Randevu Kayıt İşlemi")});
    QVERIFY(action);
    action->trigger();
    QVERIFY(placed.isValid());
    const QRect area = window->screen()->availableGeometry();
    // boundedTo() takes the smaller value in each direction: with 1000x800 available, 1100x720
    // becomes 1000x720.
    QCOMPARE(placed.size(), chosen.boundedTo(area.size()));
    // Centres are whole pixels, so odd and even sizes can differ by one in each direction; a
    // distance of 2 allows for that.
    QVERIFY((placed.center() - area.center()).manhattanLength() <= 2);
}

// Changes the centre three times over one login: to the second, then no change, then back to the
// first. Name, picture and loaded row must move together.
void MainWindow::institutionChangeShowsTheChosenCentre() {
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkMagenta);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "BMP");
    // Only the second centre gets a picture, so an empty or filled picture label tells which
    // centre is shown.
    f->exec(QStringLiteral("UPDATE KOOPERATIF SET RESIM = ? WHERE BLGLKODU = 2"), {bmp});
    loginAs(QStringLiteral("1"));
    QVERIFY(window->pictureLabel()->pixmap().isNull());
    // Captured by reference: the test steers the same runner by changing this before each trigger.
    // Row 1 is centre 2, row 0 is centre 1, and -1 means closing without a choice.
    int row = 1;
    window->setScreenRunner([&row](QDialog& screen) {
        auto* chooser = qobject_cast<Tfrmkoopsec*>(&screen);
        QVERIFY(chooser);
        // The runner does not show the chooser, so the list is loaded by hand before a row is
        // selected.
        chooser->reload();
        if (row < 0)
            return; // closed without a new choice
        chooser->list()->selectRow(row);
        chooser->chooseCurrent();
    });
    QAction* choose =
        window->menuAction({QStringLiteral("Genel Tanımlar"), QStringLiteral("Güzellik Merkezi Seçimi")});
    choose->trigger();
    QCOMPARE(f->dm->InstitutionCode, QStringLiteral("2"));
    QCOMPARE(window->institutionLabel()->text(), QStringLiteral(" - Şebboy Estetik"));
    QVERIFY(!window->pictureLabel()->pixmap().isNull());
    QCOMPARE(f->dm->IBKOOP().value(QStringLiteral("UNVANI")).toString(), QStringLiteral("Şebboy Estetik"));
    // Closed without a new choice: everything stays on the centre chosen last.
    row = -1;
    choose->trigger();
    QCOMPARE(f->dm->InstitutionCode, QStringLiteral("2"));
    QCOMPARE(window->institutionLabel()->text(), QStringLiteral(" - Şebboy Estetik"));
    // And back to the first.
    row = 0;
    choose->trigger();
    QCOMPARE(window->institutionLabel()->text(), QStringLiteral(" - Lale Güzellik Merkezi"));
    // The first centre has no picture, so the one shown for the second must be cleared and not
    // left standing.
    QVERIFY(window->pictureLabel()->pixmap().isNull());
    QCOMPARE(f->dm->IBKOOP().value(QStringLiteral("UNVANI")).toString(),
             QStringLiteral("Lale Güzellik Merkezi"));
}

void MainWindow::barCustomisationPlacesOffBarCommands() {
    loginAs(QStringLiteral("1"));
    // An empty bar is hidden; it appears once a command is placed on it.
    QVERIFY(!window->bar()->isVisible());
    const QStringList set = window->barCommandSet();
    QVERIFY(set.contains(QStringLiteral("Çıkış")));
    QVERIFY(set.contains(QStringLiteral("Müşteri Fihrist Listesi")));
    QVERIFY(set.contains(QStringLiteral("Gelen Telefon Görüşmeleri")));
    QVERIFY(set.contains(QStringLiteral("Aranan Telefon Görüşmeleri")));
    // Commands stand in the order they are placed: the list becomes action 0 and Çıkış action 1.
    window->setOnBar(QStringLiteral("Müşteri Fihrist Listesi"), true);
    window->setOnBar(QStringLiteral("Çıkış"), true);
    QCOMPARE(window->bar()->actions().size(), 2);
    QVERIFY(window->bar()->isVisible());
    window->bar()->actions().at(0)->trigger();
    // value(0) yields a blank record when nothing was opened, so the comparison fails with mode 0
    // instead of reading past the end.
    QCOMPARE(opened.value(0).reportMode, 3);
    window->setOnBar(QStringLiteral("Müşteri Fihrist Listesi"), false);
    QCOMPARE(window->bar()->actions().size(), 1);
    // With the list taken off, Çıkış has moved up to position 0, and running it closes the window.
    window->bar()->actions().at(0)->trigger();
    QVERIFY(!window->isVisible());
}

// Both commands open the same screen class; the direction reaches it through OperationName and
// ServiceKind in the session.
void MainWindow::phoneCommandsOpenTheCallLogOfTheirDirection() {
    loginAs(QStringLiteral("1"));
    window->setOnBar(QStringLiteral("Gelen Telefon Görüşmeleri"), true);
    window->setOnBar(QStringLiteral("Aranan Telefon Görüşmeleri"), true);
    QCOMPARE(window->bar()->actions().size(), 2);
    const QList<QPair<QString, QString>> expected = {
        {QStringLiteral("Gelen Telefon Görüşmesi"), QStringLiteral("Giriş")},
        {QStringLiteral("Aranan Telefon Görüşmesi"), QStringLiteral("Çıkış")}};
    for (int i = 0; i < 2; ++i) {
        window->bar()->actions().at(i)->trigger();
        QCOMPARE(opened.value(i).className, QStringLiteral("Tfrmtelefon"));
        // Checked inside the loop because the second command overwrites both fields.
        QCOMPARE(f->dm->OperationName, expected.at(i).first);
        QCOMPARE(f->dm->ServiceKind, expected.at(i).second);
    }
}

// Places commands, destroys the window and builds a new one on the same settings, as a restart
// would. The first window is never logged in: the bar can be set and saved without it.
void MainWindow::barCommandsComeBackAtTheNextStart() {
    window->setOnBar(QStringLiteral("Çıkış"), true);
    window->setOnBar(QStringLiteral("Müşteri Fihrist Listesi"), true);
    window->setOnBar(QStringLiteral("Kapat"), true); // not a command of the bar: ignored
    const QStringList placed = {QStringLiteral("Çıkış"), QStringLiteral("Müşteri Fihrist Listesi")};
    window.reset();
    // Kept in the workstation's settings file, read back by a fresh reader of that file.
    QCOMPARE(Settings(f->settings->file()).barCommands(), placed);
    // A saved name that has no command must not reach the bar; the comparison with `placed` below
    // shows that it is dropped and the order kept.
    f->settings->setBarCommands(placed + QStringList{QStringLiteral("Artık Olmayan Komut")});
    window = std::make_unique<Tfrmmain>(*f->dm);
    // The new window has no runner yet, so the recorder is installed again. The report mode is not
    // looked at here and is noted as 0.
    window->setScreenRunner([this](QDialog& screen) {
        opened.append({QString::fromLatin1(screen.metaObject()->className()), screen.windowTitle(), 0});
    });
    loginAs(QStringLiteral("1"));
    QStringList shown;
    for (QAction* a : window->bar()->actions())
        shown << a->text();
    QCOMPARE(shown, placed);
    QVERIFY(window->bar()->isVisible());
    window->bar()->actions().at(1)->trigger();
    QCOMPARE(opened.size(), 1);
    window->setOnBar(QStringLiteral("Çıkış"), false);
    // Taking a command off is saved at once, while the window is still open, and the unknown name
    // is gone from the saved list too.
    QCOMPARE(f->settings->barCommands(), QStringList{QStringLiteral("Müşteri Fihrist Listesi")});
}

// The menu caption and the screen's title are separate columns because they can differ: the bulk
// entry says "Gönderme" where its window says "Atma".
void MainWindow::messagingCommandsOpenTheirScreens_data() {
    QTest::addColumn<QStringList>("menuPath");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("caption");
    // Names both the menu and its first entry, so the "bulk" row uses it twice.
    const QString sms = QStringLiteral("Toplu Sms Gönderme İşlemi");
    QTest::newRow("bulk") << QStringList{sms, sms} << QStringLiteral("Tfrmtoplusms")
                          << QStringLiteral("Toplu Sms Atma İşlemi");
    QTest::newRow("birthdays") << QStringList{sms, QStringLiteral("Doğum Günü Yaklaşan Müşteriler")}
                               << QStringLiteral("Tfrmsmsdogum")
                               << QStringLiteral("Doğum Günü Yaklaşan Müşteriler");
    QTest::newRow("anniversaries") << QStringList{sms,
                                                  QStringLiteral("Evlilik YılDönümü Yaklaşan Müşteriler")}
                                   << QStringLiteral("Tfrmsmsevlilik")
                                   << QStringLiteral("Evlilik Yıldönümü Yaklaşan Müşteriler");
    QTest::newRow("bulk e-mail") << QStringList{sms, QStringLiteral("Toplu E Mail Gönderme İşlemi")}
                                 << QStringLiteral("Tfrmmailsend")
                                 << QStringLiteral("Toplu Mail Gönderme İşlemi");
    QTest::newRow("reminders") << QStringList{QStringLiteral("Müşteri İşlemleri"),
                                              QStringLiteral("Randevu Hatırlatma İşlemi")}
                               << QStringLiteral("Tfrmtaksitsms")
                               << QStringLiteral("Randevu Hatırlatma İşlemi");
    QTest::newRow("account") << QStringList{QStringLiteral("Genel Tanımlar"),
                                            QStringLiteral("Sms Hesap Tanım")}
                             << QStringLiteral("Tfrmsmshesaptanim") << QStringLiteral("Sms Hesabı Tanımlama");
}

void MainWindow::messagingCommandsOpenTheirScreens() {
    QFETCH(QStringList, menuPath);
    QFETCH(QString, className);
    QFETCH(QString, caption);
    loginAs(QStringLiteral("1"));
    QAction* action = window->menuAction(menuPath);
    QVERIFY(action);
    action->trigger();
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.first().className, className);
    QCOMPARE(opened.first().caption, caption);
    // The pane entry of the same caption, where there is one, runs the same command.
    if (const auto [list, row] = window->paneEntry(menuPath.last()); list) {
        emit list->itemClicked(list->item(row));
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened.last().className, className);
    } else {
        // Only an entry under Genel Tanımlar may lack a pane entry; a messaging or reminder
        // command missing from the panes fails here.
        QCOMPARE(menuPath.first(), QStringLiteral("Genel Tanımlar"));
    }
    // The e-mail command stands on no bar at first and can be put there.
    QVERIFY(window->barCommandSet().contains(QStringLiteral("Toplu E Mail Gönderme İşlemi")));
    window->setOnBar(QStringLiteral("Toplu E Mail Gönderme İşlemi"), true);
    // last() is used here and below because the number of records so far depends on whether the
    // row had a pane entry.
    window->bar()->actions().last()->trigger();
    QCOMPARE(opened.last().className, QStringLiteral("Tfrmmailsend"));
    QCOMPARE(opened.last().caption, QStringLiteral("Toplu Mail Gönderme İşlemi"));
}

void MainWindow::cardSendsAnSmsToItsCustomer() {
    // The card is created from its command without the main window, so neither the login nor the
    // screen runner takes part.
    const ScreenCommand* command = CommandTable::standard().find(QStringLiteral("Müşteri Kayıt İşlemi"));
    QVERIFY(command);
    const std::unique_ptr<QDialog> dialog = command->create(*f->dm, nullptr);
    auto* card = qobject_cast<Tfrmkart*>(dialog.get());
    QVERIFY(card);
    QVERIFY(card->smsAction()->isVisible());
    // The number is set in the card's dataset and not saved, so the SMS screen must get what the
    // card holds at that moment.
    card->dataset().setValue(QStringLiteral("EVCEP"), QStringLiteral("5421112233"));
    // A name left over from an earlier message; the command has to clear it, or this customer's
    // message would carry it.
    f->dm->SmsRecipientName = QStringLiteral("ESKİ");
    QStringList numbers;
    // Set up before the trigger so that it is waiting when the screen comes up; reject() closes
    // the screen again.
    whenShown<Tfrmteksms>([&numbers](Tfrmteksms* sms) {
        numbers = sms->numbers();
        sms->reject();
    });
    card->smsAction()->trigger();
    QCOMPARE(numbers, QStringList{QStringLiteral("5421112233")});
    QVERIFY(f->dm->SmsRecipientName.isEmpty());
}

void MainWindow::cardOpensATreatmentForItsCustomer() {
    // The customer is stored before the card is created, so that the card has a record to open a
    // treatment for.
    QVERIFY(db::runUnit(f->dm->database(), [](db::Work& w) {
        w.exec(
            QStringLiteral("INSERT INTO KART (SIRA, CARIKODU, ADI, SOYADI) VALUES (7, 7, 'AYŞE', 'KAYA')"));
    }));
    const ScreenCommand* command = CommandTable::standard().find(QStringLiteral("Müşteri Kayıt İşlemi"));
    const std::unique_ptr<QDialog> dialog = command->create(*f->dm, nullptr);
    auto* card = qobject_cast<Tfrmkart*>(dialog.get());
    QVERIFY(card);
    // A fixed count: adding or removing a customer command means changing it here.
    QCOMPARE(card->customerCommandsMenu()->actions().size(), 10);
    const treatments::TreatmentKind& laser = treatments::laserKind();
    QString openedFor;
    whenShown<Tfrmborcislemi>([&](Tfrmborcislemi* screen) {
        // Customer and service kind are read while the screen is open and joined into one text,
        // such as "7/" followed by the laser kind, so one comparison covers both.
        openedFor = f->dm->CustomerId + QLatin1Char('/') + f->dm->ServiceKind;
        screen->reject();
    });
    QVERIFY(card->runCustomerCommand(laser.command));
    QCOMPARE(openedFor, QStringLiteral("7/") + laser.serviceKind);
}

void MainWindow::consentExportIsAMenuCommand() {
    loginAs(QStringLiteral("1"));
    QAction* action =
        window->menuAction({QStringLiteral("Genel Tanımlar"), QStringLiteral("İzin Kayıtlarını Dışa Aktar")});
    QVERIFY(action);
    // The command is looked up and not triggered, since running it would ask for a file. A command
    // that opens a screen has `create` set; this one has `run` instead.
    const ScreenCommand* command =
        CommandTable::standard().find(QStringLiteral("İzin Kayıtlarını Dışa Aktar"));
    QVERIFY(command && command->run && !command->create); // it asks for a file, it opens no screen
}

void MainWindow::transferAskForTheAccessCode_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("opens");
    QTest::newRow("right code") << QStringLiteral("46257302") << true;
    QTest::newRow("wrong code ends the program") << QStringLiteral("12345678") << false;
}

// The right code opens the transfer screen and leaves the window up; a wrong one opens nothing and
// closes the window.
void MainWindow::transferAskForTheAccessCode() {
    QFETCH(QString, typed);
    QFETCH(bool, opens);
    loginAs(QStringLiteral("1"));
    // The answer is laid ready first, because the question comes up while trigger() is still
    // running.
    f->messages.answerText(typed);
    window->menuAction({QStringLiteral("Genel Tanımlar"), QStringLiteral("Bilgi Aktar")})->trigger();
    // Exactly one question: a wrong code gets no second try.
    QCOMPARE(f->messages.textQuestions().size(), 1);
    QCOMPARE(f->messages.textQuestions().first().title, QStringLiteral("Programa Giriş"));
    QVERIFY(f->messages.textQuestions().first().masked); // the code is not shown as it is typed
    QCOMPARE(opened.size(), opens ? 1 : 0);
    if (opens)
        QCOMPARE(opened[0].className, QStringLiteral("Tfrmaktar"));
    QCOMPARE(window->isVisible(), opens);
}

// Widgets need a QApplication, which this macro creates. The .moc include below is needed because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(MainWindow)
#include "tst_mainwindow.moc"
