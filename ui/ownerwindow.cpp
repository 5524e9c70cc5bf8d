#include "ui/ownerwindow.h"

#include <QApplication>
#include <QMainWindow>
#include <QScreen>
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

void CentreOnScreen(QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize outer = window->frameGeometry().size();
    window->move(area.x() + (area.width() - outer.width()) / 2,
                 area.y() + (area.height() - outer.height()) / 2);
}
