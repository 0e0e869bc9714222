#include "app/CloseAllScreens.h"

#include "ui/RecordScreen.h"

#include <QApplication>
#include <QDialog>
#include <QProgressDialog>

void closeAllScreens() {
    // Long work stops as on a press of İptal: the dialog's canceled() cancels and hides it, and
    // whoever waits on the signal or polls wasCanceled() ends the work.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* progress = qobject_cast<QProgressDialog*>(w); progress && progress->isVisible())
            emit progress->canceled();
    while (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        // A record screen would ask whether to save a pending edit; an ending session discards it,
        // as the user's "Hayır" does, without a question nobody is there to answer.
        if (auto* screen = qobject_cast<ui::RecordScreen*>(dialog))
            screen->closeDiscardingEdits();
        else {
            dialog->setProperty(ui::kClosingUnasked, true);
            dialog->reject();
        }
        if (QApplication::activeModalWidget() == dialog)
            break;
    }
    QApplication::closeAllWindows();
}
