#include "ui/ownerwindow.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QTimer>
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

namespace {

class ActivationReturner : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && watched->isWidgetType())
            returnFrom(static_cast<QWidget *>(watched));
        return false;
    }

private:
    static void returnFrom(const QWidget *dialog)
    {
        if (!dialog->isWindow() || !dialog->isModal() || !dialog->windowHandle())
            return;
        const QWindow *ownerHandle = dialog->windowHandle()->transientParent();
        if (!ownerHandle)
            return;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->windowHandle() != ownerHandle)
                continue;
            // Once the hiding is through: until then the closing dialog may
            // still count as the active window.
            QTimer::singleShot(0, window, [owner = QPointer<QWidget>(window)] {
                const QWidget *active = QApplication::activeWindow();
                if (owner && owner->isVisible() && (!active || !active->isVisible()))
                    owner->activateWindow();
            });
            return;
        }
    }
};

} // namespace

void ReturnActivationToOwners(QObject *guard)
{
    qApp->installEventFilter(new ActivationReturner(guard));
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
