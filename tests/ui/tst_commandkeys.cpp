// The command keys run their commands whatever control of the main window has
// the focus and however it got there; the lists keep the keys that move
// through them.
#include "support/boardtext.h"
#include "support/program.h"

#include "ui/mainwindow.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QMessageBox>
#include <QSlider>
#include <QTimer>
#include <QWindow>
#include <QtTest>

class TestCommandKeys : public QObject {
    Q_OBJECT
private slots:
    void commandKeysRunCommands_data();
    void commandKeysRunCommands();
    void listsKeepTheirKeys_data();
    void listsKeepTheirKeys();
};

namespace {

QWidget *Control(const QString &name)
{
    if (name == "board")
        return Window()->board;
    return Window()->findChild<QWidget *>(name);
}

// Whether the last modal box or dialog closed by CloseNextModalWith closed
// by its key.
bool closedByKey = false;

// Closes the modal box or dialog shown next with `key` once it is active; one
// the key leaves open is given up, so a fault cannot hang the test.
void CloseNextModalWith(Qt::Key key)
{
    closedByKey = false;
    QTimer::singleShot(0, [key] {
        if (!QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }))
            return;
        QWidget *modal = QApplication::activeModalWidget();
        if (!QTest::qWaitFor([modal] { return QApplication::activeWindow() == modal; }))
            modal->activateWindow();
        QTest::keyClick(modal->focusWidget() ? modal->focusWidget() : modal, key);
        closedByKey = !modal->isVisible();
        if (auto *dialog = qobject_cast<QDialog *>(modal); dialog && dialog->isVisible())
            dialog->reject();
    });
}

// Gives `control` the focus the way `path` names, leaving everything else as
// a user doing that would.
bool GiveFocus(QWidget *control, const QString &path)
{
    if (path == "Tab") {
        for (int press = 0; press < 12 && QApplication::focusWidget() != control; ++press)
            QTest::keyClick(Window()->windowHandle(), Qt::Key_Tab);
    } else if (path == "mouse") {
        // A press on the control and the release off it: a button takes the
        // focus without being clicked, a list opens and Esc closes it.
        QTest::mousePress(control, Qt::LeftButton, {}, QPoint(4, 4));
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(-20, -20),
                            control->mapToGlobal(QPointF(-20, -20)), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        if (QWidget *popup = QApplication::activePopupWidget()) {
            QTest::keyClick(popup->windowHandle(), Qt::Key_Escape);
            // The offscreen platform leaves a list closed by Esc the active
            // window; X gives the keyboard back to the main window.
            QApplication::setActiveWindow(Window());
        } else {
            QApplication::sendEvent(control, &release);
        }
    } else {
        control->setFocus();
        if (path == "notice closed with Enter") {
            messageHook = nullptr;
            CloseNextModalWith(Qt::Key_Return);
            ShowMessage(QMessageBox::Information, "Information", "Nothing more will change.");
            if (!closedByKey)
                return false;
        } else if (path == "dialog closed with Esc") {
            CloseNextModalWith(Qt::Key_Escape);
            Trigger("boardSizeAction");
            if (!closedByKey)
                return false;
        }
        // Whatever the window system does with the keyboard next, the window
        // the box belonged to is active again.
        if (!QTest::qWaitFor([] { return QApplication::activeWindow() == Window(); }, 2000))
            return false;
    }
    return QApplication::focusWidget() == control;
}

const QStringList Controls = {"ruleList", "neighbourhoodList", "speedSlider", "startButton", "stepButton", "board"};
const QStringList Paths = {"Tab", "mouse", "notice closed with Enter", "dialog closed with Esc"};

} // namespace

void TestCommandKeys::commandKeysRunCommands_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("key");
    const QList<std::pair<const char *, Qt::Key>> keys = {{"R", Qt::Key_R},         {"P", Qt::Key_P},
                                                          {"Space", Qt::Key_Space}, {"Enter", Qt::Key_Return},
                                                          {"Backspace", Qt::Key_Backspace},
                                                          {"Esc", Qt::Key_Escape},
                                                          {"+", Qt::Key_Plus},
                                                          {"=", Qt::Key_Equal},
                                                          {"-", Qt::Key_Minus}};
    for (const QString &control : Controls)
        for (const QString &path : Paths) {
            // The board takes no focus of its own (a click on it leaves the
            // focus where it was); it has it only when given.
            if (control == "board" && (path == "Tab" || path == "mouse"))
                continue;
            for (const auto &[name, key] : keys)
                QTest::addRow("%s, %s, %s", qPrintable(control), qPrintable(path), name)
                    << control << path << int(key);
        }
}

void TestCommandKeys::commandKeysRunCommands()
{
    QFETCH(QString, control);
    QFETCH(QString, path);
    QFETCH(int, key);
    Program program;
    QVERIFY(Program::ShowActive());
    QWidget *focused = Control(control);
    QVERIFY(focused);
    QVERIFY(GiveFocus(focused, path));
    // A glider as the start pattern and a row drawn since: Backspace brings
    // the glider alone back.
    const Grid glider = GridFromText(".x./..x/xxx", 10, 10);
    for (const auto &[x, y] : {std::pair(11, 10), {12, 11}, {10, 12}, {11, 12}, {12, 12}})
        ToggleCell(State(), x, y);
    RememberStartPattern(State());
    for (int x = 0; x < 60; ++x)
        ToggleCell(State(), x, 59);
    const int rule = Window()->ruleList->currentIndex();
    const int neighbourhood = Window()->neighbourhoodList->currentIndex();
    int speed = Window()->speedSlider->value();

    // As the window system delivers a key: to the window, whose focus widget
    // gets it unless a shortcut takes it first.
    QTest::keyClick(Window()->windowHandle(), Qt::Key(key));

    switch (key) {
    case Qt::Key_R:
        QVERIFY(LiveCells(State().current) > 300);
        break;
    case Qt::Key_P:
        QVERIFY(PopulationView() && PopulationView()->isVisible());
        break;
    case Qt::Key_Space:
        QVERIFY(Run().timer().isActive());
        QCOMPARE(int(Run().stepPending()), 0);
        break;
    case Qt::Key_Return:
        QCOMPARE(int(Run().stepPending()), 1);
        break;
    case Qt::Key_Backspace:
        QCOMPARE(State().current, glider);
        break;
    case Qt::Key_Escape:
        QVERIFY(!Window()->isVisible());
        return;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        --speed; // Faster: the slider one position left
        break;
    case Qt::Key_Minus:
        ++speed;
        break;
    }
    QVERIFY(Window()->isVisible());
    QVERIFY(!QApplication::activePopupWidget());
    // The control kept the key to nothing of its own.
    QCOMPARE(Window()->ruleList->currentIndex(), rule);
    QCOMPARE(Window()->neighbourhoodList->currentIndex(), neighbourhood);
    QCOMPARE(Window()->speedSlider->value(), speed);
}

// F4, which opens a list elsewhere, chooses the Select cursor mode here,
// also from a list: the rule list holds the focus from start-up.
enum ListOutcome { Opens = -1, CustomRuleDialogOpens = -2, SelectMode = -3 };

void TestCommandKeys::listsKeepTheirKeys_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("outcome"); // the entry chosen, or a ListOutcome
    // From the fourth rule (the second neighbourhood for Up and Page Up,
    // the first for the others): a closed list moves one entry a page; the
    // rule list's last entry asks for counts of one's own.
    struct Row {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int rule, neighbourhood;
    };
    const Row rows[] = {
        {"Down", Qt::Key_Down, Qt::NoModifier, 4, 1},
        {"Up", Qt::Key_Up, Qt::NoModifier, 2, 0},
        {"Home", Qt::Key_Home, Qt::NoModifier, 0, 0},
        {"End", Qt::Key_End, Qt::NoModifier, CustomRuleDialogOpens, 1},
        {"Page Down", Qt::Key_PageDown, Qt::NoModifier, 4, 1},
        {"Page Up", Qt::Key_PageUp, Qt::NoModifier, 2, 0},
        {"Alt+Down", Qt::Key_Down, Qt::AltModifier, Opens, Opens},
        {"F4", Qt::Key_F4, Qt::NoModifier, SelectMode, SelectMode},
    };
    for (const char *control : {"ruleList", "neighbourhoodList"})
        for (const QString &path : Paths)
            for (const Row &row : rows)
                QTest::addRow("%s, %s, %s", control, qPrintable(path), row.name)
                    << QString(control) << path << int(row.key) << int(row.modifiers)
                    << (QString(control) == "ruleList" ? row.rule : row.neighbourhood);
}

void TestCommandKeys::listsKeepTheirKeys()
{
    QFETCH(QString, control);
    QFETCH(QString, path);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, outcome);
    Program program;
    QVERIFY(Program::ShowActive());
    auto *list = qobject_cast<QComboBox *>(Control(control));
    QVERIFY(list);
    QVERIFY(GiveFocus(list, path));
    const int start = control == "ruleList" ? 3 : key == Qt::Key_Up || key == Qt::Key_PageUp ? 1 : 0;
    list->setCurrentIndex(start);
    if (control == "ruleList")
        Window()->chooseRule(start);
    else
        Window()->chooseNeighbourhood(start);
    bool dialogShown = false;
    if (outcome == CustomRuleDialogOpens) {
        // It has no cancel key: closed as its close box would.
        QTimer::singleShot(0, [&] {
            dialogShown = RuleDialog()->isVisible();
            RuleDialog()->close();
        });
    }

    QTest::keyClick(Window()->windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    if (outcome == Opens) {
        QVERIFY(QApplication::activePopupWidget());
        list->hidePopup();
        QCOMPARE(list->currentIndex(), start);
    } else if (outcome == CustomRuleDialogOpens) {
        QVERIFY(dialogShown);
        QCOMPARE(list->currentIndex(), start); // given up: the rule in force
    } else if (outcome == SelectMode) {
        QVERIFY(!QApplication::activePopupWidget());
        QCOMPARE(list->currentIndex(), start);
        QCOMPARE(Window()->boardView->cursorMode(), CursorMode::Select);
    } else {
        QVERIFY(!QApplication::activePopupWidget());
        QCOMPARE(list->currentIndex(), outcome);
    }
    QVERIFY(Window()->isVisible());
    QVERIFY(!Run().timer().isActive());
    QCOMPARE(int(Run().stepPending()), 0);
    QCOMPARE(LiveCells(State().current), 0);
}

QTEST_MAIN(TestCommandKeys)
#include "tst_commandkeys.moc"
