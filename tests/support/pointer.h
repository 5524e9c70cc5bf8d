// The pointer over the main window's board, as the window system reports it.
#pragma once

#include <QEvent>
#include <QList>
#include <QPoint>

// A mouse event of `type` at `at` in the board's pixels.
void SendToBoard(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// A press of `button` at the path's first point, moves to the others with the
// button held, and the release at the last.
void DragOverBoard(const QList<QPoint> &path, Qt::MouseButton button = Qt::LeftButton,
                   Qt::KeyboardModifiers modifiers = Qt::NoModifier);
