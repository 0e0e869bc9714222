#pragma once
#include <QString>
#include <QStringList>

// Texts shared by many screens, kept once so that every screen says the same thing.
namespace ui::texts {

inline QString saved() {
    return QStringLiteral("Bilgiler Kayıt Edildi");
}
// The \r is part of the stored text; the message boxes show it as a line break.
inline QString deleteQuestion() {
    return QStringLiteral("Bu Kayıt Silinecektir.\rDevam Etmek İsiyor musunuz ?");
}
inline QString smsDone() {
    return QStringLiteral("Mesaj Atma İşlemi başarı ile tamamlandı.");
}

inline QString yes() {
    return QStringLiteral("Evet");
}
inline QString no() {
    return QStringLiteral("Hayır");
}
inline QString ok() {
    return QStringLiteral("Tamam");
}
inline QString cancel() {
    return QStringLiteral("İptal");
}
inline QString callOff() {
    return QStringLiteral("Vazgeç");
}
// Asked when a screen with an unsaved edit is closed.
inline QString saveBeforeClosing() {
    return QStringLiteral("Kaydedilmemiş değişiklikler var.\rKaydetmek istiyor musunuz ?");
}

// Default captions of the record screen's command bar.
inline QString firstRecord() {
    return QStringLiteral("İlk Kayıt");
}
inline QString previousRecord() {
    return QStringLiteral("Önceki Kayıt");
}
inline QString nextRecord() {
    return QStringLiteral("Sonraki Kayıt");
}
inline QString lastRecord() {
    return QStringLiteral("Son Kayıt");
}
inline QString newRecord() {
    return QStringLiteral("Yeni Kayıt");
}
inline QString saveRecord() {
    return QStringLiteral("Bilgileri Kaydet");
}
inline QString deleteRecord() {
    return QStringLiteral("Üye Kaydını Sil");
}
inline QString closeScreen() {
    return QStringLiteral("Kapat");
}

// The shorter captions of the command bar used by the small definition screens, in the order
// first, previous, next, last, new, save, delete, close.
inline QStringList shortCommandCaptions() {
    return {QStringLiteral("İlk"), QStringLiteral("Önce"), QStringLiteral("Sonra"),
            QStringLiteral("Son"), QStringLiteral("Yeni"), QStringLiteral("Kaydet"),
            QStringLiteral("Sil"), QStringLiteral("Çıkış")};
}

// Picture box menu and its messages.
inline QString selectScanner() {
    return QStringLiteral("Tarayıcı Seç");
}
inline QString acquireFromScanner() {
    return QStringLiteral("Tarayıcıdan Resim Al");
}
inline QString copyPicture() {
    return QStringLiteral("Resmi Panoya Gönder");
}
inline QString pastePicture() {
    return QStringLiteral("Panodaki Resmi Al");
}
inline QString loadPicture() {
    return QStringLiteral("Dosyadan Resim Al");
}
inline QString clearPicture() {
    return QStringLiteral("Resmi Sil");
}
inline QString noClipboardImage() {
    return QStringLiteral("Panoda alınabilecek formatta bir görüntü yok !...");
}
inline QString noScanner() {
    return QStringLiteral("Bilgisayarınızda Tarayıcı Programı Kurulu Değil!\rTaramaİşlemi Yapılamaz.");
}
inline QString selectScannerFirst() {
    return QStringLiteral("Lütfen önce tarayıcıyı seçiniz...");
}

} // namespace ui::texts
