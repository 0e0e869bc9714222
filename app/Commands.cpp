/*
 * Builds the table of all commands the main window can run and the lists that place them in its
 * panes and menus. The two sides are tied together only by text: a list entry names a command, and
 * CommandTable::find looks that name up among the captions of standard(). The small builder
 * functions turn a screen class into a ScreenCommand whose functions first put values such as
 * ServiceKind or ReportMode into the shared session and then create the screen. Nothing is opened
 * while the table is built; its functions run when a command is used.
 */
#include "app/Commands.h"

#include "accounting/GeneralEntryScreen.h"
#include "accounting/ReportScreens.h"
#include "app/BackupScreen.h"
#include "app/Tfrmkoop.h"
#include "appointments/TStylesMainForm.h"
#include "appointments/Tfrmrandevu.h"
#include "appointments/Tfrmrandevusorgu.h"
#include "audit/screen/Tfrmislemgecmisi.h"
#include "consent/ConsentExport.h"
#include "console/Tfrmsql.h"
#include "customers/CustomerLookup.h"
#include "customers/Tfrmaktar.h"
#include "customers/Tfrmkart.h"
#include "diet/Tfrmbeslenmemenu.h"
#include "messaging/CustomerSms.h"
#include "messaging/OccasionScreen.h"
#include "messaging/Tfrmmailsend.h"
#include "messaging/Tfrmsmsgecmis.h"
#include "messaging/Tfrmsmshesaptanim.h"
#include "messaging/Tfrmtaksitsms.h"
#include "messaging/Tfrmtoplusms.h"
#include "operations/Tfrmaramaekrani.h"
#include "operations/Tfrmdurum.h"
#include "phone/PhoneStore.h"
#include "phone/Tfrmtelefon.h"
#include "reports/Tfrmraporfihrist.h"
#include "session/Tdm.h"
#include "staff/Tfrmdoktor.h"
#include "staff/Tfrmpersonel.h"
#include "stock/StockLineScreen.h"
#include "stock/Tfrmdurumekrani.h"
#include "stock/Tfrmstokkart.h"
#include "treatments/Tfrmturtanim.h"
#include "treatments/TreatmentKind.h"
#include "treatments/TreatmentKindScreens.h"
#include "ui/CodeListEditors.h"

#include <QDialog>

namespace {
// The captions are UTF-8 literals with Turkish letters, so they are decoded as such; lookups
// compare the resulting strings.
QString t(const char* text) {
    return QString::fromUtf8(text);
}

// An empty command means that the caption is itself the name to look up. The second argument is
// for entries shown under another name, such as "Randevu İşlemi", which stands for "Randevu Kayıt
// İşlemi".
CommandItem item(const char* caption, const char* command = nullptr) {
    return {t(caption), command ? t(command) : QString()};
}

// For entries whose caption is the command. One that differs by a single letter or space from the
// table's caption would not be found.
QList<CommandItem> items(std::initializer_list<const char*> captions) {
    QList<CommandItem> out;
    for (const char* c : captions)
        out.append(item(c));
    return out;
}

// For screens that need nothing set in the session beforehand, hence the empty second member. Each
// use makes a new screen, owned by the returned pointer, so nothing is carried over from an
// earlier opening.
template <class Screen> ScreenCommand screen(const char* caption, bool centred = false) {
    return {t(caption),
            {},
            [](Tdm& dm, QWidget* parent) { return std::unique_ptr<QDialog>(new Screen(dm, parent)); },
            centred};
}

// A treatment screen: the customer lookup first, then the kind's screen for the chosen customer.
template <class Screen> ScreenCommand treatment(const treatments::TreatmentKind& kind) {
    // The service kind is captured by value, so the stored function doesn't depend on the kind
    // object passed in here.
    ScreenCommand c{
        kind.command, [serviceKind = kind.serviceKind](Tdm& dm) { dm.ServiceKind = serviceKind; },
        [](Tdm& dm, QWidget* parent) { return std::unique_ptr<QDialog>(new Screen(dm, parent)); }};
    // A customer number of 0 means that nobody was chosen; false then reports this and the
    // session's CustomerId keeps its former value. Otherwise the number is stored as text:
    // customer 42 becomes "42".
    c.choose = [](Tdm& dm, QWidget* parent) {
        const int customer = ChooseCustomer(dm, parent);
        if (customer == 0)
            return false;
        dm.CustomerId = QString::number(customer);
        return true;
    };
    return c;
}

// The function handed to the card keeps references to the session and the card, so both must
// outlive it. CustomerId isn't set here, unlike in treatment(), where the lookup supplies it.
template <class Screen>
void addTreatmentCommand(Tdm& dm, Tfrmkart& card, const treatments::TreatmentKind& kind) {
    card.addCustomerCommand(kind.command, [&dm, &card, serviceKind = kind.serviceKind] {
        // Set before the screen is built, because the session still holds the kind left by
        // whatever command ran last.
        dm.ServiceKind = serviceKind;
        Screen screen(dm, &card);
        // Runs modally over the card. The screen is a local, so it is destroyed as soon as it
        // closes and before control returns to the card.
        screen.exec();
    });
}

// The card opens every treatment kind for its own customer, as the main window does after a lookup.
void addTreatmentCommands(Tdm& dm, Tfrmkart& card) {
    // The same pairs of screen class and kind stand in standard(). A new treatment has to be added
    // in both places, and to kTreatments if panes and menu are to show it.
    addTreatmentCommand<Tfrmkuafor>(dm, card, treatments::hairdressingKind());
    addTreatmentCommand<Tfrmakapunktur>(dm, card, treatments::acupunctureKind());
    addTreatmentCommand<Tfrmborcislemi>(dm, card, treatments::laserKind());
    addTreatmentCommand<Tfrmkav>(dm, card, treatments::cavitationKind());
    addTreatmentCommand<Tfrmspa>(dm, card, treatments::spaKind());
    addTreatmentCommand<Tfrmmezoterapi>(dm, card, treatments::mesotherapyKind());
    addTreatmentCommand<Tfrmbio>(dm, card, treatments::bioresonanceKind());
    addTreatmentCommand<Tfrmbotox>(dm, card, treatments::botoxKind());
    addTreatmentCommand<Tfrmpower>(dm, card, treatments::powerPlateKind());
    addTreatmentCommand<Tfrmlenf>(dm, card, treatments::lymphDrainageKind());
}

// The call log of one direction.
ScreenCommand phoneCalls(const char* caption, const char* operation, const char* direction) {
    // The function stores the bare pointers and decodes them when it runs, so operation and
    // direction must be texts that live as long as the table, such as literals.
    return {t(caption),
            [operation, direction](Tdm& dm) {
                dm.OperationName = t(operation);
                // The direction travels in ServiceKind, the same field the treatments use. It
                // stays there afterwards, so each command that depends on the field sets it anew.
                dm.ServiceKind = t(direction);
            },
            [](Tdm& dm, QWidget* parent) { return std::unique_ptr<QDialog>(new Tfrmtelefon(dm, parent)); }};
}

// One screen class serves all the customer lists; the mode put into the session tells them apart.
// The caption and the number passed in standard() have to match, as nothing here checks them.
ScreenCommand customerReport(const char* caption, int mode) {
    return {
        t(caption), [mode](Tdm& dm) { dm.ReportMode = mode; },
        [](Tdm& dm, QWidget* parent) { return std::unique_ptr<QDialog>(new Tfrmraporfihrist(dm, parent)); },
        true};
}

// A general entry screen: the session's OperationName names its kind of entry.
template <class Screen> ScreenCommand generalEntry(const char* caption, const QString& operation) {
    // The operation is captured as a copy, so the command stays valid whatever becomes of the
    // string passed in.
    return {t(caption), [operation](Tdm& dm) { dm.OperationName = operation; },
            [](Tdm& dm, QWidget* parent) { return std::unique_ptr<QDialog>(new Screen(dm, parent)); }, true};
}

// An income or expense list, opened with its detailed list.
template <class Screen> ScreenCommand listReport(const char* caption) {
    // The mode is fixed at 1 and set on each opening, since another report may have left a
    // different number in ReportMode.
    return {t(caption), [](Tdm& dm) { dm.ReportMode = 1; },
            [](Tdm& dm, QWidget* parent) { return std::unique_ptr<QDialog>(new Screen(dm, parent)); }};
}

// A transaction list of "Arama Ekranı".
ScreenCommand transactionReport(const char* caption, int mode) {
    // Shares ReportMode with customerReport, but the numbers are counted separately for each
    // screen: 1 is "Müşteri Kart Listesi" there and "İki Tarih Arası İşlem Listesi" here. A mode
    // therefore makes sense only together with the screen class it is paired with.
    return {
        t(caption), [mode](Tdm& dm) { dm.ReportMode = mode; },
        [](Tdm& dm, QWidget* parent) { return std::unique_ptr<QDialog>(new Tfrmaramaekrani(dm, parent)); },
        true};
}

// Used by both firstPane() and menuBar(), so a change here shows in both. The order of the
// captions is the order of the entries.
const QList<CommandItem> kTreatments = items(
    {"İşlem Arama Ekranı", "Kuaför ve Cilt Bakım İşlemi", "Akapunktur ve Zayıflama İşlemi",
     "Lazer - Epilasyon İşlemi", "Kavitasyon-Bölegesel İncelme-G5 Masajı İşlemi", "Masaj Spa Solarium İşlemi",
     "Mezoterapi İşlemi", "Biorezonans İşlemi", "Botox İşlemi", "Power Plate İşlemi", "Lenf Dranej İşlemi"});
// Shared by the first pane and the menu bar. "Randevu İşlem Listesi" is not among these; it is
// placed with the reports.
const QList<CommandItem> kCustomers =
    items({"Müşteri Kayıt İşlemi", "Randevu Kayıt İşlemi", "Randevu Toplu Seans Tanımla İşlemi",
           "Randevu Hatırlatma İşlemi"});
const QList<CommandItem> kIncomeExpense = items({"Genel Gider Masraf Girişi", "Genel Gelirlerin Girişi"});
// Shared like the lists above. The occasion lists and the e-mail command stand here beside the SMS
// ones, although each opens a screen of its own.
const QList<CommandItem> kSms =
    items({"Toplu Sms Gönderme İşlemi", "Doğum Günü Yaklaşan Müşteriler",
           "Evlilik YılDönümü Yaklaşan Müşteriler", "SMS Geçmişi", "Toplu E Mail Gönderme İşlemi"});
// Goes to the second pane and the menu bar, unlike the other shared lists, whose pane is the
// first.
const QList<CommandItem> kStock =
    items({"Ürün Kart Kaydı", "Ürün Alım İşlemi", "Ürün Satış İşlemi", "Ürün Durum Ekranı"});
} // namespace

// Built on the first call and kept until the program ends, so pointers returned by find() on it
// stay valid. The captions serve as keys and must be unique. Most entries create a screen; those
// with run do their work without one being handed back, and the last two have neither and are told
// apart by their Kind alone.
const CommandTable& CommandTable::standard() {
    static const CommandTable table({
        customerReport("Müşteri Kart Listesi", 1),
        customerReport("Müşteri Kart Detay Listesi", 2),
        customerReport("Müşteri Fihrist Listesi", 3),
        customerReport("Müşteri Boy Kilo Listesi", 4),
        customerReport("Müşteri Cep Telefonu Listesi", 5),
        customerReport("Müşteri Cinsiyetine Göre Liste", 6),
        customerReport("Müşteri Doğum Tarihine Göre Liste", 7),
        customerReport("Müşteri Adres Listesi", 8),
        customerReport("Müşteri Evlilik Tarihi Listesi", 9),
        customerReport("Müşteri Ev Telefon Listesi", 10),
        customerReport("Müşteri E- Mail Adres Listesi", 11),
        customerReport("Müşteri Mesleklerine Göre Liste", 12),
        screen<Tfrmdurum>("İşlem Arama Ekranı"),
        transactionReport("İki Tarih Arası İşlem Listesi", 1),
        transactionReport("Müşteri Cari Hesap Ekstresi", 2),
        transactionReport("Hizmet Adına Göre Detay Listesi", 3),
        transactionReport("Uygulayan Personel Detay Listesi", 4),
        transactionReport("İşlem Tipine Göre Detay Listesi", 5),
        transactionReport("Uygulayan Personel Toplam Listesi", 6),
        transactionReport("Aylık İşlem Detay Listesi", 7),
        transactionReport("Aylık Uygulanan İşlem Toplamı", 8),
        {t("Müşteri Kayıt İşlemi"),
         {},
         [](Tdm& dm, QWidget* parent) {
             // Held as a plain pointer at first, because the card's own functions have to be
             // attached before it is returned as a QDialog.
             auto* card = new Tfrmkart(dm, parent);
             // The function refers to the card that stores it, so the pointer is good for as long
             // as the function can be called. Passing the card puts the SMS window over it and not
             // over the main window.
             card->setSmsOpener(
                 [&dm, card](const QString& mobile) { messaging::openSmsForCustomer(dm, mobile, card); });
             addTreatmentCommands(dm, *card);
             return std::unique_ptr<QDialog>(card);
         }},
        treatment<Tfrmkuafor>(treatments::hairdressingKind()),
        treatment<Tfrmakapunktur>(treatments::acupunctureKind()),
        treatment<Tfrmborcislemi>(treatments::laserKind()),
        treatment<Tfrmkav>(treatments::cavitationKind()),
        treatment<Tfrmspa>(treatments::spaKind()),
        treatment<Tfrmmezoterapi>(treatments::mesotherapyKind()),
        treatment<Tfrmbio>(treatments::bioresonanceKind()),
        treatment<Tfrmbotox>(treatments::botoxKind()),
        treatment<Tfrmpower>(treatments::powerPlateKind()),
        treatment<Tfrmlenf>(treatments::lymphDrainageKind()),
        screen<appointments::TStylesMainForm>("Randevu Kayıt İşlemi", true),
        screen<Tfrmrandevu>("Randevu Toplu Seans Tanımla İşlemi"),
        screen<Tfrmrandevusorgu>("Randevu İşlem Listesi"),
        {t("Bilgi Aktar"),
         {},
         [](Tdm& dm, QWidget* parent) { return std::unique_ptr<QDialog>(new Tfrmaktar(dm, parent)); },
         false,
         ScreenCommand::Kind::Screen,
         &Tfrmaktar::askAccessCode},
        {t("İşlem Geçmişi"),
         {},
         [](Tdm& dm, QWidget* parent) {
             // Built in two steps for the same reason as the customer card: the chooser needs the
             // finished screen as the parent of the lookup. It returns the chosen number directly
             // and leaves the session's CustomerId alone, unlike a treatment's lookup.
             auto* history = new audit::Tfrmislemgecmisi(dm, parent);
             history->setCustomerChooser([&dm, history] { return ChooseCustomer(dm, history); });
             return std::unique_ptr<QDialog>(history);
         }},
        screen<Tfrmturtanim>("Hizmet Tanımı"),
        screen<Tfrmstokkart>("Ürün Kart Kaydı"),
        screen<Tfrmstokgiris>("Ürün Alım İşlemi"),
        screen<Tfrmstokcikis>("Ürün Satış İşlemi"),
        screen<Tfrmdurumekrani>("Ürün Durum Ekranı"),
        screen<Tfrmhizmetgrup>("İşlem Tanım"),
        screen<Tfrmgruptanim>("Uygulanan Bölge Tanımı"),
        screen<Tfrmgidergruptanim>("Masraf Grup Tanım"),
        generalEntry<Tfrmborc>("Genel Gider Masraf Girişi", accounting::kExpenseOperation),
        generalEntry<Tfrmgenelodeme>("Genel Gelirlerin Girişi", accounting::kIncomeOperation),
        listReport<TFrmgenelgider>("Genel Gider Masraf Listesi"),
        listReport<Tfrmgenelgelir>("Genel Gelir Listesi"),
        screen<Tfrmisletmedefteri>("İşletme Defteri Listesi"),
        screen<Tfrmhesapdefteri>("Gelir Gider Kasa Defteri"),
        screen<Tfrmgunsonu>("Gün Sonu"),
        screen<Tfrmkoop>("Güzellik Merkezi Tanımlama"),
        screen<Tfrmdoktor>("Personel ve Doktor Tanım"),
        screen<Tfrmpersonel>("Kullanıcı Tanımı"),
        screen<Tfrmtaksitsms>("Randevu Hatırlatma İşlemi"),
        screen<Tfrmtoplusms>("Toplu Sms Gönderme İşlemi", true),
        screen<Tfrmsmsdogum>("Doğum Günü Yaklaşan Müşteriler"),
        screen<Tfrmsmsevlilik>("Evlilik YılDönümü Yaklaşan Müşteriler"),
        screen<Tfrmsmshesaptanim>("Sms Hesap Tanım"),
        screen<Tfrmsmsgecmis>("SMS Geçmişi"),
        {.caption = t("İzin Kayıtlarını Dışa Aktar"),
         .run = [](Tdm& dm, QWidget* parent) { consent::exportConsentRecords(dm, parent); }},
        screen<Tfrmmailsend>("Toplu E Mail Gönderme İşlemi"),
        {.caption = t("Yedek Al"), .run = [](Tdm& dm, QWidget* parent) { runBackupCommand(dm, parent); }},
        screen<BackupScreen>("Yedekten Dön"),
        {.caption = t("Tüm Verileri Dışa Aktar"),
         .run = [](Tdm& dm, QWidget* parent) { runExportCommand(dm, parent); }},
        screen<Tfrmbeslenmemenu>("Diyet menü Oluştur"),
        phoneCalls("Gelen Telefon Görüşmeleri", phone::kIncoming, "Giriş"),
        phoneCalls("Aranan Telefon Görüşmeleri", phone::kOutgoing, "Çıkış"),
        {.caption = t("SQL Ekranı"),
         .create = [](Tdm& dm, QWidget* parent) { return std::unique_ptr<QDialog>(new Tfrmsql(dm, parent)); },
         .choose = &Tfrmsql::admit},
        {t("Güzellik Merkezi Seçimi"), {}, {}, false, ScreenCommand::Kind::ChooseInstitution},
        {t("Çıkış"), {}, {}, false, ScreenCommand::Kind::Exit},
    });
    return table;
}

// Goes through the table in order and compares the whole caption, upper and lower case included,
// so with two equal captions the first would win. An unknown caption gives null, which callers
// have to check. The pointer leads into this table and is valid as long as the table is.
const ScreenCommand* CommandTable::find(const QString& caption) const {
    for (const ScreenCommand& c : m_commands)
        if (c.caption == caption)
            return &c;
    return nullptr;
}

// The groups are put together anew at each call from the shared lists, so a caller may change its
// copy without affecting the menu bar.
QList<CommandGroup> CommandTable::firstPane() {
    return {{t("Müşteri İşlemleri"), kCustomers},
            {t("Müşleri Uygulama İşlemleri"), kTreatments},
            {t("Genel Gelir Masraf İşlemleri"), kIncomeExpense},
            {t("Toplu Sms Gönderme İşlemi"), kSms}};
}

// The reports stand here in one flat group, while menuBar() divides them into submenus. The pane
// is a selection: "Gün Sonu", "Genel Gelir Listesi" and "Müşteri E- Mail Adres Listesi", for
// example, are found only in the menu. A new report has to be entered in each place where it is to
// appear.
QList<CommandGroup> CommandTable::secondPane() {
    return {{t("Stok Ürün İşlemleri"), kStock},
            {t("Raporlar {Dökümler}"),
             items({"Müşteri Kart Detay Listesi",        "Müşteri Kart Listesi",
                    "Müşteri Fihrist Listesi",           "Müşteri Boy Kilo Listesi",
                    "Müşteri Cep Telefonu Listesi",      "Müşteri Adres Listesi",
                    "Müşteri Evlilik Tarihi Listesi",    "Müşteri Ev Telefon Listesi",
                    "Müşteri Mesleklerine Göre Liste",   "Randevu İşlem Listesi",
                    "İşletme Defteri Listesi",           "Gelir Gider Kasa Defteri",
                    "Uygulayan Personel Toplam Listesi", "Uygulayan Personel Detay Listesi",
                    "Aylık Uygulanan İşlem Toplamı",     "Aylık İşlem Detay Listesi",
                    "Müşteri Cari Hesap Ekstresi",       "Hizmet Adına Göre Detay Listesi",
                    "İşlem Tipine Göre Detay Listesi",   "İki Tarih Arası İşlem Listesi",
                    "Genel Gider Masraf Listesi"})}};
}

// A group holds a title, its own entries and then its subgroups. The reports group leaves the
// entries empty and has only subgroups, whereas "Çıkış" has a title and nothing below it. "Müşteri
// Cari Hesap Listesi" is the one entry here whose caption differs from its command, "Müşteri Cari
// Hesap Ekstresi".
QList<CommandGroup> CommandTable::menuBar() {
    return {
        {t("Müşteri İşlemleri"), kCustomers},
        {t("Müşleri Uygulama İşlemleri"), kTreatments},
        {t("Genel Gelir Masraf İşlemleri"), kIncomeExpense},
        {t("Toplu Sms Gönderme İşlemi"), kSms},
        {t("Stok Ürün İşlemleri"), kStock},
        {t("Raporlar {Dökümler}"),
         {},
         {{t("Randevu İşlemleri"), items({"Randevu İşlem Listesi"})},
          {t("Müşteri Kart Listesi"),
           items({"Müşteri Kart Detay Listesi", "Müşteri Kart Listesi", "Müşteri Fihrist Listesi",
                  "Müşteri Boy Kilo Listesi", "Müşteri Cep Telefonu Listesi",
                  "Müşteri Cinsiyetine Göre Liste", "Müşteri Doğum Tarihine Göre Liste",
                  "Müşteri Adres Listesi", "Müşteri Evlilik Tarihi Listesi", "Müşteri Ev Telefon Listesi",
                  "Müşteri E- Mail Adres Listesi", "Müşteri Mesleklerine Göre Liste"})},
          {t("Müşteri İşlem Listesi"),
           {item("Müşteri Cari Hesap Listesi", "Müşteri Cari Hesap Ekstresi"),
            item("Hizmet Adına Göre Detay Listesi"), item("Uygulayan Personel Detay Listesi"),
            item("Uygulayan Personel Toplam Listesi"), item("İşlem Tipine Göre Detay Listesi"),
            item("Aylık İşlem Detay Listesi"), item("Aylık Uygulanan İşlem Toplamı")}},
          {t("Genel Gelir Gider Listesi"), items({"Genel Gelir Listesi", "Genel Gider Masraf Listesi"})},
          {t("Defterler"), items({"İşletme Defteri Listesi", "Gelir Gider Kasa Defteri",
                                  "İki Tarih Arası İşlem Listesi", "Gün Sonu"})}}},
        {t("Genel Tanımlar"),
         items({"Güzellik Merkezi Tanımlama", "Güzellik Merkezi Seçimi", "Hizmet Tanımı", "İşlem Tanım",
                "Personel ve Doktor Tanım", "Uygulanan Bölge Tanımı", "Masraf Grup Tanım",
                "Diyet menü Oluştur", "Kullanıcı Tanımı", "Sms Hesap Tanım", "İzin Kayıtlarını Dışa Aktar",
                "Bilgi Aktar", "SQL Ekranı", "İşlem Geçmişi"})},
        {t("Yedekleme"), items({"Yedek Al", "Yedekten Dön", "Tüm Verileri Dışa Aktar"})},
        {t("Çıkış")},
    };
}

// Some of these are in the menu bar as well, but the two telephone logs appear in none of the
// other lists, so dropping them here would leave them in the table without an entry that names
// them. "Randevu İşlemi" is a shorter caption for a command the menu shows under its full name.
QList<CommandItem> CommandTable::offBarCommands() {
    return {item("Müşteri Kayıt İşlemi"),
            item("Randevu İşlemi", "Randevu Kayıt İşlemi"),
            item("Çıkış"),
            item("Gelen Telefon Görüşmeleri"),
            item("Aranan Telefon Görüşmeleri"),
            item("Toplu E Mail Gönderme İşlemi")};
}
