// The reference for the program's start and running costs: a bare
// QMainWindow with a client area of the main window's size (619 x 679),
// centred on the screen, built with the same compiler flags and Qt.
//
//     barewindow            the window and nothing else
//     barewindow --text     also a menu bar with the main window's four menus
//                           and a status bar label: the least any window
//                           showing text loads (fonts, their configuration,
//                           the menu bar's icons and image plugins)
//     barewindow --ticking  a status bar whose label shows a new step
//                           number every 50 ms: the least a running board
//                           repaints besides the board itself
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    auto *client = new QWidget(&window);
    client->setFixedSize(619, 679);
    window.setCentralWidget(client);
    if (QApplication::arguments().contains(QStringLiteral("--text"))) {
        for (const char *title : {"File", "Edit", "Game", "Help"})
            window.menuBar()->addMenu(QString::fromLatin1(title))->addAction(QStringLiteral("Quit"));
        window.statusBar()->addWidget(new QLabel(QStringLiteral("Step: 0")));
    }
    if (QApplication::arguments().contains(QStringLiteral("--ticking"))) {
        auto *label = new QLabel(QStringLiteral("Step: 0"));
        window.statusBar()->addWidget(label);
        auto *timer = new QTimer(&window);
        timer->setTimerType(Qt::PreciseTimer);
        int step = 0;
        QObject::connect(timer, &QTimer::timeout, label,
                         [label, &step] { label->setText(QStringLiteral("Step: %1").arg(++step)); });
        timer->start(50);
    }
    window.adjustSize();
    window.move(window.screen()->availableGeometry().center() - window.rect().center());
    window.show();
    return QApplication::exec();
}
