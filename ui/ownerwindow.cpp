#include "ui/ownerwindow.h"

#include <QApplication>
#include <QMainWindow>
#include <QWindow>

QWidget *OwnerWindow()
{
    if (QWidget *active = QApplication::activeWindow())
        return active;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible() && qobject_cast<QMainWindow *>(window))
            return window;
    return nullptr;
}

void KeepWithOwner(QWidget *dialog)
{
    QWindow *window = dialog->windowHandle();
    if (!window)
        return;
    const QWidget *owner = OwnerWindow();
    window->setTransientParent(owner && owner != dialog ? owner->windowHandle() : nullptr);
}
