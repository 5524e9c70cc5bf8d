#include "ui/aboutwindow.h"

#include "ui/artwork.h"
#include "ui/ownerwindow.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

AboutWindow::AboutWindow(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    // Not shown, as the window has no caption bar.
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(500, 375);

    picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("picture"));
    picture->setGeometry(0, 0, 500, 375);
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The picture is drawn when the window is first shown, for its screen.

    // Created after the picture, so it lies on top of it.
    closeButton = new QPushButton(QStringLiteral("Zamknij"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setGeometry(8, 344, 75, 21);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
}

void AboutWindow::fitPictureToScreen()
{
    const qreal ratio = devicePixelRatio();
    if (picture->pixmap().isNull() || picture->pixmap().devicePixelRatio() != ratio)
        picture->setPixmap(QPixmap::fromImage(AboutPicture(ratio)));
}

void AboutWindow::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        CentreOnScreen(this);
        fitPictureToScreen();
        connect(windowHandle(), &QWindow::screenChanged, this, &AboutWindow::fitPictureToScreen,
                Qt::UniqueConnection);
        closeButton->setFocus(Qt::OtherFocusReason);
    }
    // QDialog::showEvent would only place the window, which is done above.
    QWidget::showEvent(event);
}

void AboutWindow::keyPressEvent(QKeyEvent *event)
{
    // Only the button closes the window: Esc does nothing.
    if (event->matches(QKeySequence::Cancel)) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}
