/*
 * Builds the two consent forms for one customer and shows them in the print preview. buildForm
 * reads the customer from KART, takes the centre from the institution row and the version and
 * retention text from the settings, then passes plain values to one of the two form functions.
 * Those functions touch neither database nor settings, so the same arguments give the same
 * Document. The order of their heading, paragraph, field and signature calls is the order on
 * paper.
 */
#include "consent/ConsentForms.h"

#include "consent/ConsentSettings.h"
#include "session/Tdm.h"

namespace consent {

// Each part is trimmed before joining and the result once more, so a missing first or last name
// leaves no stray space: " Ali " with an empty last name gives "Ali", and two empty parts give an
// empty string.
QString CustomerInfo::fullName() const {
    return QStringList{firstName.trimmed(), lastName.trimmed()}.join(QLatin1Char(' ')).trimmed();
}

// Clears out before the query, so after a failure it holds no values of a customer read earlier. A
// query that works but finds no row is turned into an error outcome here, so callers need to test
// only the outcome.
db::Outcome readCustomer(QSqlDatabase db, int customer, CustomerInfo& out) {
    out = {};
    QList<db::Row> rows;
    db::Outcome o =
        db::readRows(db,
                     QStringLiteral("SELECT FIRST 1 k.SIRA, k.CARIKODU, k.ADI, k.SOYADI, k.TCKIMLIKNO, "
                                    "k.EVCEP, k.E_MAIL, k.EVADRESI, k.EVILCE, k.EVIL FROM KART k "
                                    "WHERE k.SIRA = ?"),
                     {double(customer)}, rows);
    if (!o)
        return o;
    if (rows.isEmpty()) {
        o.ok = false;
        o.error = QStringLiteral("Müşteri kartı bulunamadı (Müşteri No %1).").arg(customer);
        return o;
    }
    // The values are taken by position, so these indexes must follow the column order of the
    // SELECT above; a column inserted in the middle shifts all that come after it.
    const db::Row& r = rows.first();
    out.sira = int(r.value(0).toDouble());
    // Going through an integer prints the code without decimals or an exponent: 1205.0 becomes
    // "1205". A null code stays an empty string, since the conversion alone would turn it into
    // "0".
    out.code = r.value(1).isNull() ? QString() : QString::number(r.value(1).toLongLong());
    out.firstName = r.value(2).toString();
    out.lastName = r.value(3).toString();
    out.identity = r.value(4).toString();
    out.mobile = r.value(5).toString();
    out.email = r.value(6).toString();
    QStringList address{r.value(7).toString().trimmed()};
    const QString district = r.value(8).toString().trimmed(), province = r.value(9).toString().trimmed();
    // District and province form one part, "district / province", added only when at least one of
    // them is filled.
    if (!district.isEmpty() || !province.isEmpty())
        address << QStringList{district, province}.join(QStringLiteral(" / "));
    // An empty street is dropped here, so the joined address does not start with a space.
    address.removeAll(QString());
    out.address = address.join(QStringLiteral(" "));
    return o;
}

// Picks the institution's printed details out of a row keyed by column name. A column that is
// absent reads as an empty string, so an incomplete row still gives a usable Centre with empty
// fields.
Centre Centre::fromInstitution(const QVariantMap& row) {
    Centre c;
    c.title = row.value(QStringLiteral("UNVANI")).toString().trimmed();
    c.address = row.value(QStringLiteral("ADRESI")).toString().trimmed();
    // TEL1 of the first institution holds the login's connection choice, not a number.
    for (const char* column : {"TEL", "TEL2", "CEP"}) {
        // Assigned on each pass, so the first number that is not blank stays: with TEL blank and
        // TEL2 filled, CEP is not looked at. When all three are blank, phone ends empty.
        c.phone = row.value(QString::fromLatin1(column)).toString().trimmed();
        if (!c.phone.isEmpty())
            break;
    }
    return c;
}

QString commercialFormTitle() {
    return QStringLiteral("Ticari Elektronik İleti Onay Formu");
}

QString healthFormTitle() {
    return QStringLiteral("Aydınlatma Metni ve Açık Rıza Formu");
}

namespace {

// For the running text, where an empty title would leave a sentence without its subject. The
// letterhead uses centre.title directly and so stays empty instead of showing this general word.
QString centreName(const Centre& c) {
    return c.title.isEmpty() ? QStringLiteral("Merkezimiz") : c.title;
}

void header(Document& d, const Centre& centre, const QString& title) {
    d.title = title;
    d.institutionTitle = centre.title;
    // Holds two entries in every case; a missing address or phone is passed on as an empty string,
    // and the "Telefon" label appears only with a number behind it.
    d.institutionLines = {
        centre.address, centre.phone.isEmpty() ? QString() : QStringLiteral("Telefon: %1").arg(centre.phone)};
}

// A form's top: the centre, the title and the customer's identity and contact lines.
Document formFor(const Centre& centre, const QString& title, const CustomerInfo& c) {
    // Shared by both forms, so their customer block stays the same. Each label gets its line even
    // when the value is empty, and the five lines follow each other directly, which lets
    // documentReport gather them in one field block.
    Document d;
    header(d, centre, title);
    d.heading(QStringLiteral("Müşteri Bilgileri"));
    d.field(QStringLiteral("Müşteri No"), c.code);
    d.field(QStringLiteral("Adı Soyadı"), c.fullName());
    d.field(QStringLiteral("T.C. Kimlik No"), c.identity);
    d.field(QStringLiteral("Cep Telefonu"), c.mobile);
    d.field(QStringLiteral("E-posta"), c.email);
    return d;
}

} // namespace

// The commercial-message form. It names no channel as chosen: the three channels are printed as
// boxes for the customer to mark, so one form serves SMS, e-mail and calls.
Document commercialConsentForm(const Centre& centre, const CustomerInfo& customer, const QDate& date) {
    Document d = formFor(centre, commercialFormTitle(), customer);
    const QString name = centreName(centre);
    d.heading(QStringLiteral("Onay Beyanı"));
    d.paragraph(QStringLiteral(
                    "%1 (bundan sonra \"Merkez\") tarafından; kampanya, indirim ve yeni hizmet duyuruları "
                    "ile doğum günü ve evlilik yıl dönümü kutlamaları gibi tanıtım ve pazarlama amaçlı "
                    "ticari elektronik iletilerin, 6563 sayılı Elektronik Ticaretin Düzenlenmesi Hakkında "
                    "Kanun ve Ticari İletişim ve Ticari Elektronik İletiler Hakkında Yönetmelik uyarınca, "
                    "yukarıdaki iletişim bilgilerime aşağıda işaretlediğim kanallardan gönderilmesine onay "
                    "veriyorum.")
                    .arg(name));
    d.paragraph(QStringLiteral("☐  Kısa mesaj (SMS)          ☐  E-posta          ☐  Telefonla arama"));
    d.heading(QStringLiteral("Bilmeniz Gerekenler"));
    // The periods promised in this section, three working days for a refusal and three years for
    // the records, are fixed words in the text. Unlike the retention period of the health form
    // they do not come from the settings, so a change in either must be made here by hand.
    d.paragraph(QStringLiteral(
        "Bu onayı dilediğiniz zaman, hiçbir gerekçe göstermeden ve ücretsiz olarak geri "
        "alabilirsiniz. Her ticari iletinin sonunda ret yolu yer alır; ayrıca Merkezi arayarak "
        "ya da Merkeze yazılı olarak başvurarak da ret bildirebilirsiniz. Ret bildiriminiz en "
        "geç üç iş günü içinde işleme alınır ve bundan sonra size ticari ileti gönderilmez."));
    d.paragraph(QStringLiteral(
        "Randevu hatırlatması gibi, aldığınız ya da kullandığınız hizmete ilişkin bilgilendirme "
        "iletileri için onay gerekmez; bu iletiler onayınızı geri alsanız da gönderilebilir."));
    d.paragraph(
        QStringLiteral("Onayınız ve ret bildirimleriniz tarih ve kaynağıyla kayıt altına alınır; bu kayıtlar "
                       "onayın geçerliliğini yitirdiği tarihten itibaren üç yıl saklanır ve gerektiğinde "
                       "İleti Yönetim Sistemine bildirilir. Kişisel verilerinizin işlenmesine ilişkin "
                       "ayrıntılar Merkezin aydınlatma metninde yer alır."));
    // Printed from the date argument, so the form functions do not read the clock; buildForm
    // passes the current day.
    d.field(QStringLiteral("Tarih"), date.toString(QStringLiteral("dd.MM.yyyy")));
    d.signature({QStringLiteral("Müşterinin Adı Soyadı"), QStringLiteral("İmzası"),
                 QStringLiteral("Merkez Yetkilisi")});
    d.footer = commercialFormTitle();
    return d;
}

// The information text and explicit-consent form. The numbered headings are plain literals, so
// adding or removing a section means renumbering those after it by hand.
Document healthConsentForm(const Centre& centre, const CustomerInfo& customer, const QString& formVersion,
                           const QString& retention, const QDate& date) {
    Document d = formFor(centre, healthFormTitle(), customer);
    const QString name = centreName(centre);
    d.heading(QStringLiteral("1. Veri Sorumlusu"));
    // Both values go into one arg() call, which fills %1 and %2 in a single pass, so a percent
    // sign in the centre's title is not taken for a place marker. The address sentence brings its
    // own leading space and vanishes whole when there is no address.
    d.paragraph(QStringLiteral("6698 sayılı Kişisel Verilerin Korunması Kanunu (\"Kanun\") uyarınca kişisel "
                               "verilerinizin veri sorumlusu: %1 (bundan sonra \"Merkez\").%2")
                    .arg(name, centre.address.isEmpty() ? QString()
                                                        : QStringLiteral(" Adres: %1.").arg(centre.address)));
    d.heading(QStringLiteral("2. İşlenen Kişisel Verileriniz"));
    d.paragraph(
        QStringLiteral("Kimlik bilgileriniz (ad, soyad, T.C. kimlik numarası, doğum tarihi), iletişim "
                       "bilgileriniz (telefon, adres, e-posta), aldığınız hizmetler, randevularınız ve "
                       "ödemeleriniz; özel nitelikli kişisel veri olarak sağlık verileriniz (ön görüşmede "
                       "verdiğiniz yanıtlar, uygulama ve tedavi notları) ile uygulama öncesi ve sonrası "
                       "çekilen fotoğraflarınız."));
    d.heading(QStringLiteral("3. İşleme Amaçları"));
    d.paragraph(QStringLiteral(
        "Verileriniz yalnız şu amaçlarla işlenir: size uygun uygulamanın ve tedavinin "
        "planlanması; ön görüşmede uygulamaya engel olabilecek bir sağlık durumunun "
        "belirlenmesi ve uygulamanın güvenle yapılması; uygulama öncesi ve sonrası fotoğraflarla "
        "sonucun izlenmesi; randevularınızın düzenlenmesi; ödeme, fatura ve yasal kayıt "
        "yükümlülüklerinin yerine getirilmesi."));
    d.heading(QStringLiteral("4. Hukuki Sebepler ve Toplama Yöntemi"));
    d.paragraph(QStringLiteral(
        "Kimlik, iletişim ve işlem bilgileriniz hizmet sözleşmesinin kurulması ve ifası ile "
        "Merkezin hukuki yükümlülükleri sebebiyle (Kanun m. 5); sağlık verileriniz ve "
        "fotoğraflarınız ise yalnız açık rızanıza dayanarak (Kanun m. 6) işlenir. Veriler "
        "sizden yüz yüze, yazılı formlarla ve Merkezin kayıt programı aracılığıyla toplanır."));
    d.heading(QStringLiteral("5. Aktarım"));
    d.paragraph(QStringLiteral(
        "Verileriniz yurt dışına aktarılmaz ve pazarlama amacıyla kimseyle paylaşılmaz. Yalnız "
        "kanunen yetkili kamu kurum ve kuruluşlarına, talep ettikleri ölçüde ve hukuki "
        "yükümlülük gereği aktarılabilir."));
    d.heading(QStringLiteral("6. Saklama Süresi"));
    // retention is set into the middle of a sentence and must read as a duration there: "5 yıl"
    // gives "Verileriniz 5 yıl saklanır".
    d.paragraph(
        QStringLiteral("Verileriniz %1 saklanır; bu sürenin sonunda silinir, yok edilir ya da anonim hale "
                       "getirilir. Kanunen saklanması zorunlu mali kayıtlar kendi süreleri boyunca saklanır.")
            .arg(retention));
    d.heading(QStringLiteral("7. Haklarınız"));
    d.paragraph(QStringLiteral(
        "Kanunun 11. maddesi uyarınca; verilerinizin işlenip işlenmediğini öğrenme, işlenmişse "
        "bilgi ve bir dökümünü isteme, işleme amacını ve aktarıldığı kişileri öğrenme, eksik "
        "veya yanlış verilerin düzeltilmesini, şartları oluştuğunda silinmesini ya da anonim "
        "hale getirilmesini isteme, otomatik analiz sonucuna itiraz etme ve zarara uğramanız "
        "halinde giderilmesini talep etme haklarına sahipsiniz. Başvurularınızı yazılı olarak "
        "Merkezin adresine iletebilirsiniz; başvurunuz en geç otuz gün içinde ücretsiz "
        "sonuçlandırılır."));
    d.heading(QStringLiteral("Açık Rıza Beyanı"));
    d.paragraph(QStringLiteral(
                    "Yukarıdaki aydınlatma metnini okudum ve anladım. Ön görüşme yanıtlarım, uygulama ve "
                    "tedavi notlarım ile uygulama öncesi ve sonrası fotoğraflarım dahil sağlık verilerimin, "
                    "yukarıda belirtilen amaçlarla ve sürelerle %1 tarafından işlenmesine özgür irademle "
                    "açık rıza veriyorum. Rızamı dilediğim zaman geri alabileceğimi; geri almanın o tarihe "
                    "kadar yapılan işlemleri etkilemeyeceğini ve sağlık verisi gerektiren bazı "
                    "uygulamaların bu durumda yapılamayabileceğini biliyorum.")
                    .arg(name));
    d.paragraph(QStringLiteral("☐  Açık rıza veriyorum          ☐  Açık rıza vermiyorum"));
    // The version stands here and again in the footer, so each page of a longer form shows which
    // text was signed.
    d.field(QStringLiteral("Form Sürümü"), formVersion);
    d.field(QStringLiteral("Tarih"), date.toString(QStringLiteral("dd.MM.yyyy")));
    d.signature({QStringLiteral("Müşterinin Adı Soyadı"), QStringLiteral("İmzası"),
                 QStringLiteral("Merkez Yetkilisi")});
    d.footer = QStringLiteral("%1 · Sürüm %2").arg(healthFormTitle(), formVersion);
    return d;
}

// Fills out only on success; when the customer cannot be read the message is shown here and out
// keeps its former content, so callers need no message of their own.
bool buildForm(Tdm& dm, int customer, bool health, Document& out) {
    CustomerInfo c;
    const db::Outcome o = readCustomer(dm.database(), customer, c);
    if (!o) {
        dm.messages().error(o.error);
        return false;
    }
    const Centre centre = Centre::fromInstitution(dm.IBKOOP());
    // The version and the retention period are read anew for each form, so a changed setting holds
    // from the next form on. Only the health form uses them.
    out = health ? healthConsentForm(centre, c, healthFormVersion(dm.settings()),
                                     retentionPeriod(dm.settings()), QDate::currentDate())
                 : commercialConsentForm(centre, c, QDate::currentDate());
    return true;
}

// Says nothing itself on failure, because buildForm has already shown the error.
void printForm(Tdm& dm, int customer, bool health, QWidget* parent) {
    Document d;
    if (buildForm(dm, customer, health, d))
        previewDocument(dm.messages(), d, parent);
}

} // namespace consent
