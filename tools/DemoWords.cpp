/*
 * Supplies the fixed Turkish vocabulary for demo data: people, addresses, service kinds, products,
 * staff and bookkeeping labels. Each accessor builds its list on the first call and returns a
 * const reference to that same list afterwards, so there is no set-up call and no required order
 * between them. The lists hold no randomness; choosing an entry is the caller's part, for example
 * through DemoRandom::pick. Some tables are linked by equal text, notably the staff strings shared
 * by kinds() and practitioners(). The order and length of a list decide what a given draw selects,
 * so editing one can change the data a seed produces.
 */
#include "tools/DemoWords.h"

namespace tools {

// The position of a name matters to a seeded draw, because pick takes the generator's value modulo
// the list size. With the 60 names here a value of 125 gives index 5, "Işıl"; with one more name
// at the end the same value gives 125 % 61 = 3, "Zeynep".
const QStringList& femaleNames() {
    // A function-local static is built once, even when several threads make the first call
    // together, and lives until program exit, so the returned reference stays valid between calls.
    // The literals are decoded as UTF-8 by QString, so the file must keep that encoding or the
    // Turkish letters are damaged.
    static const QStringList l = {
        "Şeyma",   "Ayşe",    "Fatma", "Zeynep",  "Elif",   "Işıl",    "Çağla",  "Gülşen",  "Özge",
        "Özlem",   "Büşra",   "Merve", "Şule",    "Gülçin", "İpek",    "İrem",   "Dilek",   "Sevgi",
        "Hülya",   "Yasemin", "Ebru",  "Tuğçe",   "Ümran",  "Sümeyye", "Gökçe",  "Nilüfer", "Şükran",
        "Derya",   "Pınar",   "Aslı",  "Çiğdem",  "Songül", "Nurşen",  "Müge",   "Ilgın",   "Damla",
        "Esra",    "Hatice",  "Emine", "Gülay",   "Sıla",   "Öykü",    "Ece",    "Buket",   "Duygu",
        "Berna",   "Melike",  "Nazlı", "Şebnem",  "İlknur", "Gönül",   "Türkan", "Necla",   "Filiz",
        "Ayşegül", "Gülsüm",  "Kübra", "Nagehan", "Özden",  "Çiçek"};
    return l;
}

// Kept apart from the female names so a caller can match the given name to a recorded sex. Both
// lists include dotted İ and dotless I, as in "İbrahim" and "Ilgaz", which Turkish upper and lower
// casing must keep distinct.
const QStringList& maleNames() {
    static const QStringList l = {
        "İbrahim", "Özgür",    "Mehmet", "Mustafa", "Ahmet",  "Ali",   "Hüseyin",  "Hasan",   "İsmail",
        "Ömer",    "Çağrı",    "Uğur",   "Barış",   "Gökhan", "Şükrü", "Tuğrul",   "Ilgaz",   "Onur",
        "Emre",    "Burak",    "Serkan", "Doğan",   "Oğuz",   "Ümit",  "Cengiz",   "Yiğit",   "Kağan",
        "Şahin",   "Ertuğrul", "Görkem", "Volkan",  "Levent", "Tolga", "Kürşat",   "İlhan",   "Batuhan",
        "Eren",    "Berk",     "Murat",  "Selçuk",  "Ilkay",  "Güven", "Süleyman", "Erdoğan", "Çetin"};
    return l;
}

// Surnames serve both sexes. Several also occur as given names, such as "Şahin", "Doğan" and
// "Eren", so one word can turn up as either part of a name, and a full name can even repeat the
// same word twice.
const QStringList& surnames() {
    static const QStringList l = {
        "Yılmaz",   "Kaya",    "Demir",  "Şahin",  "Çelik",    "Yıldız",   "Yıldırım", "Öztürk",
        "Aydın",    "Özdemir", "Arslan", "Doğan",  "Kılıç",    "Aslan",    "Çetin",    "Kara",
        "Koç",      "Kurt",    "Özkan",  "Şimşek", "Polat",    "Özçelik",  "Korkmaz",  "Erdoğan",
        "Güneş",    "Akgül",   "Işık",   "Uçar",   "Gündüz",   "Bulut",    "Güler",    "Türkmen",
        "Çakır",    "Ağaoğlu", "Ünal",   "Gökçe",  "Karagöz",  "Tekin",    "Erdem",    "Sarıkaya",
        "Avcı",     "Bozkurt", "Keskin", "Ilıcak", "Dağdelen", "Şen",      "Uysal",    "Akın",
        "Ateş",     "Özer",    "Çınar",  "Eren",   "Başaran",  "Ekinci",   "Yüksel",   "İnce",
        "İpekçi",   "Küçük",   "Güngör", "Oğuz",   "Sönmez",   "Taşdemir", "Ilgaz",    "Bayraktar",
        "Çağlayan", "Ölmez",   "Üstün",  "Ergün",  "Sağlam",   "Karaağaç", "Gümüş",    "Yiğit"};
    return l;
}

// Each row ties a province to one area code and to the districts offered with it. A caller should
// take all three from the same row: drawing the code and the district separately could pair
// Kadıköy with 0312.
const QList<Province>& provinces() {
    // İstanbul has two rows because its two sides use different codes: Beşiktaş belongs with 0212,
    // Kadıköy with 0216. The province name is therefore not a unique key, and an even draw over
    // the 28 rows gives İstanbul twice the chance of any other province. District names repeat
    // too: "Merkez" occurs in many rows and "Ereğli" in two, so a district identifies a place only
    // together with its province. Codes are text, which keeps the leading zero.
    static const QList<Province> l = {
        {"İstanbul",
         "0212",
         {"Beşiktaş", "Şişli", "Bakırköy", "Beyoğlu", "Fatih", "Sarıyer", "Esenyurt", "Bahçelievler"}},
        {"İstanbul",
         "0216",
         {"Kadıköy", "Üsküdar", "Ataşehir", "Maltepe", "Ümraniye", "Kartal", "Pendik", "Çekmeköy"}},
        {"Ankara", "0312", {"Çankaya", "Keçiören", "Yenimahalle", "Mamak", "Etimesgut", "Sincan", "Gölbaşı"}},
        {"İzmir", "0232", {"Karşıyaka", "Bornova", "Konak", "Buca", "Çiğli", "Gaziemir", "Bayraklı"}},
        {"Bursa", "0224", {"Osmangazi", "Nilüfer", "Yıldırım", "Mudanya", "İnegöl"}},
        {"Antalya", "0242", {"Muratpaşa", "Konyaaltı", "Kepez", "Alanya", "Manavgat"}},
        {"Adana", "0322", {"Seyhan", "Çukurova", "Yüreğir", "Ceyhan"}},
        {"Konya", "0332", {"Selçuklu", "Meram", "Karatay", "Ereğli"}},
        {"Gaziantep", "0342", {"Şahinbey", "Şehitkamil", "Nizip"}},
        {"Kocaeli", "0262", {"İzmit", "Gebze", "Gölcük", "Darıca", "Körfez"}},
        {"Eskişehir", "0222", {"Odunpazarı", "Tepebaşı"}},
        {"Mersin", "0324", {"Yenişehir", "Mezitli", "Toroslar", "Tarsus"}},
        {"Kayseri", "0352", {"Melikgazi", "Kocasinan", "Talas"}},
        {"Samsun", "0362", {"İlkadım", "Atakum", "Canik", "Bafra"}},
        {"Trabzon", "0462", {"Ortahisar", "Akçaabat", "Of"}},
        {"Diyarbakır", "0412", {"Bağlar", "Kayapınar", "Yenişehir"}},
        {"Muğla", "0252", {"Bodrum", "Fethiye", "Marmaris", "Menteşe", "Dalaman"}},
        {"Denizli", "0258", {"Pamukkale", "Merkezefendi", "Çivril"}},
        {"Şanlıurfa", "0414", {"Haliliye", "Eyyübiye", "Karaköprü"}},
        {"Çanakkale", "0286", {"Merkez", "Biga", "Gelibolu"}},
        {"Ağrı", "0472", {"Merkez", "Doğubayazıt", "Patnos"}},
        {"Iğdır", "0476", {"Merkez", "Tuzluca"}},
        {"Çorum", "0364", {"Merkez", "Sungurlu", "Osmancık"}},
        {"Düzce", "0380", {"Merkez", "Akçakoca"}},
        {"Elazığ", "0424", {"Merkez", "Kovancılar"}},
        {"Uşak", "0276", {"Merkez", "Banaz"}},
        {"Kırşehir", "0386", {"Merkez", "Kaman"}},
        {"Zonguldak", "0372", {"Merkez", "Ereğli", "Çaycuma"}},
    };
    return l;
}

// Entries already end in "Mah.", so code that builds an address must not add the word again. They
// are not tied to a province, and some repeat district names, such as "Yenişehir" and "Fatih".
const QStringList& neighbourhoods() {
    static const QStringList l = {
        "Cumhuriyet Mah.",  "Yenişehir Mah.", "Fatih Mah.",      "Bahçelievler Mah.",
        "Güzelyalı Mah.",   "Çamlık Mah.",    "İnönü Mah.",      "Şirinevler Mah.",
        "Atatürk Mah.",     "Gülbahçe Mah.",  "Yıldıztepe Mah.", "Çiçekli Mah.",
        "Öğretmenler Mah.", "Ilıca Mah.",     "Kültür Mah.",     "Barbaros Mah."};
    return l;
}

// Each entry carries its own road type, Caddesi, Sokak or Bulvarı, and no house number, so a
// number has to come from the caller.
const QStringList& streets() {
    static const QStringList l = {
        "Atatürk Caddesi", "Cumhuriyet Caddesi",  "İstiklal Caddesi",   "Gazi Bulvarı",
        "Çiçek Sokak",     "Lale Sokak",          "Menekşe Sokak",      "Gül Sokak",
        "Şehit Ali Sokak", "Barış Manço Caddesi", "İnönü Caddesi",      "Fevzi Çakmak Caddesi",
        "Kızılay Sokak",   "Ilgaz Sokak",         "Çınar Sokak",        "Öğretmenler Caddesi",
        "Şükran Sokak",    "Ağaçlı Yol Sokak",    "Üniversite Caddesi", "Gökkuşağı Sokak"};
    return l;
}

// The entries carry no sex or age. Labels such as "Ev Hanımı", "Öğrenci" and "Emekli" can land on
// any customer unless the caller filters them.
const QStringList& occupations() {
    static const QStringList l = {"Öğretmen",   "Mühendis", "Doktor",    "Hemşire",   "Avukat",
                                  "Memur",      "Esnaf",    "Ev Hanımı", "Öğrenci",   "Emekli",
                                  "Muhasebeci", "Mimar",    "Eczacı",    "Bankacı",   "Kuaför",
                                  "Aşçı",       "Şoför",    "İşçi",      "Tasarımcı", "Serbest"};
    return l;
}

// "Öğrenci" is also an occupation, but nothing links the two lists: a customer can get the student
// membership without being a student.
const QStringList& membershipTypes() {
    static const QStringList l = {"Standart", "Gümüş Üye", "Altın Üye",  "Platin Üye",
                                  "Öğrenci",  "Kurumsal",  "Aile Paketi"};
    return l;
}

// Prefixes are four characters including the leading zero, the same length as the area codes in
// provinces(), so seven further digits complete either kind of number to eleven. As integers they
// would lose the zero.
const QStringList& mobilePrefixes() {
    static const QStringList l = {"0530", "0532", "0533", "0535", "0536", "0537", "0538",
                                  "0539", "0541", "0542", "0543", "0544", "0545", "0546",
                                  "0505", "0506", "0507", "0551", "0552", "0555"};
    return l;
}

// Reserved example domains: no message can reach a real person from the demo data.
const QStringList& mailDomains() {
    // The last entry is a subdomain of example.com and so falls under the same reservation. An
    // ordinary registered domain added here would break the promise that no message reaches a real
    // person.
    static const QStringList l = {"example.com", "example.net", "example.org", "posta.example.com"};
    return l;
}

// Each row gathers what belongs to one kind of treatment: its name, its staff string, its body
// areas, its service rows, and the devices or rooms it uses. Values chosen for one service line
// should come from one row, or a laser service could end up with a massage room.
const QList<Kind>& kinds() {
    // Values are matched to fields by position, so two swapped neighbouring numbers in a service
    // row still compile. Each kind has its own three-letter code prefix, numbered from 01, which
    // keeps the 36 service codes distinct. Where a service name states minutes, the third number
    // repeats them: "İsveç Masajı (50 dk)" has 50 and "Power Plate 30 Dakika" has 30, so change
    // both together. Botox has an empty last list; pick on it would compute a remainder by zero,
    // so test for empty before drawing.
    static const QList<Kind> l = {
        {"Kuaför ve Cilt Bakımı",
         "Kuaför ve Cilt Bakım Personeli",
         {"Yüz", "Boyun ve Dekolte", "Saç", "Kaş", "Eller", "Ayaklar"},
         {{"KCB-01", "Klasik Cilt Bakımı", 1, 600, 60, 20, 0, 6},
          {"KCB-02", "Hydrafacial Cilt Bakımı", 1, 1200, 75, 20, 0, 12},
          {"KCB-03", "Saç Kesimi ve Fön", 1, 350, 45, 20, 0, 3},
          {"KCB-04", "Keratin Saç Bakımı", 1, 1500, 120, 20, 10, 15},
          {"KCB-05", "Kaş Alımı ve Şekillendirme", 1, 150, 20, 20, 0, 1},
          {"KCB-06", "Akne Tedavili Cilt Bakımı", 6, 750, 60, 20, 5, 8}},
         {"Buhar Makinesi", "Hydrafacial Cihazı", "Fön Makinesi"}},
        {"Lazer Epilasyon",
         "Lazer - Epilasyon Personeli",
         {"Tüm Bacak", "Yarım Bacak", "Koltuk Altı", "Bikini Bölgesi", "Yüz", "Üst Dudak", "Kol", "Sırt",
          "Göğüs"},
         {{"LZR-01", "Tüm Bacak Lazer Epilasyon", 8, 1500, 60, 20, 0, 15},
          {"LZR-02", "Koltuk Altı Lazer Epilasyon", 6, 400, 15, 20, 0, 4},
          {"LZR-03", "Bikini Bölgesi Lazer Epilasyon", 6, 650, 20, 20, 0, 6},
          {"LZR-04", "Yüz Bölgesi Lazer Epilasyon", 6, 450, 15, 20, 0, 4},
          {"LZR-05", "Tüm Vücut Lazer Epilasyon", 8, 3500, 120, 20, 10, 35}},
         {"Alexandrite Lazer", "Diode Lazer", "Nd:YAG Lazer"}},
        {"Spa Solarium Masaj",
         "Spa ve Solarium Personeli",
         {"Tüm Vücut", "Sırt ve Omuz", "Ayak", "Baş ve Boyun"},
         {{"SPA-01", "İsveç Masajı (50 dk)", 1, 900, 50, 20, 0, 9},
          {"SPA-02", "Aromaterapi Masajı", 1, 1000, 60, 20, 0, 10},
          {"SPA-03", "Solaryum 10 Dakika", 10, 150, 10, 20, 0, 1},
          {"SPA-04", "Türk Hamamı ve Kese Köpük", 1, 700, 45, 20, 0, 7},
          {"SPA-05", "Sıcak Taş Masajı", 1, 1100, 75, 20, 5, 11}},
         {"Masaj Odası 1", "Masaj Odası 2", "Solaryum Kabini"}},
        {"Mezoterapi",
         "Mezoterapi Personeli",
         {"Yüz", "Saçlı Deri", "Karın", "Basen", "Boyun"},
         {{"MEZ-01", "Yüz Gençleştirme Mezoterapisi", 4, 2000, 30, 20, 0, 20},
          {"MEZ-02", "Saç Dökülmesi Mezoterapisi", 6, 1500, 30, 20, 0, 15},
          {"MEZ-03", "Bölgesel İncelme Mezoterapisi", 8, 1200, 40, 20, 10, 12}},
         {"Mezoterapi Tabancası", "Dermapen"}},
        {"Akapunktur ve Zayıflama",
         "Akapunktur ve Diyet Personeli",
         {"Kulak", "Karın", "Bel", "El Bileği"},
         {{"AKA-01", "Zayıflama Akupunkturu", 10, 800, 40, 20, 0, 8},
          {"AKA-02", "Sigara Bırakma Akupunkturu", 4, 900, 40, 20, 0, 9},
          {"AKA-03", "Diyet Danışmanlığı", 1, 500, 30, 20, 0, 5}},
         {"Akupunktur İğnesi", "Elektro Akupunktur"}},
        {"Biorezonans",
         "Biorezonans Personeli",
         {"Tüm Vücut", "Baş", "Sindirim Sistemi"},
         {{"BIO-01", "Biorezonans Alerji Testi", 1, 1500, 60, 20, 0, 15},
          {"BIO-02", "Biorezonans Tedavi Seansı", 8, 1000, 45, 20, 0, 10},
          {"BIO-03", "Sigara Bırakma Biorezonansı", 2, 2500, 60, 20, 0, 25}},
         {"Biorezonans Cihazı"}},
        {"Botox",
         "Botox Personeli",
         {"Alın", "Kaş Arası", "Göz Çevresi", "Koltuk Altı", "Dudak"},
         {{"BTX-01", "Alın Botoksu", 1, 4500, 20, 20, 0, 45},
          {"BTX-02", "Kaz Ayağı Botoksu", 1, 4000, 20, 20, 0, 40},
          {"BTX-03", "Terleme Botoksu", 1, 7000, 30, 20, 5, 70},
          {"BTX-04", "Dudak Dolgusu (1 ml)", 1, 6000, 30, 20, 0, 60}},
         {}},
        {"Kavitasyon",
         "Kavitasyon Personeli",
         {"Karın", "Basen", "Bel", "Üst Bacak", "Kol"},
         {{"KAV-01", "Karın Bölgesi Kavitasyon", 10, 600, 30, 20, 0, 6},
          {"KAV-02", "Basen Kavitasyon", 10, 650, 30, 20, 0, 6},
          {"KAV-03", "G5 Masajı", 10, 400, 30, 20, 10, 4}},
         {"Kavitasyon Cihazı", "G5 Masaj Aleti"}},
        {"Power",
         "Power Plate Personeli",
         {"Tüm Vücut", "Bacak ve Kalça", "Karın"},
         {{"PWR-01", "Power Plate 30 Dakika", 12, 300, 30, 20, 0, 3},
          {"PWR-02", "Power Plate Kişisel Antrenman", 8, 500, 45, 20, 0, 5}},
         {"Power Plate Pro", "Power Plate My7"}},
        {"Lenf Dranej",
         "Lenf Dranej Personeli",
         {"Bacak", "Kol", "Karın", "Tüm Vücut"},
         {{"LNF-01", "Bacak Lenf Drenajı", 10, 700, 40, 20, 0, 7},
          {"LNF-02", "Tüm Vücut Lenf Drenajı", 10, 1000, 60, 20, 5, 10}},
         {"Presoterapi Cihazı", "Manuel"}},
    };
    // The reference exposes the nested lists as well, so a caller can hold on to a row or a
    // service inside it without copying; the table is const and never changes after it is built.
    return l;
}

// Product codes use the prefix URN, which no service code in kinds() has, so the two sets cannot
// collide even if they are stored side by side.
const QList<Product>& products() {
    // The 13-digit barcodes are text; as numbers they would not fit in 32 bits. In each row the
    // last number is larger than the one before it, for example 320 against 180, and a new row
    // should keep that order. The final product differs from the others in being counted by
    // "Paket" instead of "Adet", with 10 where they have 20.
    static const QList<Product> l = {
        {"URN-001", "Nemlendirici Yüz Kremi 50 ml", "Nilüfer Kozmetik", "Hyalüron", "8690000000017",
         "Cilt Bakım", "Adet", 20, 180, 320},
        {"URN-002", "Güneş Koruyucu SPF 50", "Ege Derma", "Güneş Plus", "8690000000024", "Cilt Bakım", "Adet",
         20, 220, 390},
        {"URN-003", "Lazer Sonrası Yatıştırıcı Jel", "Ege Derma", "Aloe Soft", "8690000000031", "Lazer",
         "Adet", 20, 95, 180},
        {"URN-004", "Selülit Karşıtı Sıkılaştırıcı Krem", "Işık Laboratuvarı", "Form 200 ml", "8690000000048",
         "Vücut", "Adet", 20, 260, 450},
        {"URN-005", "Keratin Bakım Şampuanı", "Çınar Saç", "Keratin 400 ml", "8690000000055", "Saç Bakım",
         "Adet", 20, 140, 250},
        {"URN-006", "Aromaterapi Masaj Yağı", "Lavanta Bahçesi", "Lavanta 100 ml", "8690000000062", "Spa",
         "Adet", 20, 120, 230},
        {"URN-007", "Göz Çevresi Serumu", "Nilüfer Kozmetik", "Kafein 15 ml", "8690000000079", "Cilt Bakım",
         "Adet", 20, 210, 380},
        {"URN-008", "Detoks Bitki Çayı", "Doğa Şifa", "Yeşil Çay 20 Poşet", "8690000000086", "Diyet", "Paket",
         10, 45, 90},
    };
    return l;
}

// The first string of each row equals the staff string of one kind in kinds(), letter for letter,
// including spellings such as "Dranej". Correcting the spelling on one side alone would break a
// match by text.
const QList<Practitioner>& practitioners() {
    // Eight of the ten kinds have a practitioner here; "Biorezonans Personeli" and "Power Plate
    // Personeli" have none, so a lookup by staff string must cope with finding nothing. The given
    // names and surnames also occur in femaleNames() and surnames(), so a generated customer can
    // share a practitioner's full name.
    static const QList<Practitioner> l = {
        {"Lazer - Epilasyon Personeli", "Derya", "Karagöz", "Lazer Uzmanı", "Yüksekokul"},
        {"Kuaför ve Cilt Bakım Personeli", "Gülşen", "Öztürk", "Estetisyen", "Lise"},
        {"Spa ve Solarium Personeli", "Özlem", "Çağlayan", "Masör", "Lise"},
        {"Mezoterapi Personeli", "Çiğdem", "Işık", "Dr.", "Uzman"},
        {"Botox Personeli", "Şükran", "Ilıcak", "Dr.", "Uzman"},
        {"Akapunktur ve Diyet Personeli", "Ebru", "Güneş", "Diyetisyen", "Üniversite"},
        {"Kavitasyon Personeli", "Tuğçe", "Ünal", "Güzellik Uzmanı", "Yüksekokul"},
        {"Lenf Dranej Personeli", "Nazlı", "Özçelik", "Fizyoterapist", "Üniversite"},
    };
    return l;
}

// These labels are a grouping of their own and match neither the kind names nor the product
// categories exactly: "Epilasyon" is not "Lazer Epilasyon", and "Saç Bakımı" is not "Saç Bakım".
// Relating them by equal text would find nothing.
const QStringList& operationGroups() {
    static const QStringList l = {"Cilt Bakımı", "Epilasyon",       "Masaj ve Spa",    "Zayıflama",
                                  "Saç Bakımı",  "Medikal Estetik", "Eski Kampanyalar"};
    return l;
}

// No label here is also an income label: rent paid is "Kira", rent received is "Kira Geliri".
// Keeping the texts distinct lets an entry's direction be told from its label.
const QStringList& expenseItems() {
    static const QStringList l = {"Kira",
                                  "Elektrik",
                                  "Su",
                                  "Doğalgaz",
                                  "Personel Maaşları",
                                  "SGK Primleri",
                                  "Sarf Malzemesi",
                                  "Temizlik Malzemesi",
                                  "Reklam ve İlan",
                                  "Vergi Ödemeleri",
                                  "Bakım Onarım",
                                  "İnternet ve Telefon"};
    return l;
}

// "Hizmet Geliri" and "Ürün Satışı" correspond to the two things the demo centre sells, services
// and products; the others are income from elsewhere.
const QStringList& incomeItems() {
    static const QStringList l = {"Hizmet Geliri", "Ürün Satışı", "Kira Geliri", "Faiz Geliri",
                                  "Çeşitli Gelirler"};
    return l;
}

// The list gives every method equal weight in an even draw, so "Senet" comes up as often as
// "Nakit", one time in nine on average. A more lifelike mix needs weighting by the caller.
const QStringList& paymentMethods() {
    static const QStringList l = {"Nakit", "Kredi Kartı", "Havale", "EFT",  "Çek",
                                  "Senet", "Mail Order",  "Banka",  "Elden"};
    return l;
}

} // namespace tools
