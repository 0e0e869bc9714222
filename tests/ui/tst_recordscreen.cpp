#include "KitTable.h"
#include "Typing.h"
#include "ui/FormView.h"
#include "ui/PictureBox.h"
#include "ui/RecordScreen.h"
#include "ui/RecordingMessages.h"
#include "ui/Screenshot.h"
#include "ui/Texts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolBar>

using ui::Command;
using ui::Dataset;
using ui::Editor;

namespace {
// The kit's test screen: every kind of editor over KITDENEME.
class Tfrmkitdeneme : public ui::RecordScreen {
public:
    Tfrmkitdeneme(QSqlDatabase database, Messages& messages)
        : RecordScreen(database, messages,
                       {.table = "KITDENEME",
                        .keyColumn = "SIRA",
                        .columns = kittable::columns(),
                        .orderBy = "SIRA",
                        .declaration = &kittable::declaration()}) {
        setWindowTitle(QStringLiteral("Deneme Kartı"));
        dataset().setNewKey(Dataset::nextNumberKey("KITDENEME", "SIRA"));
        addForm({{.column = "SIRA", .caption = "Sıra No", .editor = Editor::Number, .readOnly = true},
                 {.column = "AD", .caption = "Adı", .upperCase = true},
                 {.column = "TUTAR", .caption = "Tutar", .editor = Editor::Money},
                 {.column = "TARIH", .caption = "Tarih", .editor = Editor::Date},
                 {.column = "TUR",
                  .caption = "Türü",
                  .editor = Editor::ChoiceTyping,
                  .values = {"Lazer Epilasyon", "Botox", "Kavitasyon"}},
                 {.column = "ONAY", .caption = "Onaylı", .editor = Editor::Check},
                 {.column = "NOTLAR", .caption = "Notlar", .editor = Editor::Memo},
                 {.column = "RESIM", .caption = "Resim", .editor = Editor::Picture}},
                2);
        addGrid({{.column = "SIRA", .caption = "Sıra No"},
                 {.column = "AD", .caption = "Adı"},
                 {.column = "TUTAR",
                  .caption = "Tutar",
                  .format = ui::Format::Money,
                  .summary = ui::Summary::Sum}});
        setCommand(Command::Save, QStringLiteral("Kaydet"), Qt::Key_F2);
        resize(640, 560);
    }
    int newRecords = 0;
    QList<bool> saves;

protected:
    QString validate() override {
        return dataset().value("AD").toString().isEmpty() ? QStringLiteral("Adı Alanını Boş Geçmeyiniz!")
                                                          : QString();
    }
    void onNew() override {
        ++newRecords;
        dataset().setValue("TUR", QStringLiteral("Botox"));
    }
    void afterSave(bool inserted) override { saves.append(inserted); }
};

// The shape a plain screen takes: a table of fields, a grid, one rule.
class Tfrmgruptanim : public ui::RecordScreen {
public:
    Tfrmgruptanim(QSqlDatabase db, Messages& m, QWidget* parent = nullptr)
        : RecordScreen(db, m,
                       {.table = "GRUPTANIM",
                        .keyColumn = "SIRA",
                        .columns = {"SIRA", "GRUPAD", "ACIKLAMA"},
                        .orderBy = "GRUPAD"},
                       parent) {
        setWindowTitle(QStringLiteral("Uygulanan Bölge Tanımı"));
        dataset().setNewKey(ui::Dataset::nextNumberKey("GRUPTANIM", "SIRA"));
        addForm({{.column = "SIRA", .caption = "Sıra", .editor = ui::Editor::Number, .readOnly = true},
                 {.column = "GRUPAD",
                  .caption = "Adı",
                  .editor = ui::Editor::ChoiceTyping,
                  .values = {"Lazer Epilasyon", "Botox", "Genel Gider Masrafları"}},
                 {.column = "ACIKLAMA", .caption = "Açıklama"}});
        addGrid({{.column = "GRUPAD", .caption = "Adı"}, {.column = "ACIKLAMA", .caption = "Açıklama"}});
    }

protected:
    QString validate() override {
        if (dataset().value("GRUPAD").toString().isEmpty())
            return QStringLiteral("Grup Adı Alanını Boş Geçmeyiniz!");
        return {};
    }
};

template <typename T> T* editorOf(ui::RecordScreen& s, const char* column) {
    return qobject_cast<T*>(s.form()->editor(QString::fromLatin1(column)));
}
} // namespace

class TestRecordScreen : public QObject {
    Q_OBJECT

    int m_connection = 0;
    QSqlDatabase freshDb(const QList<db::Row>& rows = {}) {
        return kittable::open(QStringLiteral("rs%1").arg(++m_connection), rows);
    }

private slots:
    void defaultCaptionsAndScreenCaptions() {
        ui::RecordingMessages messages;
        Tfrmkitdeneme screen(freshDb(), messages);
        QStringList captions;
        for (QAction* a : screen.commandBar()->actions())
            captions.append(a->text());
        QCOMPARE(captions, QStringList({"İlk Kayıt", "Önceki Kayıt", "Sonraki Kayıt", "Son Kayıt",
                                        "Yeni Kayıt", "Kaydet", "Üye Kaydını Sil", "Kapat"}));
        QCOMPARE(screen.action(Command::Save)->shortcut(), QKeySequence(Qt::Key_F2));
    }

    void emptyTableStartsANewRecord() {
        QSqlDatabase database = freshDb();
        ui::RecordingMessages messages;
        Tfrmkitdeneme screen(database, messages);
        QVERIFY(screen.load());
        QCOMPARE(screen.dataset().state(), Dataset::State::Insert);
        QCOMPARE(screen.newRecords, 1);
        QCOMPARE(editorOf<QComboBox>(screen, "TUR")->currentText(),
                 QStringLiteral("Botox")); // on-new default shown
        typeText(editorOf<QLineEdit>(screen, "AD"), QStringLiteral("şule"));
        QCOMPARE(screen.dataset().value("AD").toString(), QStringLiteral("şULE")); // a to z raised only
        screen.action(Command::Save)->trigger();
        QCOMPARE(messages.texts(), QStringList({ui::texts::saved()}));
        QCOMPARE(screen.saves, QList<bool>({true}));
        QCOMPARE(screen.dataset().state(), Dataset::State::Browse);
        QCOMPARE(editorOf<QLineEdit>(screen, "SIRA")->text(), QStringLiteral("1"));
        const QList<db::Row> rows = kittable::stored(database, "SIRA, AD, TUR, ONAY");
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().at(1).toString(), QStringLiteral("şULE"));
        QCOMPARE(rows.first().at(2).toString(), QStringLiteral("Botox"));
        QVERIFY(rows.first().at(3).isNull()); // an untouched check box stays empty
    }

    void editorsEditAndNavigationPosts() {
        QSqlDatabase database = freshDb({{1, "ALI", 10.0}, {2, "VELI", 20.0}, {3, "CAN", 30.0}});
        ui::RecordingMessages messages;
        Tfrmkitdeneme screen(database, messages);
        QVERIFY(screen.load());
        QCOMPARE(screen.dataset().state(), Dataset::State::Browse);
        QVERIFY(!screen.action(Command::Save)->isEnabled());
        QCOMPARE(editorOf<QLineEdit>(screen, "TUTAR")->text(), QStringLiteral("10,00"));
        QLineEdit* amount = editorOf<QLineEdit>(screen, "TUTAR");
        amount->selectAll();
        QTest::keyClicks(amount, QStringLiteral("12,5"));
        editorOf<QCheckBox>(screen, "ONAY")->click();
        QCOMPARE(screen.dataset().state(), Dataset::State::Edit);
        QVERIFY(screen.action(Command::Save)->isEnabled());
        screen.action(Command::Next)->trigger(); // posts the pending edit, no save message
        QCOMPARE(screen.dataset().state(), Dataset::State::Browse);
        QCOMPARE(screen.dataset().value("AD").toString(), QStringLiteral("VELI"));
        QVERIFY(messages.entries().isEmpty());
        QCOMPARE(screen.saves, QList<bool>({false}));
        const QList<db::Row> rows = kittable::stored(database, "SIRA, TUTAR, ONAY");
        QCOMPARE(rows.at(0).at(1).toDouble(), 12.5);
        QCOMPARE(rows.at(0).at(2).toString(), QStringLiteral("True"));
        screen.action(Command::Last)->trigger();
        QCOMPARE(screen.dataset().value("AD").toString(), QStringLiteral("CAN"));
        QVERIFY(!screen.action(Command::Next)->isEnabled());
        screen.action(Command::First)->trigger();
        QCOMPARE(editorOf<QLineEdit>(screen, "AD")->text(), QStringLiteral("ALI"));
        QVERIFY(editorOf<QCheckBox>(screen, "ONAY")->isChecked());
    }

    void refusedSaveKeepsTheRow() {
        QSqlDatabase database = freshDb({{1, "ALI", 10.0}, {2, "VELI", 20.0}});
        ui::RecordingMessages messages;
        Tfrmkitdeneme screen(database, messages);
        QVERIFY(screen.load());
        editorOf<QLineEdit>(screen, "AD")->clear();
        QTest::keyClicks(editorOf<QLineEdit>(screen, "AD"), QStringLiteral("x"));
        QTest::keyClick(editorOf<QLineEdit>(screen, "AD"), Qt::Key_Backspace);
        screen.action(Command::Next)->trigger();
        QCOMPARE(messages.texts(), QStringList({"Adı Alanını Boş Geçmeyiniz!"}));
        QCOMPARE(screen.dataset().currentRow(), 0);
        QCOMPARE(screen.dataset().state(), Dataset::State::Edit);
        QCOMPARE(kittable::stored(database).first().at(1).toString(), QStringLiteral("ALI"));
    }

    // The save of a card that another workstation deleted meanwhile is never reported as saved.
    void saveOfARecordDeletedElsewhere() {
        QSqlDatabase database = freshDb({{1, "ALI", 10.0}, {2, "VELI", 20.0}});
        ui::RecordingMessages messages;
        Tfrmkitdeneme screen(database, messages);
        QVERIFY(screen.load());
        QTest::keyClicks(editorOf<QLineEdit>(screen, "AD"), QStringLiteral("CAN"));
        QString error;
        QVERIFY(db::openConnection(QStringLiteral("rs-other"), testsupport::specFor(database.databaseName()),
                                   &error));
        QVERIFY(db::runUnit(QSqlDatabase::database(QStringLiteral("rs-other")),
                            [](db::Work& w) { w.exec("DELETE FROM KITDENEME WHERE SIRA = 1"); }));
        db::closeConnection(QStringLiteral("rs-other"));
        screen.action(Command::Save)->trigger();
        QCOMPARE(messages.entries().size(), 1);
        QCOMPARE(messages.entries().first().kind, ui::RecordingMessages::Kind::Warning);
        QVERIFY2(messages.last().contains(QStringLiteral("başka bir iş istasyonunda silinmiş")),
                 qPrintable(messages.last()));
        QVERIFY(!messages.texts().contains(ui::texts::saved()));
        QVERIFY(screen.saves.isEmpty());
        QCOMPARE(kittable::stored(database).size(), 1);
        QCOMPARE(screen.dataset().rowCount(), 1);
        QCOMPARE(screen.dataset().value("AD").toString(), QStringLiteral("VELI"));
    }

    void closingDiscardsAnUnsavedEdit() {
        QSqlDatabase database = freshDb({{1, "ALI", 10.0}});
        ui::RecordingMessages messages;
        Tfrmkitdeneme screen(database, messages);
        screen.show();
        QCOMPARE(screen.dataset().rowCount(), 1); // shown: loaded
        QTest::keyClicks(editorOf<QLineEdit>(screen, "AD"), QStringLiteral("CAN"));
        QCOMPARE(screen.dataset().state(), Dataset::State::Edit);
        screen.action(Command::Close)->trigger();
        QVERIFY(!screen.isVisible());
        QCOMPARE(screen.dataset().state(), Dataset::State::Browse);
        QCOMPARE(kittable::stored(database).first().at(1).toString(), QStringLiteral("ALI"));
        QVERIFY(messages.entries().isEmpty());
    }

    void deleteAsksFirst_data() {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("rowsLeft");
        QTest::newRow("No keeps the row") << false << 2;
        QTest::newRow("Yes deletes it") << true << 1;
    }
    void deleteAsksFirst() {
        QFETCH(bool, answer);
        QFETCH(int, rowsLeft);
        QSqlDatabase database = freshDb({{1, "ALI", 10.0}, {2, "VELI", 20.0}});
        ui::RecordingMessages messages;
        Tfrmkitdeneme screen(database, messages);
        QVERIFY(screen.load());
        messages.answerNext(answer);
        screen.action(Command::Delete)->trigger();
        QCOMPARE(messages.entries().size(), 1);
        QCOMPARE(messages.entries().first().kind, ui::RecordingMessages::Kind::Question);
        QCOMPARE(messages.last(), QStringLiteral("Bu Kayıt Silinecektir.\rDevam Etmek İsiyor musunuz ?"));
        QCOMPARE(kittable::stored(database).size(), rowsLeft);
        QCOMPARE(screen.dataset().rowCount(), rowsLeft);
        QCOMPARE(screen.dataset().value("AD").toString(),
                 answer ? QStringLiteral("VELI") : QStringLiteral("ALI"));
    }

    void clearedPictureIsStoredAsNull() {
        QSqlDatabase database = freshDb({{1, "ALI", 10.0}});
        QImage red(8, 6, QImage::Format_RGB32);
        red.fill(Qt::red);
        const QString file = QDir(testsupport::scratchDir()).filePath("red.png");
        QVERIFY(red.save(file));
        ui::RecordingMessages messages;
        Tfrmkitdeneme screen(database, messages);
        QVERIFY(screen.load());
        auto* picture = editorOf<ui::PictureBox>(screen, "RESIM");
        picture->setFileChooser([file] { return file; });
        picture->action(ui::PictureBox::Command::LoadFromFile)->trigger();
        QCOMPARE(screen.dataset().state(), Dataset::State::Edit); // loading puts the row in edit
        QVERIFY(picture->changed());
        QVERIFY(screen.save());
        QList<db::Row> rows;
        QVERIFY(db::readRows(database, "SELECT RESIM FROM KITDENEME", {}, rows));
        const QByteArray stored = rows.first().first().toByteArray();
        QVERIFY(stored.startsWith("BM")); // kept as a Windows bitmap whatever was loaded
        QCOMPARE(QImage::fromData(stored).pixelColor(3, 3), QColor(Qt::red));

        picture->action(ui::PictureBox::Command::Clear)->trigger();
        QVERIFY(screen.save());
        QVERIFY(db::readRows(database, "SELECT RESIM FROM KITDENEME", {}, rows));
        QVERIFY(rows.first().first().isNull());
        QVERIFY(picture->image().isNull());
    }

    void enterMovesToTheNextFieldAndWraps() {
        ui::RecordingMessages messages;
        Tfrmkitdeneme screen(freshDb({{1, "ALI", 10.0}}), messages);
        screen.show();
        QApplication::setActiveWindow(&screen);
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        // SIRA is read-only, NOTLAR a memo, the picture takes no keys: none of them is a stop.
        const QList<QWidget*> stops = {screen.form()->editor("AD"), screen.form()->editor("TUTAR"),
                                       screen.form()->editor("TARIH"), screen.form()->editor("TUR"),
                                       screen.form()->editor("ONAY")};
        screen.form()->editor("AD")->setFocus();
        for (int i = 1; i <= stops.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QWidget* expected = stops.at(i % stops.size());
            QVERIFY2(expected->hasFocus() || expected->isAncestorOf(QApplication::focusWidget()),
                     qPrintable(QStringLiteral("step %1: focus on %2")
                                    .arg(i)
                                    .arg(QApplication::focusWidget()
                                             ? QApplication::focusWidget()->metaObject()->className()
                                             : "none")));
        }
        QVERIFY(messages.entries().isEmpty()); // Enter pressed no button
        QCOMPARE(screen.dataset().state(), Dataset::State::Browse);
        // In the memo Enter makes a new line.
        auto* memo = editorOf<QPlainTextEdit>(screen, "NOTLAR");
        memo->setFocus();
        QTest::keyClicks(memo, "a");
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, "b");
        QVERIFY(memo->hasFocus());
        QCOMPARE(screen.dataset().value("NOTLAR").toString(), QStringLiteral("a\nb"));
    }

    void screenOverAStoredTable() {
        QSqlDatabase database = testsupport::openFreshDatabase(QStringLiteral("rs%1").arg(++m_connection));
        ui::RecordingMessages messages;
        Tfrmgruptanim screen(database, messages);
        QVERIFY(screen.load());
        QCOMPARE(screen.dataset().state(), Dataset::State::Insert);
        screen.save();
        QCOMPARE(messages.texts(), QStringList({"Grup Adı Alanını Boş Geçmeyiniz!"}));
        auto* name = editorOf<QComboBox>(screen, "GRUPAD");
        QCOMPARE(name->lineEdit()->maxLength(), 80); // the declared length of GRUPTANIM.GRUPAD
        name->setCurrentIndex(1);
        typeText(editorOf<QLineEdit>(screen, "ACIKLAMA"), QStringLiteral("Yüz bölgesi"));
        messages.clear();
        QVERIFY(screen.save());
        QCOMPARE(messages.texts(), QStringList({ui::texts::saved()}));
        screen.newRecord();
        name->setEditText(QStringLiteral("Akapunktur"));
        QVERIFY(screen.save());
        QList<db::Row> rows;
        QVERIFY(
            db::readRows(database, "SELECT SIRA, GRUPAD, ACIKLAMA FROM GRUPTANIM ORDER BY SIRA", {}, rows));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0), db::Row({1, QStringLiteral("Botox"), QStringLiteral("Yüz bölgesi")}));
        QCOMPARE(rows.at(1).at(1).toString(), QStringLiteral("Akapunktur"));
        QVERIFY(rows.at(1).at(2).isNull());
        QCOMPARE(screen.dataset().value("GRUPAD").toString(), QStringLiteral("Akapunktur"));
        QCOMPARE(screen.dataset().currentRow(), 0); // ordered by GRUPAD: Akapunktur before Botox
    }

    void screenshot() {
        ui::RecordingMessages messages;
        QSqlDatabase database = freshDb({{1, "ALI", 1250.5}, {2, "VELI", 20.0}});
        QVERIFY(db::runUnit(database, [](db::Work& w) {
            w.exec("UPDATE KITDENEME SET TARIH = ?, TUR = ?, NOTLAR = ? WHERE SIRA = 1",
                   {QDate(2024, 3, 7), QStringLiteral("Lazer Epilasyon"), QStringLiteral("İlk seans")});
        }));
        Tfrmkitdeneme screen(database, messages);
        QVERIFY(screen.load());
        const QString dir = QDir(QCoreApplication::applicationDirPath()).filePath("screenshots");
        QDir().mkpath(dir);
        QVERIFY(ui::saveScreenshot(&screen, QDir(dir).filePath("tst_recordscreen.png")));
    }
};

QTEST_MAIN(TestRecordScreen)
#include "tst_recordscreen.moc"
