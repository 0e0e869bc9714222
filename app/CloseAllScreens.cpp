#include "app/CloseAllScreens.h"

#include <QApplication>
#include <QDialog>

void closeAllScreens() {
    while (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        dialog->reject();
        if (QApplication::activeModalWidget() == dialog)
            break;
    }
    QApplication::closeAllWindows();
}
