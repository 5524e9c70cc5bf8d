// An image control: shows its picture unscaled from the top-left corner and
// reports the mouse. A press of the left button captures the mouse, so moves
// and the release are reported wherever they happen until the release; after
// another button's press, reports stop at the control's edge. A release
// that went elsewhere (to a modal window opened meanwhile) is reported with
// the next move.
#pragma once

#include <QImage>
#include <QWidget>

class ImageControl : public QWidget {
    Q_OBJECT

public:
    explicit ImageControl(QWidget *parent = nullptr);

    QImage picture;

    // Repaints the control from `picture` once the current event is handled.
    void PictureChanged() { update(); }
    // The same for the part `area` of the picture only.
    void PictureChanged(const QRect &area) { update(area); }

signals:
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void MouseMove(Qt::KeyboardModifiers shift, int x, int y);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool Reported(const QMouseEvent *event) const;

    bool captured_ = false; // the left button is down since a press here
};
