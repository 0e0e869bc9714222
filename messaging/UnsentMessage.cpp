/*
 * Lets a message screen close at once or after a question, depending on its closing flag and its
 * typed text.
 */
#include "messaging/UnsentMessage.h"

#include "ui/RecordScreen.h"

#include <QDialog>

namespace messaging {

QString unsentMessageQuestion() {
    return QStringLiteral("Yazılan mesaj gönderilmedi.\rEkranı kapatmak istiyor musunuz ?");
}

bool mayCloseWithMessage(const QDialog& screen, Messages& messages, const QString& typed,
                         const QString& lastSent) {
    // A property that was never set reads as false, so ordinary closing goes on to the text.
    if (screen.property(ui::kClosingUnasked).toBool())
        return true;
    if (typed.trimmed().isEmpty() || typed == lastSent)
        return true;
    return messages.question(unsentMessageQuestion());
}

} // namespace messaging
