#include "support/dialogs.h"
#include "support/screens.h"
#include "ui/aboutwindow.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

#include <functional>

class TestAbout : public QObject {
    Q_OBJECT

public:
    static void initMain() { UseScreensOfRatiosOneAndTwo(); }

private slots:
    void window();
    void closing_data();
    void closing();
    void pictureForItsScreen();
};

void TestAbout::window()
{
    AboutWindow about;
    QCOMPARE(about.parentWidget(), nullptr);
    QCOMPARE(about.windowType(), Qt::Dialog);
    QVERIFY(about.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(about.windowTitle(), QString("About"));
    QCOMPARE(about.size(), QSize(500, 375));
    QCOMPARE(about.minimumSize(), about.maximumSize());

    QCOMPARE(about.picture->geometry(), QRect(0, 0, 500, 375));
    QVERIFY(!about.picture->hasScaledContents());
    QCOMPARE(about.closeButton->geometry(), QRect(8, 344, 75, 21));
    QCOMPARE(about.closeButton->text(), QString("Zamknij"));
    // The button lies above the picture and is the only control taking focus.
    QCOMPARE(about.childAt(QPoint(40, 354)), about.closeButton);
    QList<QWidget *> focusable;
    for (QWidget *child : about.findChildren<QWidget *>())
        if (child->focusPolicy() != Qt::NoFocus)
            focusable << child;
    QCOMPARE(focusable, QList<QWidget *>({about.closeButton}));

    // Centred on the screen every time it is shown.
    const QRect screen = about.screen()->geometry();
    const QPoint centred(screen.x() + (screen.width() - 500) / 2,
                         screen.y() + (screen.height() - 375) / 2);
    QList<QPoint> places;
    for (int opening = 0; opening < 2; ++opening)
        ExecWith(about, [&] {
            places << about.frameGeometry().topLeft();
            about.move(screen.topLeft());
            about.closeButton->click();
        });
    QCOMPARE(places, QList<QPoint>({centred, centred}));
    // Shown on a screen of ratio 1: the picture pixel for pixel.
    QCOMPARE(about.screen()->devicePixelRatio(), 1.0);
    QCOMPARE(about.picture->pixmap().size(), QSize(500, 375));
}

void TestAbout::closing_data()
{
    QTest::addColumn<int>("key"); // 0: a mouse click
    QTest::addColumn<bool>("closes");
    QTest::newRow("mouse click") << 0 << true;
    QTest::newRow("Return") << int(Qt::Key_Return) << true;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << true;
    QTest::newRow("Space") << int(Qt::Key_Space) << true;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << false;
}

void TestAbout::closing()
{
    QFETCH(int, key);
    QFETCH(bool, closes);
    AboutWindow about;
    // Two openings: the button has the focus each time the window is shown.
    for (int opening = 0; opening < 2; ++opening) {
        bool buttonFocused = false;
        const int result = ExecWith(about, [&] {
            buttonFocused = about.focusWidget() == about.closeButton;
            if (key == 0)
                QTest::mouseClick(about.closeButton, Qt::LeftButton);
            else
                QTest::keyClick(about.closeButton, Qt::Key(key),
                                key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        });
        QVERIFY(buttonFocused);
        QCOMPARE(result != LeftOpen, closes);
        QVERIFY(!about.isVisible());
    }
}

// The picture has the resolution of the screen the window is shown on, and
// follows the window to another screen.
void TestAbout::pictureForItsScreen()
{
    QScreen *one = ScreenOfRatio(1);
    QScreen *two = ScreenOfRatio(2);
    QVERIFY(one && two);
    AboutWindow about;
    const auto picture = [&] {
        const QPixmap pixmap = about.picture->pixmap();
        return QStringLiteral("%1 x %2 pixels at ratio %3, %4 x %5 on the screen")
            .arg(pixmap.width()).arg(pixmap.height()).arg(pixmap.devicePixelRatio())
            .arg(pixmap.deviceIndependentSize().width())
            .arg(pixmap.deviceIndependentSize().height());
    };
    const QString onOne = "500 x 375 pixels at ratio 1, 500 x 375 on the screen";
    const QString onTwo = "1000 x 750 pixels at ratio 2, 500 x 375 on the screen";

    QStringList seen;
    QPoint place;
    about.move(two->geometry().topLeft());
    ExecWith(about, [&] {
        seen << picture();
        place = about.frameGeometry().topLeft();
        // Taken to the other screen while open.
        about.move(one->geometry().topLeft());
        seen << picture();
        about.closeButton->click();
    });
    QCOMPARE(place, QPoint(950, 112)); // in the middle of that screen
    QCOMPARE(seen, QStringList({onTwo, onOne}));

    about.move(two->geometry().topLeft());
    ExecWith(about, [&] {
        seen << picture();
        about.closeButton->click();
    });
    QCOMPARE(seen.last(), onTwo);
}

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
