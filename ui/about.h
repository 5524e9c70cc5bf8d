// The about window: the title and credits picture with one "Zamknij" button
// that closes it.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class TAbout : public QDialog {
    Q_OBJECT

public:
    // Sets the process-wide `About` to this window.
    explicit TAbout(QWidget *parent = nullptr);
    ~TAbout() override;

    // The 500 x 375 picture, unscaled, drawn for the device pixel ratio of the
    // window's screen each time the window is shown or changes screens.
    QLabel *Image1;
    QPushButton *Button1; // "Zamknij", above the picture

    // Closes the window, which ends its modal display.
    void Button1Click();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Draws the picture again unless it already has the window's ratio.
    void FitPictureToScreen();
};

// The one instance, created hidden at start-up; it lives until the program ends.
extern TAbout *About;
