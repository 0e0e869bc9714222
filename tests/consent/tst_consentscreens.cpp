/*
 * Drives the consent widgets of a customer card and checks what they show, what lands in the
 * LAV_IZIN table and which messages are raised. Each test builds its own ConsentFixture, so its
 * rows and messages start afresh, and puts the data in before setCustomer, which is when the
 * widgets read it. The action then comes from a mouse click or a direct call such as recordChosen.
 * Answers to questions and folder prompts are queued on f.messages beforehand, because they are
 * asked for inside the call.
 */
#include "ConsentFixture.h"
#include "consent/ConsentGroup.h"
#include "tests/support/TestDatabase.h"
#include "ui/Screenshot.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtTest>

#ifndef SCREENSHOT_DIR
#error "SCREENSHOT_DIR names the folder of the screenshots"
#endif

using namespace consent;
using Kind = testsupport::RecordingMessages::Kind;

namespace {
QString shot(const QString& name) {
    // mkpath also succeeds when the folder is already there, so it can run on each call.
    // SCREENSHOT_DIR has to be a string literal, since the slash is joined to it at compile time.
    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
    return QStringLiteral(SCREENSHOT_DIR "/") + name;
}
} // namespace

class ConsentScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void groupShowsAndRecords();
    void refusalByAnyUserWithoutSource();
    void approvalNeedsSource();
    void signedFormOffersPrint();
    void noticeWhileNoHealthConsent();
    void personalDataCommands();
};

void ConsentScreensTest::groupShowsAndRecords() {
    ConsentFixture f;
    f.addCustomer(3, QStringLiteral("ZEYNEP"), QStringLiteral("ŞAHİN"));
    f.setConsent(3, Channel::Sms, State::Approved, QStringLiteral("Islak imzalı form"),
                 QDateTime(QDate(2026, 2, 14), QTime(11, 30)));
    // The fixture is declared before the card, so the widgets, which were given its dm, are
    // destroyed first.
    QWidget card;
    auto* layout = new QVBoxLayout(&card);
    auto* notice = new HealthConsentNotice(*f.dm, &card);
    auto* group = new ConsentGroup(*f.dm, &card);
    layout->addWidget(notice);
    layout->addWidget(group);
    QVERIFY(!group->isEnabled()); // no customer yet
    group->setCustomer(3);
    notice->setCustomer(3);
    // The test links the group to the notice as the card would. The link must stand before the
    // save below, or the notice keeps its old state.
    QObject::connect(group, &ConsentGroup::changed, notice,
                     [notice](int customer) { notice->setCustomer(customer); });
    card.resize(1000, 220);
    // A child of a hidden widget counts as invisible, so the card must be shown for the later
    // check on the notice to mean anything.
    card.show();
    QVERIFY(group->isEnabled());
    QCOMPARE(group->line(Channel::Sms)->state->text(), QStringLiteral("Onaylı"));
    QCOMPARE(group->line(Channel::Sms)->detail->text(),
             QStringLiteral("14.02.2026 11:30 · Islak imzalı form · Deniz Yönetici"));
    QCOMPARE(group->line(Channel::Email)->state->text(), QStringLiteral("Bilinmiyor"));
    QCOMPARE(group->line(Channel::Email)->detail->text(), QStringLiteral("Kayıt yok"));

    // Health consent from the signed form: the form version of the installation goes with it.
    f.settings->setValue(QStringLiteral("izin/saglik_form_surumu"), QStringLiteral("2.1"));
    const auto* health = group->line(Channel::Health);
    // On a box that is not editable setCurrentText picks the entry with exactly this text and does
    // nothing when there is none, so the words must match the list.
    health->newState->setCurrentText(QStringLiteral("Onaylı"));
    health->source->setCurrentText(QStringLiteral("Islak imzalı form"));
    group->noteEdit()->setText(QStringLiteral("Ön görüşmede imzalandı"));
    QSignalSpy changed(group, &ConsentGroup::changed);
    QTest::mouseClick(health->save, Qt::LeftButton);
    QCOMPARE(changed.size(), 1);
    QVERIFY(!notice->isVisible()); // the card refreshes its notices on the signal
    QCOMPARE(health->state->text(), QStringLiteral("Onaylı"));
    QVERIFY(health->detail->text().contains(QStringLiteral("Form 2.1")));
    QVERIFY(group->noteEdit()->text().isEmpty());
    const QList<db::Row> rows =
        f.rows(QStringLiteral("SELECT KANAL, DURUM, KAYNAK, KULLANICI, FORMSURUM, ACIKLAMA FROM LAV_IZIN "
                              "WHERE KARTID = 3 ORDER BY SIRA"));
    // The seeded SMS row plus the new one. A failed QCOMPARE leaves the function, so rows[1] below
    // is only reached when it exists.
    QCOMPARE(rows.size(), 2);
    // The card shows the whole history, newest first.
    QTableWidget* history = group->historyTable();
    QCOMPARE(history->rowCount(), 2);
    QCOMPARE(history->item(0, 1)->text(), QStringLiteral("Sağlık Verisi (Açık Rıza)"));
    QCOMPARE(history->item(0, 6)->text(), QStringLiteral("Ön görüşmede imzalandı"));
    QCOMPARE(history->item(1, 0)->text(), QStringLiteral("14.02.2026 11:30"));
    QCOMPARE(history->item(1, 2)->text(), QStringLiteral("Onaylı"));
    QCOMPARE(rows[1], (db::Row{QStringLiteral("Sağlık Verisi"), QStringLiteral("Onaylı"),
                               QStringLiteral("Islak imzalı form"), QStringLiteral("Deniz Yönetici"),
                               QStringLiteral("2.1"), QStringLiteral("Ön görüşmede imzalandı")}));
    QVERIFY(ui::saveScreenshot(&card, shot(QStringLiteral("consent-group.png"))));
}

void ConsentScreensTest::refusalByAnyUserWithoutSource() {
    ConsentFixture f;
    f.dm->UserFullName = QStringLiteral("Stajyer");
    f.addCustomer(5, QStringLiteral("ALİ"), QStringLiteral("KAYA"));
    f.setConsent(5, Channel::Email, State::Approved);
    ConsentGroup group(*f.dm);
    group.setCustomer(5);
    const auto* email = group.line(Channel::Email);
    // The boxes start on what holds now; "Kaydet" with nothing changed stores nothing.
    QCOMPARE(email->newState->currentText(), QStringLiteral("Onaylı"));
    QCOMPARE(email->source->currentText(), QStringLiteral("Sözlü"));
    // recordChosen returns false when nothing was stored: one warning is raised and the table
    // keeps its single seeded row.
    QVERIFY(!group.recordChosen(Channel::Email));
    QCOMPARE(f.messages.texts(Kind::Warning), QStringList{noChangeMessage()});
    QCOMPARE(f.count(QStringLiteral("LAV_IZIN")), 1);
    f.messages.clear();
    email->newState->setCurrentText(QStringLiteral("Ret"));
    // A refusal goes through with the source box on its first entry and raises no message, whereas
    // approvalNeedsSource shows an approval being stopped.
    email->source->setCurrentIndex(0);
    QVERIFY(group.recordChosen(Channel::Email));
    QCOMPARE(email->state->text(), QStringLiteral("Ret"));
    QVERIFY(f.messages.entries().isEmpty());
    QCOMPARE(f.scalar(QStringLiteral("SELECT FIRST 1 KULLANICI FROM LAV_IZIN ORDER BY SIRA DESC")).toString(),
             QStringLiteral("Stajyer"));
}

void ConsentScreensTest::approvalNeedsSource() {
    ConsentFixture f;
    f.addCustomer(5, QStringLiteral("ALİ"), QStringLiteral("KAYA"));
    ConsentGroup group(*f.dm);
    group.setCustomer(5);
    const auto* sms = group.line(Channel::Sms);
    sms->newState->setCurrentText(QStringLiteral("Onaylı"));
    group.noteEdit()->setText(QStringLiteral("telefonda"));
    // The source box is left as setCustomer set it for a customer without history. A stopped save
    // must change nothing: no row, the same state, and the note still there to be sent again.
    QVERIFY(!group.recordChosen(Channel::Sms));
    QCOMPARE(f.messages.texts(Kind::Warning).size(), 1);
    QVERIFY(f.messages.last().contains(QStringLiteral("kaynağını")));
    QCOMPARE(group.noteEdit()->text(), QStringLiteral("telefonda")); // typed note kept
    QCOMPARE(f.count(QStringLiteral("LAV_IZIN")), 0);
    QCOMPARE(sms->state->text(), QStringLiteral("Bilinmiyor"));
}

void ConsentScreensTest::signedFormOffersPrint() {
    ConsentFixture f;
    f.addCustomer(8, QStringLiteral("ELİF"), QStringLiteral("DEMİR"));
    ConsentGroup group(*f.dm);
    group.setCustomer(8);
    QList<QPair<int, Channel>> printed;
    // The list takes the place of a printer. The lambda holds it by reference, so the callback is
    // good only while this function runs.
    group.setFormPrinter([&](int customer, Channel c) { printed.append({customer, c}); });
    const auto* call = group.line(Channel::Call);
    call->newState->setCurrentText(QStringLiteral("Onaylı"));
    call->source->setCurrentText(QStringLiteral("Sözlü"));
    QVERIFY(group.recordChosen(Channel::Call)); // not from a form: no question
    QCOMPARE(f.messages.texts(Kind::Question).size(), 0);
    // The state is already approved, but another source is a change in itself, so this is stored
    // and the print question follows.
    call->source->setCurrentText(QStringLiteral("Islak imzalı form"));
    f.messages.answerNext(true);
    QVERIFY(group.recordChosen(Channel::Call));
    QCOMPARE(printed, (QList<QPair<int, Channel>>{{8, Channel::Call}}));
    // The same form again says nothing new unless a note comes with it.
    QVERIFY(!group.recordChosen(Channel::Call));
    call->source->setCurrentText(QStringLiteral("Islak imzalı form"));
    // The note makes an otherwise equal choice worth a row. Answering no skips the print only: the
    // consent is still stored, and printed stays at 1.
    group.noteEdit()->setText(QStringLiteral("Form yeniden imzalandı"));
    f.messages.answerNext(false);
    QVERIFY(group.recordChosen(Channel::Call));
    QCOMPARE(printed.size(), 1);
}

void ConsentScreensTest::noticeWhileNoHealthConsent() {
    ConsentFixture f;
    f.addCustomer(1, QStringLiteral("ALİ"), QStringLiteral("KAYA"));
    QWidget page;
    auto* notice = new HealthConsentNotice(*f.dm, &page);
    auto* answer = new QLineEdit(&page); // a pre-interview answer stays usable
    auto* layout = new QVBoxLayout(&page);
    layout->addWidget(notice);
    layout->addWidget(answer);
    page.show();
    notice->setCustomer(1);
    QVERIFY(notice->isVisible());
    QVERIFY(answer->isEnabled());
    f.setConsent(1, Channel::Sms, State::Approved); // another channel does not count
    // setConsent writes to the database without telling the widget, so the same customer is set
    // again to make the notice read anew.
    notice->setCustomer(1);
    QVERIFY(notice->isVisible());
    f.setConsent(1, Channel::Health, State::Approved);
    notice->setCustomer(1);
    QVERIFY(!notice->isVisible());
    f.setConsent(1, Channel::Health, State::Refused); // withdrawn
    notice->setCustomer(1);
    QVERIFY(notice->isVisible());
    notice->setCustomer(0);
    QVERIFY(!notice->isVisible());
}

void ConsentScreensTest::personalDataCommands() {
    ConsentFixture f;
    f.addCustomer(6, QStringLiteral("CAN"), QStringLiteral("YILDIZ"), QStringLiteral("5301112233"));
    f.addCharge(6, 1, QDate(2025, 5, 1), QStringLiteral("Yüz"), 300);
    ConsentGroup group(*f.dm);
    group.setCustomer(6);
    const QString folder = testsupport::scratchDir() + QStringLiteral("/screens-dump");
    QDir().mkpath(folder);
    f.messages.answerFile(folder);
    // The folder is queued as the answer because the click runs the whole command, prompt and
    // writing included, before it returns.
    QTest::mouseClick(group.dumpButton(), Qt::LeftButton);
    QCOMPARE(f.messages.fileQuestions().last().kind, FileQuestion::Kind::Folder);
    QVERIFY(QFile::exists(folder + QStringLiteral("/Kişisel Veri Dökümü 6.pdf")));
    QVERIFY(QFile::exists(folder + QStringLiteral("/Kişisel Veri Dökümü 6.json")));
    QVERIFY(f.messages.last().startsWith(QStringLiteral("Kişisel veri dökümü kaydedildi:")));
    f.messages.clear();
    f.messages.answerFile(QString()); // called off: nothing said, nothing written
    QVERIFY(!group.dumpPersonalData());
    // texts() also lists the prompt's own title, so a single entry proves that no result message
    // followed.
    QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("Dökümün Kaydedileceği Klasör")});

    QSignalSpy anonymised(&group, &ConsentGroup::anonymised);
    f.messages.answerNext(false);
    QTest::mouseClick(group.anonymiseButton(), Qt::LeftButton);
    QCOMPARE(anonymised.size(), 0);
    QCOMPARE(f.scalar(QStringLiteral("SELECT ADI FROM KART WHERE SIRA = 6")).toString(),
             QStringLiteral("CAN"));
    f.messages.answerNext(true);
    QTest::mouseClick(group.anonymiseButton(), Qt::LeftButton);
    QCOMPARE(anonymised.size(), 1);
    QCOMPARE(f.scalar(QStringLiteral("SELECT ADI FROM KART WHERE SIRA = 6")).toString(),
             QStringLiteral("ANONİM"));
    QVERIFY(f.scalar(QStringLiteral("SELECT EVCEP FROM KART WHERE SIRA = 6")).isNull());
    QCOMPARE(f.scalar(QStringLiteral("SELECT SUM(TUTAR) FROM BORC WHERE KARTID = 6")).toDouble(), 300.0);
}

// QTEST_MAIN brings the application object that widgets need, and the moc include is there because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(ConsentScreensTest)
#include "tst_consentscreens.moc"
