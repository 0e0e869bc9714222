#pragma once
#include "reports/ReportTemplate.h"
#include "treatments/TreatmentKind.h"

#include <QDateTime>
#include <QVariantMap>

// The printed forms of a treatment screen, as report templates with their rows: the operation
// list, the statement, the payment receipt and the pre-interview and consent forms. The rows come
// from the print sources of the treatment store; what a form composes (the receipt's sentence,
// the EVET/HAYIR boxes) is added here as columns of its own.
namespace treatments {

struct PrintJob {
    reports::ReportTemplate tpl;
    reports::ReportData data;
};

// "Müşteri İşlem Listesi" and "Cari Hesap Ekstresi": rows of printLines (card columns by name,
// line columns prefixed "B_").
PrintJob operationList(const TreatmentKind& kind, const reports::ReportData& lines);
PrintJob accountStatement(const TreatmentKind& kind, const reports::ReportData& lines);
// "Ödeme Makbuzu" of one line (its column values) for the customer of the card row; two copies
// on the page.
PrintJob paymentReceipt(const QVariantMap& line, const QVariantMap& card, const QDateTime& printedAt);
// "Ön Görüşme Formu" and "Onay Formu": the card row of printCard.
PrintJob interviewForm(const TreatmentKind& kind, const reports::ReportData& card);
PrintJob consentForm(const TreatmentKind& kind, const reports::ReportData& card);

// The receipt's sentence: "Yukarıda yazılı 1.234,56TL  uygulanan hizmet karşılığında AYŞE KAYA'
// den tahsil edilmiştir."
QString receiptSentence(const QVariant& paid, const QString& firstName, const QString& surname);
// A question's answer as the form prints it: "(X) EVET  ( ) HAYIR" for a ticked box, the other
// way round for a cleared one, neither for a question never answered.
QString yesNoBoxes(const QVariant& stored);

} // namespace treatments
