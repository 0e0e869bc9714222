#pragma once
#include "consent/ConsentStore.h"

#include <QByteArray>

class Tdm;
class QWidget;

// Export of the consent records for an upload to the national consent system or an audit.
namespace consent {

// One line per change, separated by ';', every field quoted, UTF-8 with a byte-order mark (so
// that spreadsheet programs read the Turkish letters), lines ending in CR LF. Dates as
// yyyy-MM-dd HH:mm:ss. A free text that a spreadsheet would take as a formula (starting with
// =, +, -, @) gets a leading apostrophe; numbers, phones, e-mail addresses and dates stay as stored.
QByteArray consentCsv(const QList<ExportRow>& rows);

// Writes every consent row into path, replacing the file only when complete. *count receives the
// number of rows written.
db::Outcome exportConsentCsv(QSqlDatabase db, const QString& path, int* count = nullptr);

// The command "İzin Kayıtlarını Dışa Aktar": asks for the file through the session's messages (a
// dated name in the documents folder proposed), writes it and says how many rows went into it.
bool exportConsentRecords(Tdm& dm, QWidget* parent = nullptr);

} // namespace consent
