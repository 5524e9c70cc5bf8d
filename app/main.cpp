#include "app/headless.h"
#include "app/usage.h"
#include "ui/artwork.h"
#include "ui/mainwindow.h"
#include "ui/session.h"

#include <QApplication>
#include <QScreen>

#include <iostream>

int main(int argc, char *argv[])
{
    // Without windows, before anything of Qt is set up.
    if (IsHeadless(argc, argv))
        return RunHeadless(argc, argv, std::cout, std::cerr);
    if (const std::optional<int> status = AnswerHelpOrVersion(argc, argv, std::cout))
        return *status;

    QApplication application(argc, argv);
    // The name only: a display name would be appended to every window caption.
    QApplication::setApplicationName(QStringLiteral("Tessaly"));
    QApplication::setWindowIcon(ApplicationIcon());

    Session session(QApplication::arguments().mid(1));

    // Centred on the screen.
    MainWindow &window = *session.mainWindow;
    window.adjustSize();
    const QRect screen = window.screen()->availableGeometry();
    window.move(screen.center() - window.rect().center());
    window.show();
    return QApplication::exec();
}
