#include "engine/boardstate.h"
#include "support/boardtext.h"
#include "support/dialogs.h"
#include "ui/customselect.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

#include <functional>

namespace {

// The check box of `group` captioned with `count`, found by what it shows.
QCheckBox *BoxFor(QGroupBox *group, int count)
{
    QCheckBox *found = nullptr;
    for (QCheckBox *box : group->findChildren<QCheckBox *>())
        if (box->text() == QString::number(count)) {
            if (found)
                return nullptr; // two boxes with one caption
            found = box;
        }
    return found;
}

// The boxes of `group` by caption 0..8: "1" checked, "0" not, "?" missing.
QString BoxesText(QGroupBox *group)
{
    QString text;
    for (int n = 0; n < 9; ++n) {
        const QCheckBox *box = BoxFor(group, n);
        text += !box ? '?' : box->isChecked() ? '1' : '0';
    }
    return text;
}

void SetBoxes(QGroupBox *group, const QString &text)
{
    for (int n = 0; n < 9; ++n)
        if (QCheckBox *box = BoxFor(group, n))
            box->setChecked(text[n] == '1');
}

QString CaptionOf(const QWidget *control)
{
    if (auto *group = qobject_cast<const QGroupBox *>(control))
        return group->title();
    if (auto *button = qobject_cast<const QAbstractButton *>(control))
        return button->text();
    if (auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    return {};
}

QString FocusName(const QDialog &dialog)
{
    return dialog.focusWidget() ? dialog.focusWidget()->objectName() : QString();
}

} // namespace

class TestCustomSelect : public QObject {
    Q_OBJECT

    BoardState state{};

private slots:
    // Every test starts from a fresh board state.
    void init() { state = BoardState{}; }
    void window();
    void font();
    void ownedByActiveWindow();
    void labelShowsWholeText();
    void controls_data();
    void controls();
    void done_data();
    void done();
    void closeBoxAndReopening();
    void keys_data();
    void keys();
    void eachOpeningCentredAndFocusedOnBirthZero();
    void tabOrder();
};

void TestCustomSelect::window()
{
    TCustom_Select dialog(state);
    QCOMPARE(Custom_Select, &dialog);
    QCOMPARE(dialog.parentWidget(), nullptr);
    QCOMPARE(dialog.windowTitle(), QString("Select"));
    // A dialog with a title and a close box only, not resizable.
    QCOMPARE(dialog.windowType(), Qt::Dialog);
    const Qt::WindowFlags flags = dialog.windowFlags();
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
    // 234 x 192, or larger where the label's text needs it.
    QVERIFY(dialog.width() >= 234);
    QVERIFY(dialog.height() >= 192);
    QCOMPARE(dialog.minimumSize(), dialog.size());
    QCOMPARE(dialog.maximumSize(), dialog.size());
    QVERIFY(dialog.Label1->wordWrap());

    // A new dialog has every box unchecked.
    QCOMPARE(BoxesText(dialog.GroupBox1), QString("000000000"));
    QCOMPARE(BoxesText(dialog.GroupBox2), QString("000000000"));
}

// "MS Sans Serif" 11 pixels high where it is installed, else the sans-serif
// face the platform falls back to, at the same height; every control has it.
void TestCustomSelect::font()
{
    TCustom_Select dialog(state);
    QFont sansSerif(QStringLiteral("sans-serif"));
    sansSerif.setStyleHint(QFont::SansSerif);
    const QString family = QFontDatabase::hasFamily("MS Sans Serif")
        ? QString("MS Sans Serif")
        : QFontInfo(sansSerif).family();
    for (const QWidget *control : {static_cast<const QWidget *>(&dialog),
                                   static_cast<const QWidget *>(dialog.Label1),
                                   static_cast<const QWidget *>(dialog.CheckBox9),
                                   static_cast<const QWidget *>(dialog.GroupBox2),
                                   static_cast<const QWidget *>(dialog.Button1)}) {
        const QFontInfo used(control->font());
        QCOMPARE(used.family(), family);
        QCOMPARE(used.pixelSize(), 11);
        QCOMPARE(control->font().pixelSize(), 11);
        QVERIFY(!used.bold());
        QVERIFY(!used.italic());
        QVERIFY(!used.fixedPitch());
    }
}

// Shown from a window, the dialog is that window's dialog for the window
// manager.
void TestCustomSelect::ownedByActiveWindow()
{
    QMainWindow owner;
    owner.show();
    owner.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&owner));
    TCustom_Select dialog(state);
    const QWindow *transientParent = nullptr;
    ExecWith(dialog, [&] {
        transientParent = dialog.windowHandle()->transientParent();
        dialog.close();
    });
    QVERIFY(transientParent);
    QCOMPARE(transientParent, owner.windowHandle());
}

// The label's text, wrapped at the label's width in the font it is drawn
// with, fits the label, and the label lies inside the dialog, above Done. The
// label keeps its place and width.
void TestCustomSelect::labelShowsWholeText()
{
    TCustom_Select dialog(state);
    const QLabel *label = dialog.findChild<QLabel *>("Label1");
    QVERIFY(label);
    QCOMPARE(label->parentWidget(), &dialog);
    QCOMPARE(label->text(), QString("Select with how many neighbours a dead cell will be reborn "
                                    "and how many neighbours living cell need to survive..."));
    QCOMPARE(label->pos(), QPoint(120, 16));
    QCOMPARE(label->width(), 121);
    QVERIFY(label->height() >= 73);

    const QRect room = label->contentsRect();
    const QRect text = QFontMetrics(label->font())
                           .boundingRect(room, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                                         label->text());
    QVERIFY2(room.contains(text), qPrintable(QStringLiteral("text %1 x %2, room %3 x %4")
                                                 .arg(text.width()).arg(text.height())
                                                 .arg(room.width()).arg(room.height())));
    QVERIFY2(dialog.rect().contains(label->geometry()),
             qPrintable(QStringLiteral("label right %1, bottom %2; dialog %3 x %4")
                            .arg(label->geometry().right()).arg(label->geometry().bottom())
                            .arg(dialog.width()).arg(dialog.height())));
    QVERIFY(label->geometry().bottom() < dialog.Button1->geometry().top());
    QVERIFY(dialog.rect().contains(dialog.Button1->geometry()));
}

void TestCustomSelect::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("geometry");
    const QRect box(8, 16, 33, 17);
    QTest::newRow("Birth group") << "GroupBox1" << "" << "Birth" << QRect(64, 8, 49, 177);
    QTest::newRow("Survive group") << "GroupBox2" << "" << "Survive" << QRect(8, 8, 49, 177);
    QTest::newRow("Birth 0") << "CheckBox1" << "GroupBox1" << "0" << box;
    QTest::newRow("Birth 8") << "CheckBox9" << "GroupBox1" << "8" << box.translated(0, 128);
    QTest::newRow("Survive 0") << "CheckBox10" << "GroupBox2" << "0" << box;
    QTest::newRow("Survive 5") << "CheckBox15" << "GroupBox2" << "5" << box.translated(0, 80);
    QTest::newRow("Survive 8") << "CheckBox18" << "GroupBox2" << "8" << box.translated(0, 128);
    QTest::newRow("Done") << "Button1" << "" << "Done" << QRect(120, 164, 105, 21);
}

void TestCustomSelect::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QString, caption);
    QFETCH(QRect, geometry);
    TCustom_Select dialog(state);
    const QWidget *control = dialog.findChild<QWidget *>(name);
    QVERIFY(control);
    const QWidget *expectedParent = parent.isEmpty() ? &dialog : dialog.findChild<QWidget *>(parent);
    QCOMPARE(control->parentWidget(), expectedParent);
    QCOMPARE(CaptionOf(control), caption);
    QCOMPARE(control->geometry(), geometry);
}

void TestCustomSelect::done_data()
{
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QString>("survive");
    QTest::newRow("nothing checked clears both") << "000000000" << "000000000";
    QTest::newRow("Birth 3, Survive 2 3: default rule") << "000100000" << "001100000";
    QTest::newRow("Birth 0 only") << "100000000" << "000000000";
    QTest::newRow("tables not swapped") << "010101010" << "101010101";
    QTest::newRow("everything checked") << "111111111" << "111111111";
}

void TestCustomSelect::done()
{
    QFETCH(QString, birth);
    QFETCH(QString, survive);
    // Every entry starts opposite to the box that decides it.
    const auto opposite = [](QString text) {
        for (QChar &c : text)
            c = c == '1' ? '0' : '1';
        return text;
    };
    state.birth = TableFrom(opposite(birth));
    state.survive = TableFrom(opposite(survive));
    state.neighbourhood = FourCell;
    state.started = 1;
    state.statistics.steps = 7;
    state.current.fill(0);
    state.current[CellIndex(2, 5)] = 1;

    TCustom_Select dialog(state);
    const int result = ExecWith(dialog, [&] {
        SetBoxes(dialog.GroupBox1, birth);
        SetBoxes(dialog.GroupBox2, survive);
        QTest::mouseClick(dialog.Button1, Qt::LeftButton);
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(TableText(state.birth), birth);
    QCOMPARE(TableText(state.survive), survive);
    // Only the rule tables change.
    QCOMPARE(state.neighbourhood, FourCell);
    QCOMPARE(state.started, 1);
    QCOMPARE(state.statistics.steps, 7);
    QCOMPARE(state.current[CellIndex(2, 5)], 1);
}

void TestCustomSelect::closeBoxAndReopening()
{
    TCustom_Select dialog(state);
    // First opening: Birth 1 and Survive 5, confirmed.
    QCOMPARE(ExecWith(dialog,
                      [&] {
                          SetBoxes(dialog.GroupBox1, "010000000");
                          SetBoxes(dialog.GroupBox2, "000001000");
                          dialog.Button1->click();
                      }),
             int(QDialog::Accepted));

    // A preset picked in between does not reload the boxes; the close box
    // changes no rule but the boxes keep what they showed.
    state.birth = TableFrom("000100000");
    state.survive = TableFrom("001100000");
    QString birthShown, surviveShown;
    QCOMPARE(ExecWith(dialog,
                      [&] {
                          birthShown = BoxesText(dialog.GroupBox1);
                          surviveShown = BoxesText(dialog.GroupBox2);
                          SetBoxes(dialog.GroupBox1, "011000000");
                          SetBoxes(dialog.GroupBox2, "000000000");
                          dialog.close(); // the close box
                      }),
             int(QDialog::Rejected));
    QCOMPARE(birthShown, QString("010000000"));
    QCOMPARE(surviveShown, QString("000001000"));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(TableText(state.birth), QString("000100000"));
    QCOMPARE(TableText(state.survive), QString("001100000"));

    QCOMPARE(ExecWith(dialog,
                      [&] {
                          birthShown = BoxesText(dialog.GroupBox1);
                          surviveShown = BoxesText(dialog.GroupBox2);
                          dialog.close();
                      }),
             int(QDialog::Rejected));
    QCOMPARE(birthShown, QString("011000000"));
    QCOMPARE(surviveShown, QString("000000000"));
}

void TestCustomSelect::keys_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("presses");
    QTest::newRow("Esc, check box") << "CheckBox1" << int(Qt::Key_Escape) << false;
    QTest::newRow("Esc, Done") << "Button1" << int(Qt::Key_Escape) << false;
    QTest::newRow("Return, check box") << "CheckBox1" << int(Qt::Key_Return) << false;
    QTest::newRow("keypad Enter, check box") << "CheckBox12" << int(Qt::Key_Enter) << false;
    QTest::newRow("Return, Done") << "Button1" << int(Qt::Key_Return) << true;
    QTest::newRow("keypad Enter, Done") << "Button1" << int(Qt::Key_Enter) << true;
    QTest::newRow("Space, Done") << "Button1" << int(Qt::Key_Space) << true;
}

void TestCustomSelect::keys()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(bool, presses);
    state.birth.fill(0);
    state.survive.fill(0);
    TCustom_Select dialog(state);
    const Qt::KeyboardModifiers modifiers =
        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    const int result = ExecWith(dialog, [&] {
        SetBoxes(dialog.GroupBox1, "000100000");
        SetBoxes(dialog.GroupBox2, "001100000");
        QWidget *target = dialog.findChild<QWidget *>(focus);
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key), modifiers);
    });
    QCOMPARE(result, presses ? int(QDialog::Accepted) : LeftOpen);
    QCOMPARE(TableText(state.birth), QString(presses ? "000100000" : "000000000"));
    QCOMPARE(TableText(state.survive), QString(presses ? "001100000" : "000000000"));
}

void TestCustomSelect::eachOpeningCentredAndFocusedOnBirthZero()
{
    TCustom_Select dialog(state);
    const QRect screen = dialog.screen()->geometry();
    QList<QRect> frames;
    QStringList focused;
    for (int opening = 0; opening < 2; ++opening)
        ExecWith(dialog, [&] {
            frames << dialog.frameGeometry();
            focused << FocusName(dialog);
            // Leave it elsewhere, with the focus elsewhere.
            dialog.move(screen.topLeft() + QPoint(3, 4));
            dialog.CheckBox14->setFocus();
            dialog.close();
        });
    QCOMPARE(frames.size(), 2);
    for (const QRect &frame : frames)
        QCOMPARE(frame.topLeft(),
                 QPoint(screen.x() + (screen.width() - frame.width()) / 2,
                        screen.y() + (screen.height() - frame.height()) / 2));
    QCOMPARE(focused, QStringList({"CheckBox1", "CheckBox1"}));
}

void TestCustomSelect::tabOrder()
{
    TCustom_Select dialog(state);
    QStringList visited;
    ExecWith(dialog, [&] {
        visited << FocusName(dialog);
        for (int press = 0; press < 19 && dialog.focusWidget(); ++press) {
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
            visited << FocusName(dialog);
        }
    });
    QStringList expected;
    for (int number = 1; number <= 18; ++number)
        expected << QString("CheckBox%1").arg(number);
    expected << "Button1" << "CheckBox1";
    QCOMPARE(visited, expected);
}

QTEST_MAIN(TestCustomSelect)
#include "tst_customselect.moc"
