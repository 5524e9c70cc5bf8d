#include "ui/messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMainWindow>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QtTest>

namespace {

// What a message box showed, read while it was open.
struct Shown {
    bool found = false;
    Qt::WindowType type = Qt::Widget;
    Qt::WindowFlags flags;
    const QWindow *transientParent = nullptr;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString caption;
    QString text;
    QStringList buttons;
    QPoint centre;
};

// Shows the message and answers its box with `key` once it is open.
Shown ShowAndAnswer(QMessageBox::Icon icon, const QString &caption, const QString &text,
                    Qt::Key key)
{
    Shown shown;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            // Whatever is open, closed so that the test goes on.
            for (QWidget *window : QApplication::topLevelWidgets())
                if (auto *other = qobject_cast<QDialog *>(window); other && other->isVisible())
                    other->done(0);
            return;
        }
        shown.found = true;
        shown.type = box->windowType();
        shown.flags = box->windowFlags();
        shown.transientParent = box->windowHandle()->transientParent();
        shown.icon = box->icon();
        shown.caption = box->windowTitle();
        shown.text = box->text();
        for (QAbstractButton *button : box->buttons())
            shown.buttons << button->text();
        shown.centre = box->frameGeometry().center();
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, key);
        if (box->isVisible()) {
            shown.buttons << "(still open)";
            box->done(0);
        }
    });
    ShowMessage(icon, caption, text);
    return shown;
}

} // namespace

class TestMessageBox : public QObject {
    Q_OBJECT

private slots:
    void boxIsDialogOfOwner_data();
    void boxIsDialogOfOwner();
    void hookTakesMessage();
};

void TestMessageBox::boxIsDialogOfOwner_data()
{
    QTest::addColumn<bool>("active");
    QTest::addColumn<int>("key");
    QTest::newRow("active main window, Return") << true << int(Qt::Key_Return);
    QTest::newRow("active main window, Esc") << true << int(Qt::Key_Escape);
    QTest::newRow("main window not active") << false << int(Qt::Key_Space);
}

// The box is a dialog with a title and a close box, no minimise or maximise
// box, transient for the main window, and opens in the middle of the screen
// rather than over its owner in a corner. Return, Esc and Space each close it.
void TestMessageBox::boxIsDialogOfOwner()
{
    QFETCH(bool, active);
    QFETCH(int, key);
    QMainWindow owner;
    owner.setGeometry(QRect(owner.screen()->availableGeometry().topLeft() + QPoint(10, 10),
                            QSize(160, 120)));
    owner.show();
    owner.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&owner));
    if (!active) {
        // Another window takes the focus and goes, leaving none active.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        other.hide();
        QTRY_COMPARE(QApplication::activeWindow(), nullptr);
    }

    const Shown shown = ShowAndAnswer(QMessageBox::Warning, "Caption", "Some text.", Qt::Key(key));
    QVERIFY(shown.found);
    QCOMPARE(shown.type, Qt::Dialog);
    QVERIFY(shown.flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(shown.flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!shown.flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!shown.flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(shown.transientParent);
    QCOMPARE(shown.transientParent, owner.windowHandle());
    QCOMPARE(shown.icon, QMessageBox::Warning);
    QCOMPARE(shown.caption, QString("Caption"));
    QCOMPARE(shown.text, QString("Some text."));
    QCOMPARE(shown.buttons, QStringList({"OK"}));
    // Qt allows for a frame it cannot see, so the middle is close, not exact.
    const QPoint middle = owner.screen()->availableGeometry().center();
    QVERIFY2((shown.centre - middle).manhattanLength() < 60,
             qPrintable(QStringLiteral("box centred at %1,%2, screen's middle %3,%4")
                            .arg(shown.centre.x()).arg(shown.centre.y())
                            .arg(middle.x()).arg(middle.y())));
}

// With the hook set, no box opens: the hook gets the message.
void TestMessageBox::hookTakesMessage()
{
    std::vector<Message> taken;
    messageHook = [&](const Message &message) { taken.push_back(message); };
    ShowError("Cannot read the file");
    messageHook = nullptr;
    QCOMPARE(taken.size(), size_t(1));
    QCOMPARE(taken[0].icon, QMessageBox::Critical);
    QCOMPARE(taken[0].caption, QString("Tessaly"));
    QCOMPARE(taken[0].text, QString("Cannot read the file."));
    QCOMPARE(QApplication::topLevelWidgets().size(), 0);
}

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
