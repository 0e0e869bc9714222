#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The word lists the demo data is drawn from: Turkish names, places, treatments and the centre's
// own code lists. Plain data; DemoData.cpp combines them.
namespace tools {

struct Province {
    QString name;
    QString areaCode; // "0212"
    QStringList districts;
};

struct Service {
    QString code; // TURTANIM.TURAD, copied into BORC.ODEMETURU (20 characters there)
    QString name; // TURTANIM.ACIKLAMA, copied into BORC.ODEMEAD (70 characters there)
    int sessions;
    double price; // one session, TL
    int minutes;
    int vat;
    int discount;
    int points;
};

// One treatment kind: its ServiceKind text, the body regions of GRUPTANIM, its services and the
// devices written into BORC.CIHAZ.
struct Kind {
    QString name;
    QString staffGroup; // DOKTORTANIM.GRUBU of the practitioners who apply it
    QStringList regions;
    QList<Service> services;
    QStringList devices;
};

struct Product {
    QString code;
    QString name;
    QString brand;
    QString model;
    QString barcode;
    QString group;
    QString unit;
    int vat;
    double buyPrice;
    double sellPrice;
};

struct Person {
    QString first;
    QString last;
};

struct Practitioner {
    QString group;
    QString first;
    QString last;
    QString title;
    QString education;
};

const QStringList& femaleNames();
const QStringList& maleNames();
const QStringList& surnames();
const QList<Province>& provinces();
const QStringList& neighbourhoods();
const QStringList& streets();
const QStringList& occupations();     // at most 10 characters (KART.BELGE4)
const QStringList& membershipTypes(); // at most 15 characters (KART.OZEL_KODU3)
const QStringList& mobilePrefixes();
const QStringList& mailDomains();
const QList<Kind>& kinds();
const QList<Product>& products();
const QList<Practitioner>& practitioners();
const QStringList& operationGroups();
const QStringList& expenseItems();
const QStringList& incomeItems();
const QStringList& paymentMethods(); // in the order of BORC.ISLEMTUR's list; the first is the most used

} // namespace tools
