#pragma once
#include "session/Messages.h"

#include <QString>

class QDialog;

namespace messaging {

// Asked when a messaging screen is closed with a typed message that was not sent.
QString unsentMessageQuestion();

// Whether a screen holding a typed message may close. A message that is empty or is the one
// last sent in full closes at once; another one is asked about ("Evet" closes, "Hayır" stays
// with the message). A screen that an ending session closes never asks.
bool mayCloseWithMessage(const QDialog& screen, Messages& messages, const QString& typed,
                         const QString& lastSent);

} // namespace messaging
