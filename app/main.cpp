#include "app/headless.h"
#include "ui/artwork.h"
#include "ui/mainwindow.h"
#include "ui/startup.h"

#include <QApplication>
#include <QScreen>

#include <iostream>

int main(int argc, char *argv[])
{
    // Without windows, before anything of Qt is set up.
    if (IsHeadless(argc, argv))
        return RunHeadless(argc, argv, std::cout, std::cerr);

    QApplication application(argc, argv);
    // The name only: a display name would be appended to every window caption.
    QApplication::setApplicationName(QStringLiteral("Tessaly"));
    QApplication::setWindowIcon(ApplicationIcon());

    CreateWindows(QApplication::arguments().mid(1));

    // Centred on the screen.
    Form1->adjustSize();
    const QRect screen = Form1->screen()->availableGeometry();
    Form1->move(screen.center() - Form1->rect().center());
    Form1->show();
    const int result = QApplication::exec();

    DestroyWindows();
    return result;
}
