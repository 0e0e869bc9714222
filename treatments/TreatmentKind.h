#pragma once
#include "treatments/TreatmentRules.h"
#include "ui/Field.h"

#include <QList>
#include <QString>
#include <QStringList>

// A treatment kind as data: everything in which one treatment screen differs from another. The
// treatment screen engine reads it; adding a kind is adding an entry, not writing a screen.
namespace treatments {

// Which row a field of a kind is bound to: the customer's card (KART) or the current service line
// (BORC).
enum class Record { Card, Line };

struct KindField {
    Record record;
    ui::Field field;
};

// A titled group of fields on a page; an empty title lays the fields out without a frame.
struct FieldGroup {
    QString title;
    QList<KindField> fields;
};

struct KindPage {
    QString title;
    QList<FieldGroup> groups;
};

// A memo of the kind ("Müşterinin İstek ve Şikayetleri", the result page) and the column it keeps.
struct KindMemo {
    Record record;
    QString column;
};

struct TreatmentKind {
    QString className;     // Tfrmborcislemi
    QString title;         // window and header: "Lazer Epilasyon İşlemi"
    QString serviceKind;   // BORC.ISLEMTIPI, TURTANIM.GRUPAD, GRUPTANIM.GRUPAD: "Lazer Epilasyon"
    QString treatmentPage; // title of the page of the service line
    QString resultPage;    // "Sonuç" or "Sonucu"
    QString command;       // the main window's command that opens it
    QString printTitle;    // printed above "İŞLEM LİSTESİ" and "CARİ HESAP EKSTRESİ"

    KindPage interview; // "Ön Görüşme İşlemi": questions on KART columns (some kinds also on the line)
    KindMemo wishes;
    KindMemo result;
    QList<ui::Field> ownBoxes;   // the kind's boxes in "İşlem Detayı" (BORC columns)
    QList<KindPage> extraPages;  // pages after the treatment page (BORC columns)
    bool paidBesideRate = false; // an unlabelled read-only TUTAR beside "Kur"

    QString lineOrder;   // ORDER BY of the service lines
    QString pickerOrder; // ORDER BY of the service picker
    PickVariant pickVariant = PickVariant::Standard;
    LineValues newLine;           // values a new line takes over the common defaults
    LineValues planExtra;         // values every generated session takes besides the plan's
    QStringList productLeftEmpty; // columns a new product line leaves empty

    QString savedMessage;   // after "Bilgileri Kaydet"
    bool needsName = false; // a line is saved only with the customer's first name and surname

    bool interviewForm = true; // "Ön Görüşme Formu"
    bool consentForm = false;  // "Onay Formu"
    QString consentText;       // the treatment paragraph of the consent form

    // The health questions of the printed pre-interview form: the interview's check boxes.
    QStringList healthQuestions() const;
    // Every KART column the screen binds (interview and memos on the card).
    QStringList cardColumns() const;
    // Every BORC column the screen binds besides the common ones.
    QStringList lineColumns() const;
};

// The ten kinds, in the order of the main window's commands.
const QList<TreatmentKind>& treatmentKinds();
// The kind of a ServiceKind text; nullptr when none.
const TreatmentKind* kindOf(const QString& serviceKind);

const TreatmentKind& hairdressingKind();
const TreatmentKind& laserKind();
const TreatmentKind& spaKind();
const TreatmentKind& mesotherapyKind();
const TreatmentKind& acupunctureKind();
const TreatmentKind& bioresonanceKind();
const TreatmentKind& botoxKind();
const TreatmentKind& cavitationKind();
const TreatmentKind& powerPlateKind();
const TreatmentKind& lymphDrainageKind();

// The texts of the lists every kind shares.
const QStringList& paymentMethods();  // "Nakit", "Kredi Kartı", ...
const QStringList& lineCurrencies();  // "TL", "€", "$", "GPD"
const QStringList& sessionLabels();   // "1. Seans" ... "20. Seans"
const QStringList& operationStates(); // "İşlem Devam Ediyor", "İşlem Beklemede", "İşlem Tamamlandı"
const QStringList& paymentStates();   // "Ödendi", "Ödenmedi"

} // namespace treatments
