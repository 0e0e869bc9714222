#pragma once
#include "db/UnitOfWork.h"

#include <QSqlDatabase>
#include <QString>

// The SQL behind the login and the institution choice. Every typed value is a bound parameter.
namespace loginStore {

struct Institution {
    double code = 0; // BLGLKODU
    QString title;   // UNVANI
    QString room;    // ODA
};

struct User {
    QString firstName; // AD
    QString lastName;  // SOYAD
    QString password;  // PAROLA as stored (hash or legacy plain text)
    int row = 0;       // SIRA
};

// The installation settings of the first KOOPERATIF row (lowest BLGLKODU).
struct FirstRow {
    bool exists = false;
    QString connection; // TEL1
    QString language;   // TEL3
    QString serverHost; // REGISTER
};

db::Outcome listInstitutions(QSqlDatabase db, QList<Institution>& out);
db::Outcome countUsers(QSqlDatabase db, int& out);
// The users whose KULLANICI is the typed name; a blank name matches nobody.
db::Outcome usersByLogin(QSqlDatabase db, const QString& login, QList<User>& out);
// Replaces a legacy plain password by its hash, only where the stored text is still that plain value.
db::Outcome replacePlainPassword(QSqlDatabase db, const QString& login, const QString& plain,
                                 const QString& hash);
db::Outcome readFirstRow(QSqlDatabase db, FirstRow& out);
db::Outcome saveLoginChoices(QSqlDatabase db, const QString& connection, const QString& language);
db::Outcome saveServerHost(QSqlDatabase db, const QString& host);
// A new institution with the next code and the creation defaults; *code receives it.
db::Outcome createInstitution(QSqlDatabase db, const QString& title, double* code);

// The institution code as the session carries it: a whole number without decimals ("1").
QString codeText(double code);

} // namespace loginStore
