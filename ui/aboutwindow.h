// The about window: the title and credits picture with one "Zamknij" button
// that closes it.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class AboutWindow : public QDialog {
    Q_OBJECT

public:
    explicit AboutWindow(QWidget *parent = nullptr);

    // The 500 x 375 picture, unscaled, drawn for the device pixel ratio of the
    // window's screen each time the window is shown or changes screens.
    QLabel *picture;
    QPushButton *closeButton; // "Zamknij", above the picture

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Draws the picture again unless it already has the window's ratio.
    void fitPictureToScreen();
};
