#include "view/imagecontrol.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

ImageControl::ImageControl(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
}

void ImageControl::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // The part of the picture under `area`: a picture drawn at a higher
    // pixel ratio has that many more pixels to the control's unit.
    const qreal ratio = picture.devicePixelRatio();
    // Rectangle by rectangle: Qt hands a large drawing to a pool of threads,
    // whose waking and waiting costs more than the copy of a few rows.
    for (const QRect &area : event->region())
        painter.drawImage(QRectF(area), picture,
                          QRectF(area.x() * ratio, area.y() * ratio, area.width() * ratio, area.height() * ratio));
}

bool ImageControl::Reported(const QMouseEvent *event) const
{
    return captured_ || rect().contains(event->position().toPoint());
}

void ImageControl::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        captured_ = true;
    const QPoint at = event->position().toPoint();
    emit MouseDown(event->button(), event->modifiers(), at.x(), at.y());
}

// Each press of a double-click is a press of its own.
void ImageControl::mouseDoubleClickEvent(QMouseEvent *event)
{
    mousePressEvent(event);
}

void ImageControl::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // The left button is up, but its release never came here (a modal
    // window opened meanwhile and took it): reported now, before the move.
    if (captured_ && !(event->buttons() & Qt::LeftButton)) {
        captured_ = false;
        emit MouseUp(Qt::LeftButton, event->modifiers(), at.x(), at.y());
    }
    if (!Reported(event))
        return;
    emit MouseMove(event->modifiers(), at.x(), at.y());
}

void ImageControl::mouseReleaseEvent(QMouseEvent *event)
{
    const bool reported = Reported(event);
    if (event->button() == Qt::LeftButton)
        captured_ = false;
    if (!reported)
        return;
    const QPoint at = event->position().toPoint();
    emit MouseUp(event->button(), event->modifiers(), at.x(), at.y());
}
