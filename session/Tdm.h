#pragma once
#include "db/Connection.h"
#include "session/Messages.h"

#include <QDate>
#include <QObject>
#include <QSqlDatabase>
#include <QVariantMap>
#include <memory>

class SecretStore;
class Settings;
class QKeyEvent;
class QWidget;

// The data module: settings, the connection, the session fields that one screen hands to the
// next, and the current institution row. Created once in main() and handed to every screen.
class Tdm : public QObject {
    Q_OBJECT
public:
    Tdm(Settings& settings, Messages& messages, QObject* parent = nullptr);
    ~Tdm() override;

    // Opens both connections on the local file. On the first start (no settings file before) a
    // missing file is created with the full schema (*created tells); later a missing file is
    // created only when the user answers yes to the question that names it. The program's own
    // tables and indexes are added where the file lacks them; a file of an older layout is offered
    // the upgrade. On failure *error holds the Turkish text (empty when the user declined the new
    // file and has already been told).
    bool open(QString* error, bool* created = nullptr);
    void close();

    // "database": the connection every screen reads and writes through (local file or server).
    QSqlDatabase database() const;
    // "IBDatabase1": always the local file; the current institution row and the chooser read it.
    QSqlDatabase localDatabase() const;
    QString localPath() const;
    QString databasePath() const { return m_databasePath; } // where "database" points now

    // Reads REGISTER of the first institution row through "database" and moves "database" to
    // REGISTER:localPath when it names a host; on failure shows the unreachable-host message and
    // falls back to the local file. Returns true when "database" ended on the server.
    bool SwitchToServer();

    // The current institution row (IBKOOP): the KOOPERATIF row whose BLGLKODU equals
    // InstitutionCode, read from the local file. Empty map when there is none.
    const QVariantMap& IBKOOP() const { return m_institution; }
    void refreshInstitution();

    Settings& settings() const { return m_settings; }
    Messages& messages() const { return m_messages; }
    // Protects the secrets that must be recoverable (the SMTP passwords); keyed by the settings.
    SecretStore& secrets();

    static QString ReplaceAll(QString source, const QString& find, const QString& replacement);
    // Enter (carriage return) moves the focus to the next field of the form's tab order, wrapping
    // from the last to the first. The key is not consumed. Defined with the screen kit
    // (ui/EnterMovesFocus), which watches the keys; the session library holds no widgets.
    static void FocusNextOnEnter(QWidget* form, const QKeyEvent* key);

    // Session fields.
    QString CustomerId;
    QString ServiceKind;
    QString OperationName;
    int ReportMode = 0;
    QString UserFullName;
    int UserRow = 0; // PERSONEL.SIRA of the logged-in user; 0 for the first-use login
    QString InstitutionCode;
    QString SmsText;
    QString SmsRecipientPhone;
    QString SmsRecipientName;
    QString SmsRecipientExtra;
    double SmsOccasion = 0;
    int LoginState = 0;

private:
    QString m_mainName;  // Qt connection name of "database"
    QString m_localName; // Qt connection name of "IBDatabase1"
    db::ConnectionSpec specFor(const QString& path) const;
    bool bringUpToDate(QString* error);
    Settings& m_settings;
    Messages& m_messages;
    QString m_databasePath;
    QVariantMap m_institution;
    std::unique_ptr<SecretStore> m_secrets;
};
