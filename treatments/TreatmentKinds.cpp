/*
 * Builds the table that tells ten kinds of treatment apart: wording, interview questions, the
 * columns that hold the answers, preset values and switches. Small helpers make the fields, one
 * builder per kind starts from base() and overrides what differs, and treatmentKinds() gathers the
 * results in a constant list on first use. Lookups go through kindOf(), which matches the service
 * kind text and returns a pointer into that list. The member functions walk a finished kind to
 * collect its questions and columns, so they follow the builders without edits of their own. A few
 * fixed choice lists close the code.
 */
#include "treatments/TreatmentKind.h"

using ui::Editor;
using ui::Field;

namespace treatments {

namespace {

// Editor::Check also decides membership in healthQuestions(), which selects fields by editor: a
// question made here joins that list, one made with text() or memo() does not. The designated
// initialisers must follow the order in which Field declares its members or the code won't
// compile; members left out keep Field's own defaults.
KindField check(const char* caption, const char* column) {
    return {Record::Card, {.column = column, .caption = QString::fromUtf8(caption), .editor = Editor::Check}};
}
// No editor is named, so Field's default applies. The builders below all accept the default width
// of 220.
KindField text(const char* caption, const char* column, int width = 220) {
    return {Record::Card, {.column = column, .caption = QString::fromUtf8(caption), .width = width}};
}
// Differs from text() in its editor and in leaving the width to Field's default.
KindField memo(const char* caption, const char* column) {
    return {Record::Card, {.column = column, .caption = QString::fromUtf8(caption), .editor = Editor::Memo}};
}
// Uses Editor::Choice, while choiceBox() uses Editor::ChoiceTyping, so the two give different
// editors even for the same values.
KindField list(const char* caption, const char* column, const QStringList& values) {
    return {Record::Card,
            {.column = column,
             .caption = QString::fromUtf8(caption),
             .editor = Editor::Choice,
             .values = values}};
}
// Takes the field by value and changes only its record, so it can wrap any of the card helpers
// above. The change moves the column from cardColumns() to lineColumns(): CILTFORMU, wrapped this
// way in hairdressing(), is reported as a line column although it sits on the interview page.
KindField onLine(KindField f) {
    f.record = Record::Line;
    return f;
}

// Returns a bare Field with no record attached. That suits ownBoxes, whose entries lineColumns()
// takes as line columns without a test; for an extra page the field must first go through
// lineFields().
Field box(const char* caption, const char* column) {
    return {.column = column, .caption = QString::fromUtf8(caption)};
}
Field numberBox(const char* caption, const char* column) {
    return {.column = column, .caption = QString::fromUtf8(caption), .editor = Editor::Number};
}
Field choiceBox(const char* caption, const char* column, const QStringList& values) {
    return {.column = column,
            .caption = QString::fromUtf8(caption),
            .editor = Editor::ChoiceTyping,
            .values = values};
}
Field memoBox(const char* caption, const char* column) {
    return {.column = column, .caption = QString::fromUtf8(caption), .editor = Editor::Memo};
}

// Gives the interview page the same title for each kind. The groups arrive by value and are moved
// on, so a temporary list is handed over rather than duplicated.
KindPage interview(QList<FieldGroup> groups) {
    return {QStringLiteral("Ön Görüşme İşlemi"), std::move(groups)};
}
// Only hairdressing() passes titles, because it alone splits its interview into two groups; the
// other builders use one group and the default title.
FieldGroup group(QList<KindField> fields, const char* title = "") {
    return {QString::fromUtf8(title), std::move(fields)};
}

// Marks plain fields as line fields for the extra pages. lineColumns() takes whatever stands on
// those pages without looking at the record, and cardColumns() never visits them, so a card field
// placed there would be reported on the wrong side.
QList<KindField> lineFields(const QList<Field>& fields) {
    QList<KindField> out;
    for (const Field& f : fields)
        out.append({Record::Line, f});
    return out;
}

// These strings are initialised at run time, before the builders may read them. treatmentKinds()
// must therefore not be called from the initialiser of a global in another source file, where the
// order is not fixed and the strings could still be unconstructed.
const QString kSavedShort = QStringLiteral("Bilgiler Kayıt Edildi");
const QString kSavedLong = QStringLiteral("Bilgileri Kayıt Edildi");
// Read as an SQL sort list, SIRA decides and ISLEMTAR only separates rows with equal SIRA: a row
// with SIRA 1 comes before one with SIRA 2 even if its date is later.
const QString kBySiraThenDate = QStringLiteral("SIRA, ISLEMTAR");
const QString kByDate = QStringLiteral("ISLEMTAR");
const QString kByName = QStringLiteral("ACIKLAMA");
const QString kCatalogueOrder = QStringLiteral("SIRA");

// Covers the usual case of a memo kept on the card. bioresonance() keeps its memos on the line and
// so spells out the record itself.
KindMemo card(const char* column) {
    return {Record::Card, column};
}

// Holds the values that most kinds share. Each builder calls it first and assigns afterwards, so
// the later assignment wins: hairdressing() replaces the picker order ACIKLAMA with SIRA but keeps
// the line order ISLEMTAR. Changing a value here changes each kind that doesn't override it.
TreatmentKind base() {
    TreatmentKind k;
    k.resultPage = QStringLiteral("Sonuç");
    k.lineOrder = kByDate;
    k.pickerOrder = kByName;
    k.savedMessage = kSavedShort;
    return k;
}

// Opening sentence of the three consent texts. The space at its end is needed, because the kind's
// own sentence is appended directly after it.
const QString kConsentIntro = QStringLiteral(
    "Uygulanacak işlem, amacı, beklenen yararları, olası yan etkileri ve riskleri, işlemden önce ve "
    "sonra dikkat etmem gerekenler ile alternatif yöntemler bana ayrıntılı olarak anlatıldı. ");

// The one kind whose interview mixes records: seven answers, K1 to K5, K10 and K11, go to the
// card, while the three skin fields wrapped in onLine() go to the treatment line. With the two
// memos that makes nine card columns; with CIHAZ it makes four line columns.
TreatmentKind hairdressing() {
    TreatmentKind k = base();
    k.className = QStringLiteral("Tfrmkuafor");
    k.title = QStringLiteral("Kuaför ve Cilt Bakım İşlemi");
    k.serviceKind = QStringLiteral("Kuaför ve Cilt Bakımı");
    k.treatmentPage = QStringLiteral("Kuaför ve Cilt Bakım İşlemi");
    k.command = QStringLiteral("Kuaför ve Cilt Bakım İşlemi");
    k.printTitle = QStringLiteral("KUAFÖR VE CİLT BAKIM");
    k.interview = interview(
        {group({check("Daha Önce Saç Bakımı Yaptırdınız Mı?", "K1"),
                check("Saç Dökülme Probleminiz Var Mı?", "K2"),
                check("Saç Derisinde Alerjik Rahatsızlığınız Var Mı?", "K3"), check("Gebelik Var Mı?", "K4"),
                check("Daha Önce Saç Bakımı Yaptırdınız Mı?", "K5")},
               "Kuaför Ön Görüşme"),
         group({text("Önerilen Ürünler", "K10"), text("Verilen Testerlar", "K11"),
                onLine(list("Cilt Tipi", "CILTTIPI",
                            {"Normal Cilt", "Karma Cilt ", "Kuru Cilt", "Yağlı Cilt", "Sivilceli Yağlı Cilt",
                             "Hassas Yağlı Cilt", "Olgun Cilt"})),
                onLine(text("Cilt Formu", "CILTFORMU")), onLine(text("Cilt Özelliği", "CILTOZZELLIGI"))},
               "Cilt Bakımı Ön Görüşme")});
    k.wishes = card("KUAFOROZGECMIS");
    k.result = card("KUAFORSONUC");
    // CIHAZ is used by nine of the ten kinds, under captions that range from device to unit to
    // method, so its content can only be read together with the kind.
    k.ownBoxes = {choiceBox("Uygulama Yöntemi", "CIHAZ", {"El İle", "Cihaz İle"})};
    k.pickerOrder = kCatalogueOrder;
    k.savedMessage = kSavedLong;
    // Switched off for this kind alone; the other builders leave the member at its own default.
    k.interviewForm = false;
    return k;
}

// The kind with the most line data: its own boxes, an extra page with two groups, and a preset
// that is also used for plans. Its interview numbers skip L13, and L18 to L20 follow M, so columns
// must be matched by name and not by position.
TreatmentKind laser() {
    TreatmentKind k = base();
    k.className = QStringLiteral("Tfrmborcislemi");
    k.title = QStringLiteral("Lazer Epilasyon İşlemi");
    k.serviceKind = QStringLiteral("Lazer Epilasyon");
    k.treatmentPage = QStringLiteral("Lazer Epilasyon İşlemi");
    k.command = QStringLiteral("Lazer - Epilasyon İşlemi");
    k.printTitle = QStringLiteral("LAZER EPİLASYON");
    // "Cilt Tipi" keeps its answer in M, a card column no other screen uses.
    k.interview = interview({group({
        check("Daha Önce Lazer Epilasyon Tedavisi Uygulanmış Mı?", "L1"),
        text("Uygulanan Lazerin Cinsi", "L2"),
        text("Uygulanan Bölgeler", "L3"),
        text("Uygulayan Merkez", "L4"),
        check("Herhangi Bir Alerjisi Var Mı?", "L5"),
        text("Belirtileri", "L6"),
        check("Devamlı Kullandığınız Bir İlaç Var Mı?", "L7"),
        text("İlacın Adı", "L8"),
        check("Vücut İçinde Protez veya Materyal Var Mı?", "L9"),
        text("Rahatsızlıkları", "L10"),
        check("Daha Önce Hormon Testi Yaptırdınız Mı?", "L11"),
        text("Test Sonucu", "L12"),
        check("Doğum Kontrol Hapı Kullanıyor Mu?", "L14"),
        check("Gebelik Var Mı?", "L15"),
        check("Yakın Zamanda Hamile Kalmayı Düşünüyor Mu?", "L16"),
        check("Şeker Hastalığınız Var Mı?", "L17"),
        list("Cilt Tipi", "M", {"1", "2", "3", "4", "5", "6", "7", "8", "9"}),
        list("Tüy Yoğunluğu", "L18", {"Çok Az", "Az", "Orta", "Yoğun", "Çok Yoğun"}),
        list("Tüy Rengi", "L19",
             {"Siyah", "Kahve", "Açık Kahve", "Sarı", "Açık Sarı", "Kızıl", "Gri", "Beyaz"}),
        list("Tüy Cinsi", "L20", {"Ayva Tüyü", "İnce", "Kalın"}),
    })});
    k.wishes = card("LAZEROZGECMIS");
    k.result = card("LAZERSONUC");
    k.ownBoxes = {
        choiceBox("Epilasyon Cihazı", "CIHAZ",
                  {"Alexander", "Mavi Işık", "Fotoepilasyon", "Radio Frequncy (RF)", "CO2 Fraksiyonel",
                   "Nuvo O2 Terapi Cihazı", "Cynosure Elite MPX (Alex + Nd ; Yağ)",
                   "Nd ; Yag  Q switched lazer", "Eximia Kavitasyon Cihazı", "Diyod Lazer", "IPL'ler",
                   "Ruby Lazer", "Nd: Yağ", "Cımbız", "Diğer"}),
        choiceBox("Epilasyon Çeşitleri", "HIZMETTUR",
                  {"Lazer Epilasyon", "İğneli Epilasyon", "Foto Epilasyon", "Radyo Frekansı Epilasyon",
                   "Bio-Aktif Sistem", "Blend Yöntemi", "Foto Epilasyon"}),
    };
    // Choices for the OT2 box on the test group below; the list after it feeds OT3.
    const QStringList reactions = {"Hiç bir reaksiyon oluşmadı",
                                   "Hafif kızarıklık oluştu",
                                   "Yoğun kızarıklık oluştu",
                                   "Halka halka kızarıklıklar oluştu",
                                   "Kabarmalar oluştu",
                                   "Yanıklar oluştu",
                                   "Lekeler oluştu"};
    const QStringList results = {"Uygun enerji", "Enerji artırılabilir", "Enerji artırılmamalı",
                                 "Enerji düşürülebilir", "Enerji düşürülmeli"};
    // The braces nest as page list, page, group list, group. This is one page with two titled
    // groups, O1 to O6 and OT1 to OT9. The captions J / M, MS, HZ, Soğutucu, Durumlar and Boş
    // occur in both groups, so only the column tells an operation value from a test value.
    k.extraPages = {
        {QStringLiteral("Operasyon İşlemi"),
         {{QStringLiteral("Operasyon"),
           lineFields({box("J / M", "O1"), box("MS", "O2"), box("HZ ", "O3"), box("Soğutucu", "O4"),
                       box("Durumlar", "O5"), box("Boş", "O6")})},
          {QStringLiteral("Test İşlemi"),
           lineFields({box("Test Atışı Uygulama Nedeni", "OT1"),
                       choiceBox("Cildin Tepkisi", "OT2", reactions), choiceBox("Sonuç", "OT3", results),
                       box("J / M", "OT4"), box("Soğutucu", "OT5"), box("MS", "OT6"), box("Durumlar", "OT7"),
                       box("HZ ", "OT8"), box("Boş", "OT9")})}}}};
    k.lineOrder = kBySiraThenDate;
    // Presets a value that is also the first choice of the HIZMETTUR box above. Keep the two
    // spellings equal, or the preset would be a text the box doesn't offer.
    k.newLine = {{"HIZMETTUR", QStringLiteral("Lazer Epilasyon")}};
    // Must stay after the assignment to newLine, since it takes the value that member has at this
    // moment; a preset added to newLine further down would not reach planExtra.
    k.planExtra = k.newLine;
    return k;
}

// Sixteen yes/no questions and one text field, B17, so healthQuestions() returns 16 captions while
// cardColumns() returns 19 names, the two memos included.
TreatmentKind spa() {
    TreatmentKind k = base();
    k.className = QStringLiteral("Tfrmspa");
    k.title = QStringLiteral("Masaj Spa Solarium İşlemi");
    k.serviceKind = QStringLiteral("Spa Solarium Masaj");
    k.treatmentPage = QStringLiteral("Masaj Spa Solarium İşlemi");
    k.command = QStringLiteral("Masaj Spa Solarium İşlemi");
    k.printTitle = QStringLiteral("SPA-SOLARYUM");
    k.resultPage = QStringLiteral("Sonucu");
    k.interview = interview({group({
        check("Kan ve Dolaşım Sisteminizle İlgili Şikayetiniz Var Mı?", "B1"),
        check("Cilt Rahasızlıklarınız Var Mı?", "B2"),
        check("Yüksek / Düşük Tansiyon Sorununuz Var Mı?", "B3"),
        check("Hamile Misiniz?", "B4"),
        check("Vücudunuzda Dövme Var Mı?", "B5"),
        check("Herhangi Bir Alerjiniz Var Mı?", "B6"),
        check("Lens Kullanıyor Musunuz?", "B7"),
        check("Gelmeden Önce Alkol ve Alkol İçerikli Ürünler Kulladınız Mı?", "B8"),
        check("Kalp Hastalığınız Var Mı?", "B9"),
        check("Epilepsi (Sara) , Ms (Multiple Skleroz) vb Hastalığınız Var Mı?", "B10"),
        check("Yakın Zamanda Ameliyat Geçirdiniz Mi?", "B11"),
        check("Vücudunuzun Herhangi Bir Yerinde Açık Yara Var Mı?", "B12"),
        check("Deri ve Yumuşak Doku Hastalığınız Var Mı?", "B13"),
        check("Klostrofobiniz (Kapalı Alan Korkusu) Var Mı?", "B14"),
        check("Yakın Zamanda Yaralandınız Mı?", "B15"),
        check("Şu Anda Kullanmakta Olduğunuz Bir İlaç Var Mı?", "B16"),
        text("İlaçların İsimleri", "B17"),
    })});
    k.wishes = card("SPAOZGECMIS");
    k.result = card("SPASONUC");
    // The only kind without a CIHAZ box; its single own box writes BELIRTILERI instead.
    k.ownBoxes = {choiceBox("İşlem Kategorileri", "BELIRTILERI",
                            {"Sağlık Spası", "Doğal Kaynak Spası", "Kaplıca Spası", "Medikal Spa", "Sauna"})};
    // GSEANS has no box on this kind's pages. It still appears in lineColumns(), because presets
    // are collected there as well, which gives this kind two line columns: BELIRTILERI and GSEANS.
    k.newLine = {{"GSEANS", 1}};
    // Neither column collector reads this list, so naming CINSI here doesn't add it to
    // lineColumns().
    k.productLeftEmpty = {"CINSI"};
    return k;
}

// Column names such as B1 recur in the spa, acupuncture and power plate interviews with other
// questions behind them. A stored answer therefore has to be read with the caption of the kind
// that is being shown.
TreatmentKind mesotherapy() {
    TreatmentKind k = base();
    k.className = QStringLiteral("Tfrmmezoterapi");
    k.title = QStringLiteral("Mezoterapi İşlemi");
    k.serviceKind = QStringLiteral("Mezoterapi");
    k.treatmentPage = QStringLiteral("Mezoterapi İşlemi");
    k.command = QStringLiteral("Mezoterapi İşlemi");
    k.printTitle = QStringLiteral("MEZOTERAPİ");
    k.interview = interview({group({
        check("Son Dönem Kalp Yetmezliği Var Mı?", "B1"),
        check("Böbrek Yetmezliği Var Mı?", "B2"),
        check("Diyabet (Özellikle Nph-insulin kullanımı) Var Mı?", "B3"),
        check("Gebelik Var Mı?", "B4"),
        check("Kan Pıhtılaşma Bozukluğunuz Var Mı?", "B5"),
        check("Vitamin ve Mineral Eksikliği Var Mı?", "B6"),
        check("Troid Bezi Bozukluğunuz Var Mı?", "B7"),
        check("Kalp Hastalığınız Var Mı?", "B8"),
        check("Hormonal Düzensizlik Var Mı?", "B9"),
        check("Genetik Bir Rahatsızlığınız Var Mı?", "B10"),
        check("Mezoterapi Öncesi Asprin Kullandınız Mı?", "B11"),
        check("Antikuogulen Tedavisi Gördünüz Mü?", "B12"),
        check("İlaçlara Karşı Alerjiniz Var Mı?", "B13"),
        text("Varsa İlaçların İsimleri", "B14"),
        text("Günlük Su Tüketiminiz Ne Kadar?", "B15"),
        text("Genel Sağlık Durumu", "B16"),
    })});
    k.wishes = card("MEZOOZGECMIS");
    k.result = card("MEZOOSONUC");
    // CILTTIPI is a free text box for the drug here, whereas hairdressing() offers it as a list of
    // skin types; both place it on the line.
    k.ownBoxes = {box("Kullanılan Ünite", "CIHAZ"),
                  box("Kullanılan İlaç", "CILTTIPI"),
                  box("Kilo", "KILO"),
                  box("Yağ", "YAG"),
                  box("Kas", "KAS"),
                  box("Su Oranı", "SU")};
    // One page holding a single group of ten number boxes. TOPLAM is declared like the nine
    // measurements before it, so nothing in this table marks it as computed.
    k.extraPages = {{QStringLiteral("Vücut Ölçüleri"),
                     {{QString(), lineFields({numberBox("Göğüs", "GOGUS"), numberBox("Mide", "MIDE"),
                                              numberBox("Bel", "BEL"), numberBox("Karın", "KARIN"),
                                              numberBox("Kalça", "KALCA"), numberBox("Alt Bacak", "ABACAK"),
                                              numberBox("Üst Bacak", "UBACAK"), numberBox("Baldır", "BALDIR"),
                                              numberBox("Kol", "KOL"), numberBox("=", "TOPLAM")})}}}};
    k.pickVariant = PickVariant::SessionCount;
    // A default-constructed QVariant is invalid and carries no value, so this preset names ODEME
    // without giving it content. The entry still matters to lineColumns(), which reads the column
    // and ignores the value: six own boxes, ten measurements and ODEME make 17.
    k.newLine = {{"ODEME", QVariant()}};
    // The switch and the text belong together: the three kinds that turn the consent form on also
    // set consentText, and the others set neither.
    k.consentForm = true;
    k.consentText =
        kConsentIntro +
        QStringLiteral(
            "Mezoterapi uygulamasında ilaç ve vitamin karışımlarının cilt altına ince iğnelerle verildiğini; "
            "uygulama bölgesinde geçici kızarıklık, morarma, şişlik ve hassasiyet olabileceğini, sonucun "
            "kişiden kişiye değiştiğini ve birkaç seans gerektirebileceğini biliyorum.");
    return k;
}

// The interview numbering has gaps at B10 and B16, so its 17 fields run up to B19. Together with
// the two memos they give 19 card columns.
TreatmentKind acupuncture() {
    TreatmentKind k = base();
    k.className = QStringLiteral("Tfrmakapunktur");
    k.title = QStringLiteral("Akupunktur ve Diyet İşlemi");
    // This text is the lookup key and is spelled differently from the title above.
    // acupunctureKind() repeats it letter for letter, so both places must change together.
    k.serviceKind = QStringLiteral("Akapunktur ve Zayıflama");
    k.treatmentPage = QStringLiteral("Akupunktur ve Diyet İşlemi");
    k.command = QStringLiteral("Akapunktur ve Zayıflama İşlemi");
    k.printTitle = QStringLiteral("AKUPUNKTUR VE ZAYIFLAMA");
    k.resultPage = QStringLiteral("Sonucu");
    k.interview = interview({group({
        check("Daha Önce Diyet Programı Uygulandı Mı?", "B1"),
        check("Çok Fazla Kola ve Kahve Tüketiyor Musunuz?", "B2"),
        check("Stresli Bir Ortamda Mısınız?", "B3"),
        check("Halsizlik ve Yorgunluk Şikayetleriniz Var Mı?", "B4"),
        check("Düzenli Olarak Spor Yapıyor Musunuz?", "B5"),
        text("Hangi Sporlar", "B6"),
        check("Devamlı Kullandığınız Bir İlaç Var Mı?", "B7"),
        text("İlacın Adı", "B8"),
        check("Kalp Pili Var Mı?", "B9"),
        check("Düzenli Olarak Spor Yapıyor Musunuz?", "B11"),
        text("Test Sonucu", "B12"),
        check("Tansiyon Rahatsızlığınız Var Mı?", "B13"),
        check("Gebelik Var Mı?", "B14"),
        check("Uyku ve Solunum Probleminiz Var Mı?", "B15"),
        check("Şeker Hastalığınız Var Mı?", "B17"),
        check("Yemek Saatleriniz Düzenli Mi?", "B18"),
        check("Daha Önce Ameliyat Geçirdiniz Mi?", "B19"),
    })});
    k.wishes = card("AKAOZGECMIS");
    k.result = card("AKASONUC");
    // OT4 and OT3 hold the fat and muscle ratios here, but laser() uses the same two line columns
    // for its J / M box and its test result. The kind of the line decides what the value means.
    k.ownBoxes = {
        choiceBox("Akupunktur Türü", "ILACADI",
                  {"VÜCUT AKUPUNKTURU", "KULAK AKUPUNKTURU", "YÜZ AKUPUNKTURU", "BURUN AKUPUNKTURU",
                   "AYAK AKUPUNKTURU", "EL AKUPUNKTURU"}),
        choiceBox("Uygulama Yöntemi", "CIHAZ",
                  {"İğne ile noktaların uyarılması", "Lazer ışınıyla noktaların uyarılması",
                   "Ultrason(ses dalgası) ile noktaların uyarılması",
                   "Elektrik akımıyla iğnelerin uyarılması", "Manyetik alanla noktaların uyarılması",
                   "Parmak basısıyla noktaların uyarılması", "Isıtılmış bitki otuyla (moksa) uyarma",
                   "Vakumlu kupa ile noktaların uyarılması", "Kulağa yapıştırılan tohum ile uyarma"}),
        box("Kilo", "KILO"),
        box("Yağ Oranı", "OT4"),
        box("Kas Oranı", "OT3"),
    };
    // Three of the six meal boxes share the caption Ara Öğün and differ only by column, D2, D4 and
    // D6. The columns must stay distinct, because lineColumns() merges equal names into one.
    k.extraPages = {{QStringLiteral("Uygulanan Diyet İşlemi"),
                     {{QString(), lineFields({memoBox("Sabah", "D1"), memoBox("Ara Öğün", "D2"),
                                              memoBox("Öğlen", "D3"), memoBox("Ara Öğün", "D4"),
                                              memoBox("Akşam", "D5"), memoBox("Ara Öğün", "D6")})}}}};
    k.lineOrder = kBySiraThenDate;
    k.productLeftEmpty = {"MIKTAR"};
    // Set by this builder alone; the other kinds keep the member's default.
    k.needsName = true;
    k.consentForm = true;
    k.consentText =
        kConsentIntro +
        QStringLiteral(
            "Akupunktur uygulamasında tek kullanımlık steril iğnelerin belirli noktalara yerleştirildiğini; "
            "iğne yerlerinde hafif ağrı, kızarıklık ya da küçük morluklar olabileceğini, diyet programına "
            "uymadığım sürece kilo vermenin beklenemeyeceğini biliyorum.");
    return k;
}

// The interview goes to the card, but both memos go to the treatment line, which no other kind
// does. That yields 17 card columns, with no memo among them, and three line columns: BIOGORUSME,
// BIOSONUC and CIHAZ.
TreatmentKind bioresonance() {
    TreatmentKind k = base();
    k.className = QStringLiteral("Tfrmbio");
    k.title = QStringLiteral("Biorezonans İşlemi");
    k.serviceKind = QStringLiteral("Biorezonans");
    k.treatmentPage = QStringLiteral("Biorezonans İşlemi");
    k.command = QStringLiteral("Biorezonans İşlemi");
    k.printTitle = QStringLiteral("BİOREZONANS");
    k.interview = interview({group({
        check("Sigara Kullanıyor Musunuz?", "BO1"),
        text("Kaç Adet?", "BO2"),
        check("Alkol Kullanıyor Musunuz?", "BO3"),
        text("Kaç Adet?", "BO4"),
        check("Daha Önce Alkol Tedavisi Gördünüz Mü?", "BO5"),
        check("Herhangi Bir Alerjiniz Var Mı?", "BO7"),
        text("Varsa Neler?", "B8"),
        check("Ailede Alerjisi Olan Var Mı?", "BO9"),
        text("Varsa Yakınlığı?", "BO10"),
        check("Daha Önce Kanser Tedavisi Gördünüz Mü?", "B11"),
        text("Sonucu", "BO12"),
        check("Vücudunuzda Ağrı Çektiğiniz Bölge Var Mı?", "BO13"),
        text("Varsa Neresi?", "BO14"),
        check("Enfeksiyon Rahatsızlığınız Oldu Mu?", "BO15"),
        check("Kronik Yorgunluk Var Mı?", "BO16"),
        check("Stresli Bir Ortamda Mısınız?", "BO17"),
        text("Günlük Su Tüketiminiz Ne Kadar?", "BO18"),
    })});
    // Written out because card() can only produce a card memo. With Record::Line, cardColumns()
    // skips these two and lineColumns() picks them up.
    k.wishes = {Record::Line, QStringLiteral("BIOGORUSME")};
    k.result = {Record::Line, QStringLiteral("BIOSONUC")};
    k.ownBoxes = {box("Kullanılan Ünite", "CIHAZ")};
    // Turned on for this kind alone.
    k.paidBesideRate = true;
    k.lineOrder = kBySiraThenDate;
    k.pickerOrder = kCatalogueOrder;
    // Mesotherapy, bioresonance and cavitation choose this variant; the other kinds keep the
    // default of the member.
    k.pickVariant = PickVariant::SessionCount;
    return k;
}

// Eleven of the fourteen interview fields are yes/no questions. The two drug name memos and the
// BN11 text are stored on the card too, but healthQuestions() leaves them out.
TreatmentKind botox() {
    TreatmentKind k = base();
    k.className = QStringLiteral("Tfrmbotox");
    k.title = QStringLiteral("Botox İşlemi");
    k.serviceKind = QStringLiteral("Botox");
    k.treatmentPage = QStringLiteral("Botox İşlemi");
    k.command = QStringLiteral("Botox İşlemi");
    k.printTitle = QStringLiteral("BOTOKS");
    k.interview = interview({group({
        check("Nöromusküler Hastalık Var Mı?", "BN1"),
        check("Aminoglikozid vb. İlaç Kullanıyor Mu?", "BN2"),
        check("Uygulama Alanında Enfeksiyon Var Mı?", "BN3"),
        check("Gebelik Var Mı?", "BN4"),
        check("Emzirme Var Mı?", "BN5"),
        check("Daha Önce Botox Uygulanmış Mı?", "BN6"),
        check("Deri Hastalığı Var Mı?", "BN7"),
        check("İlaca Karşı Alerjisi Var Mı?", "BN8"),
        memo("İlaç İsimleri", "BO12"),
        check("Alkol Kullanıyor Musunuz?", "BN9"),
        text("En Son Ne Zaman Kullandınız?", "BN11"),
        check("Sürekli Kullandığınız İlaç Var Mı?", "B10"),
        memo("İlaç İsimleri", "BO13"),
        check("Dismorfofobisi Var Mı?", "BO10"),
    })});
    k.wishes = card("BOTOXOZGECMIS");
    k.result = card("BOTOXSONUC");
    k.ownBoxes = {box("Kullanılan Ünite", "CIHAZ")};
    k.lineOrder = kBySiraThenDate;
    k.savedMessage = kSavedLong;
    k.consentForm = true;
    k.consentText =
        kConsentIntro +
        QStringLiteral(
            "Botulinum toksini uygulamasında ilacın ince iğnelerle belirli kaslara verildiğini; etkinin "
            "birkaç gün içinde başlayıp birkaç ay sürdüğünü, geçici baş ağrısı, morarma, göz kapağında "
            "düşüklük "
            "veya yüz ifadesinde asimetri görülebileceğini biliyorum.");
    return k;
}

// Shares BN1 to BN9 with the botox interview, where those columns answer different questions, and
// needs no extra page, preset or consent text.
TreatmentKind cavitation() {
    TreatmentKind k = base();
    k.className = QStringLiteral("Tfrmkav");
    k.title = QStringLiteral("Kavitasyon İşlemi");
    k.serviceKind = QStringLiteral("Kavitasyon");
    k.treatmentPage = QStringLiteral("Kavitasyon - G5 Masajı İşlemi");
    k.command = QStringLiteral("Kavitasyon-Bölegesel İncelme-G5 Masajı İşlemi");
    k.printTitle = QStringLiteral("KAVİTASYON");
    k.interview = interview({group({
        check("Hamile Misiniz?", "BN1"),
        check("Emziriyor Musunuz?", "BN2"),
        check("Hepatit Hastalığınız Var Mı?", "BN3"),
        check("Karaciğer Problemi Yaşadınız Mı?", "BN4"),
        check("Yüksek Tansiyon Rahatsızlığınız Var Mı?", "BN5"),
        check("Diyabet Rahatsızlığınız Var Mı?", "BN6"),
        check("Kan Koagülasyon Disfonksiyon Rahatsızlığınız Var Mı?", "BN7"),
        check("Uygulama Bölgesinde Yara veya Dermatit Var Mı?", "BN8"),
        check("Uygulama Bölgesinde Metal Protez Var Mı?", "BN9"),
        check("Akut veya Kronik Hastalığınız Var Mı?", "BN10"),
        check("Ciddi Patolojik Değişiklikler Yaşadınız Mı?", "BN11"),
        check("Ergenlik Tamamlandı Mı?", "B12"),
        check("Koroner Kalp Hastalığınız Var Mı?", "BO10"),
        memo("Kullandığı İlaç İsimleri", "BO1"),
    })});
    // These are the same two card columns that botox() names, so a renamed column has to be
    // changed in both builders.
    k.wishes = card("BOTOXOZGECMIS");
    k.result = card("BOTOXSONUC");
    k.ownBoxes = {box("Kullanılan Ünite", "CIHAZ")};
    k.pickVariant = PickVariant::SessionCount;
    k.savedMessage = kSavedLong;
    return k;
}

// Twelve yes/no questions and nothing else on the interview page, so healthQuestions() returns all
// twelve captions. The only line column is CIHAZ.
TreatmentKind powerPlate() {
    TreatmentKind k = base();
    k.className = QStringLiteral("Tfrmpower");
    k.title = QStringLiteral("Power Plate İşlemi");
    // The key is shorter than the title, so kindOf() finds this entry by Power and not by Power
    // Plate.
    k.serviceKind = QStringLiteral("Power");
    k.treatmentPage = QStringLiteral("Power Plate İşlemi");
    k.command = QStringLiteral("Power Plate İşlemi");
    k.printTitle = QStringLiteral("POWER PLATE");
    k.interview = interview({group({
        check("Hamile Misiniz?", "B1"),
        check("Emziriyor Musunuz?", "B2"),
        check("Beyin Ameliyatı Geçirdiniz Mi?", "B3"),
        check("Kapanmamış ya da Tamamen İyleşmemiş Yaranız Var Mı?", "B4"),
        check("Kalça ya da Diş Proteziniz Var Mı?", "B5"),
        check("Hipoglesimi ve Epilepsi Rahatsızlığınız Var Mı?", "B6"),
        check("Kalp Pili Var Mı?", "B7"),
        check("Platin Güçlendirici Var Mı?", "B8"),
        check("Organ Nakli Yapılmış Mı?", "B9"),
        check("By-Pass Ameliyatı Geçirdiniz Mi?", "B10"),
        check("Stent Takıldı Mı?", "B11"),
        check("Damar Hassasiyeti veya Damar Rahatsızlığınız Var Mı?", "B12"),
    })});
    k.wishes = card("LAZEROZGECMIS");
    k.result = card("LAZERSONUC");
    k.ownBoxes = {box("Uygulama Yöntemi", "CIHAZ")};
    return k;
}

// Built like powerPlate() but on the L columns, which laser() also uses for its own questions.
TreatmentKind lymphDrainage() {
    TreatmentKind k = base();
    k.className = QStringLiteral("Tfrmlenf");
    k.title = QStringLiteral("Lenf Dranej İşlemi");
    k.serviceKind = QStringLiteral("Lenf Dranej");
    k.treatmentPage = QStringLiteral("Lenf Dranej İşlemi");
    k.command = QStringLiteral("Lenf Dranej İşlemi");
    k.printTitle = QStringLiteral("LENF DRANEJ");
    k.interview = interview({group({
        check("Hamile Misiniz?", "L1"),
        check("Emziriyor Musunuz?", "L2"),
        check("Aşırı Derecede Dolaşım Bozukluğunuz Var Mı?", "L3"),
        check("Kemik Erimesi Var Mı?", "L4"),
        check("Alerjik Bir Rahatsızlığınız Var Mı?", "L5"),
        check("Hemorit Hastalığı Var Mı?", "L6"),
        check("Kemoterapi Tedavisi Gördünüz Mü?", "L7"),
        check("Hormonal Bozukluğunuz Var Mı?", "L8"),
        check("Yüksek Tansiyon Var Mı?", "L9"),
        check("Diyabet Hastası Mısınız?", "L10"),
        check("Varis veya Deride Yaranız Var Mı?", "L11"),
        check("Kılcal Damarlarınız Kalın ve Yüzeye Yakın Mı?", "L12"),
    })});
    // Laser, power plate and lymph drainage name the same pair of memo columns; treat a change to
    // either name as a change to all three.
    k.wishes = card("LAZEROZGECMIS");
    k.result = card("LAZERSONUC");
    k.ownBoxes = {box("Uygulama Yöntemi", "CIHAZ")};
    return k;
}

} // namespace

// A function-local static: the builders run once, on the first call, and C++ makes that
// initialisation thread-safe. The list is const and never rebuilt, which keeps the references and
// pointers given out below valid. A new kind needs its builder called here, otherwise kindOf()
// can't find it. Keep each serviceKind unique, since a second entry with the same text would never
// be reached.
const QList<TreatmentKind>& treatmentKinds() {
    static const QList<TreatmentKind> kinds = {hairdressing(), acupuncture(),  laser(),        cavitation(),
                                               spa(),          mesotherapy(),  bioresonance(), botox(),
                                               powerPlate(),   lymphDrainage()};
    return kinds;
}

// Walks the list and compares the whole text, case included, returning the first match. Near
// misses fail: Botoks, for example, doesn't match Botox. The pointer refers to the shared table,
// so the caller must not delete it.
const TreatmentKind* kindOf(const QString& serviceKind) {
    for (const TreatmentKind& k : treatmentKinds())
        if (k.serviceKind == serviceKind)
            return &k;
    // Text that matches no kind ends here, so a caller passing stored or typed text has to test
    // for null before using the result.
    return nullptr;
}

// This accessor and the nine after it dereference the lookup without a null test. That holds only
// while the literal equals the serviceKind set in the matching builder, so edit the two together.
const TreatmentKind& hairdressingKind() {
    return *kindOf(QStringLiteral("Kuaför ve Cilt Bakımı"));
}
const TreatmentKind& laserKind() {
    return *kindOf(QStringLiteral("Lazer Epilasyon"));
}
const TreatmentKind& spaKind() {
    return *kindOf(QStringLiteral("Spa Solarium Masaj"));
}
const TreatmentKind& mesotherapyKind() {
    return *kindOf(QStringLiteral("Mezoterapi"));
}
// Uses the key's spelling, Akapunktur, and not the Akupunktur of the title; the title's spelling
// would find nothing.
const TreatmentKind& acupunctureKind() {
    return *kindOf(QStringLiteral("Akapunktur ve Zayıflama"));
}
const TreatmentKind& bioresonanceKind() {
    return *kindOf(QStringLiteral("Biorezonans"));
}
const TreatmentKind& botoxKind() {
    return *kindOf(QStringLiteral("Botox"));
}
const TreatmentKind& cavitationKind() {
    return *kindOf(QStringLiteral("Kavitasyon"));
}
const TreatmentKind& powerPlateKind() {
    return *kindOf(QStringLiteral("Power"));
}
const TreatmentKind& lymphDrainageKind() {
    return *kindOf(QStringLiteral("Lenf Dranej"));
}

// Returns captions, not columns, in the order they stand on the interview page. Fields with
// another editor are passed over, and so are the extra pages. Unlike the column collectors below,
// it doesn't remove duplicates, so two questions with the same caption both appear.
QStringList TreatmentKind::healthQuestions() const {
    QStringList out;
    for (const FieldGroup& g : interview.groups)
        for (const KindField& f : g.fields)
            if (f.field.editor == Editor::Check)
                out.append(f.field.caption);
    return out;
}

// Collects the card columns from the interview and the two memos, in order of first appearance and
// without repeats. For laser() that is 20 interview columns plus LAZEROZGECMIS and LAZERSONUC, 22
// in all. Own boxes and extra pages are not visited, as they belong to the line.
QStringList TreatmentKind::cardColumns() const {
    QStringList out;
    for (const FieldGroup& g : interview.groups)
        for (const KindField& f : g.fields)
            if (f.record == Record::Card && !out.contains(f.field.column))
                out.append(f.field.column);
    // The braced list holds copies of the two memos that live until the loop ends, so the
    // reference m is valid inside it.
    for (const KindMemo& m : {wishes, result})
        if (m.record == Record::Card && !out.contains(m.column))
            out.append(m.column);
    return out;
}

// Collects the line columns from six sources: interview, memos, own boxes, extra pages, new line
// presets and plan presets. For laser() the interview and memos add nothing, the own boxes give 2,
// the extra page 15 and the presets no new name, so the result has 17 entries. A new member of
// TreatmentKind that names line columns would need its own loop here.
QStringList TreatmentKind::lineColumns() const {
    QStringList out;
    // Keeps the first occurrence of a name and drops later ones. The sources overlap: HIZMETTUR in
    // laser() comes from an own box, from newLine and again from planExtra, yet is listed once.
    auto add = [&out](const QString& c) {
        if (!out.contains(c))
            out.append(c);
    };
    for (const FieldGroup& g : interview.groups)
        for (const KindField& f : g.fields)
            if (f.record == Record::Line)
                add(f.field.column);
    for (const KindMemo& m : {wishes, result})
        if (m.record == Record::Line)
            add(m.column);
    // Own boxes are plain fields without a record, so there is nothing to test; they count as line
    // columns by definition.
    for (const Field& f : ownBoxes)
        add(f.column);
    // The record is not tested here either, which relies on the builders making these fields with
    // lineFields().
    for (const KindPage& p : extraPages)
        for (const FieldGroup& g : p.groups)
            for (const KindField& f : g.fields)
                add(f.field.column);
    // Presets are included because a preset column may have no box at all, as with GSEANS in spa()
    // and ODEME in mesotherapy().
    for (const ColumnValue& v : newLine)
        add(v.column);
    for (const ColumnValue& v : planExtra)
        add(v.column);
    return out;
}

// Built once and returned by reference, like the other fixed lists below. The plain literals
// become QString through Qt's UTF-8 conversion, so this source must stay saved as UTF-8 for the
// Turkish letters to survive.
const QStringList& paymentMethods() {
    static const QStringList l = {"Nakit", "Kredi Kartı", "Havale", "EFT",  "Çek",
                                  "Senet", "Mail Order",  "Banka",  "Elden"};
    return l;
}

const QStringList& lineCurrencies() {
    static const QStringList l = {"TL", "€", "$", "GPD"};
    return l;
}

// The lambda is called on the spot, which lets a loop fill a list that is const from then on. The
// wording of an entry comes from sessionLabel().
const QStringList& sessionLabels() {
    static const QStringList l = [] {
        QStringList s;
        // Counts from 1 to 20 inclusive, giving 20 entries. The list itself starts at index 0, so
        // the label of session n sits at n - 1: session 1 at 0, session 20 at 19.
        for (int n = 1; n <= 20; ++n)
            s.append(sessionLabel(n));
        return s;
    }();
    return l;
}

// The order is part of the result: continuing is at index 0, waiting at 1 and completed at 2.
const QStringList& operationStates() {
    static const QStringList l = {"İşlem Devam Ediyor", "İşlem Beklemede", "İşlem Tamamlandı"};
    return l;
}

const QStringList& paymentStates() {
    static const QStringList l = {"Ödendi", "Ödenmedi"};
    return l;
}

} // namespace treatments
