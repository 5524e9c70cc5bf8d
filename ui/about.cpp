#include "ui/about.h"

#include "ui/artwork.h"
#include "ui/ownerwindow.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

TAbout *About = nullptr;

TAbout::TAbout(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    About = this;
    // Not shown, as the window has no caption bar.
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(500, 375);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 500, 375);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The picture is drawn when the window is first shown, for its screen.

    // Created after the picture, so it lies on top of it.
    Button1 = new QPushButton(QStringLiteral("Zamknij"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(8, 344, 75, 21);
    connect(Button1, &QPushButton::clicked, this, &TAbout::Button1Click);
}

TAbout::~TAbout()
{
    if (About == this)
        About = nullptr;
}

void TAbout::Button1Click()
{
    close();
}

void TAbout::FitPictureToScreen()
{
    const qreal ratio = devicePixelRatio();
    if (Image1->pixmap().isNull() || Image1->pixmap().devicePixelRatio() != ratio)
        Image1->setPixmap(QPixmap::fromImage(AboutPicture(ratio)));
}

void TAbout::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        CentreOnScreen(this);
        FitPictureToScreen();
        connect(windowHandle(), &QWindow::screenChanged, this, &TAbout::FitPictureToScreen,
                Qt::UniqueConnection);
        Button1->setFocus(Qt::OtherFocusReason);
    }
    // QDialog::showEvent would only place the window, which is done above.
    QWidget::showEvent(event);
}

void TAbout::keyPressEvent(QKeyEvent *event)
{
    // Only the button closes the window: Esc does nothing.
    if (event->matches(QKeySequence::Cancel)) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}
