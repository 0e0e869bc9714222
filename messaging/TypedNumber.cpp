/*
 * Turns a phone number typed by the user into the form the recipient lists take, or refuses it.
 * The cheap checks of the text come first; only a commercial message goes on to look up the
 * customers holding the number, whose consent decides whether the user is asked.
 */
#include "messaging/TypedNumber.h"

#include "consent/ConsentSettings.h"
#include "consent/ConsentStore.h"
#include "messaging/MobileNumber.h"
#include "session/Tdm.h"
#include "ui/Job.h"

namespace messaging {

QString notAMobileMessage(const QString& typed) {
    return QStringLiteral(
               "\"%1\" bir cep telefonu numarası değil; listeye eklenmedi.\rCep telefonu numarasını "
               "5XX XXX XX XX biçiminde (10 hane) giriniz; başındaki 0 ya da +90 da olabilir.")
        .arg(typed.trimmed());
}

std::optional<QString> takeTypedNumber(Tdm& dm, const QString& typed, bool commercial, QWidget* parent) {
    if (typed.trimmed().isEmpty()) {
        dm.messages().warning(QStringLiteral("Telefon numarası boş; listeye eklenmedi."));
        return std::nullopt;
    }
    const std::optional<QString> mobile = mobileNumber(typed);
    if (!mobile) {
        dm.messages().warning(notAMobileMessage(typed));
        return std::nullopt;
    }
    if (!commercial)
        return mobile;
    // Every card is read: on an attachment of its own, off the window's thread.
    QList<consent::NumberHolder> holders;
    const ui::UnitJobEnd read =
        ui::runUnitJob(parent, dm.messages(), dm.database(), QStringLiteral("Numaranın sahibi aranıyor..."),
                       [&](QSqlDatabase db, const db::StillWanted&) {
                           return consent::customersAtMobile(db, *mobile, consent::Channel::Sms, holders);
                       });
    // Without a finished lookup nobody's consent is known, so the number is not taken.
    if (!read)
        return std::nullopt;
    // The same number written another way ("0532 …", "+90 532 …") is the same number.
    holders.removeIf([&](const consent::NumberHolder& h) { return mobileNumber(h.mobile) != mobile; });
    QList<consent::State> states;
    for (const consent::NumberHolder& h : holders)
        states << h.state;
    const bool unknownIn = consent::unknownIncluded(dm.settings());
    const consent::NumberVerdict verdict = consent::typedNumberVerdict(states, unknownIn);
    if (verdict == consent::NumberVerdict::Free)
        return mobile;
    QStringList names; // the customers who keep the number out
    // When the verdict is Refused, a holder whose consent is merely unknown is not named;
    // otherwise those the work list would leave out are. A nameless customer 12 appears as
    // "Müşteri No 12".
    for (const consent::NumberHolder& h : holders)
        if (verdict == consent::NumberVerdict::Refused ? h.state == consent::State::Refused
                                                       : !consent::includedInWorkList(h.state, unknownIn))
            names << (h.name.isEmpty() ? QStringLiteral("Müşteri No %1").arg(h.customer) : h.name);
    if (dm.messages().question(consent::typedNumberQuestion(verdict, consent::Channel::Sms, *mobile, names)))
        return mobile;
    return std::nullopt;
}

} // namespace messaging
