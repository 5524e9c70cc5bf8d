#include "support/pointer.h"

#include "support/program.h"

#include <QApplication>
#include <QMouseEvent>

void SendToBoard(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
                 Qt::KeyboardModifiers modifiers)
{
    ImageControl *board = Window()->board;
    QMouseEvent event(type, at, board->mapToGlobal(at), button, held, modifiers);
    QApplication::sendEvent(board, &event);
}

void DragOverBoard(const QList<QPoint> &path, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    SendToBoard(QEvent::MouseButtonPress, path.first(), button, button, modifiers);
    for (qsizetype i = 1; i < path.size(); ++i)
        SendToBoard(QEvent::MouseMove, path[i], Qt::NoButton, button, modifiers);
    SendToBoard(QEvent::MouseButtonRelease, path.last(), button, Qt::NoButton, modifiers);
}
