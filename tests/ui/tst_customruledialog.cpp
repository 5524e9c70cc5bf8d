#include "engine/boardstate.h"
#include "support/boardtext.h"
#include "support/dialogs.h"
#include "ui/customruledialog.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

#include <functional>
#include <optional>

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

// Asks the dialog for a rule and calls `during` while it is open; a dialog
// still open afterwards is closed, so a fault cannot hang the test.
std::optional<Rule> ChooseWith(CustomRuleDialog &dialog, const Rule &inForce, const std::function<void()> &during)
{
    QTimer::singleShot(0, &dialog, [&] {
        during();
        if (dialog.isVisible())
            dialog.done(LeftOpen);
    });
    return dialog.chooseRule(inForce);
}

QString FocusName(const QDialog &dialog)
{
    return dialog.focusWidget() ? dialog.focusWidget()->objectName() : QString();
}

} // namespace

class TestCustomRuleDialog : public QObject {
    Q_OBJECT

private slots:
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

void TestCustomRuleDialog::window()
{
    CustomRuleDialog dialog;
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
    QVERIFY(dialog.explanation->wordWrap());

    // A new dialog has every box unchecked.
    QCOMPARE(BoxesText(dialog.birthGroup), QString("000000000"));
    QCOMPARE(BoxesText(dialog.surviveGroup), QString("000000000"));
}

// "MS Sans Serif" 11 pixels high where it is installed, else the sans-serif
// face the platform falls back to, at the same height; every control has it.
void TestCustomRuleDialog::font()
{
    CustomRuleDialog dialog;
    QFont sansSerif(QStringLiteral("sans-serif"));
    sansSerif.setStyleHint(QFont::SansSerif);
    const QString family = QFontDatabase::hasFamily("MS Sans Serif")
        ? QString("MS Sans Serif")
        : QFontInfo(sansSerif).family();
    for (const QWidget *control : {static_cast<const QWidget *>(&dialog),
                                   static_cast<const QWidget *>(dialog.explanation),
                                   static_cast<const QWidget *>(dialog.birthBoxes[8]),
                                   static_cast<const QWidget *>(dialog.surviveGroup),
                                   static_cast<const QWidget *>(dialog.doneButton)}) {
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
void TestCustomRuleDialog::ownedByActiveWindow()
{
    QMainWindow owner;
    owner.show();
    owner.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&owner));
    CustomRuleDialog dialog;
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
void TestCustomRuleDialog::labelShowsWholeText()
{
    CustomRuleDialog dialog;
    const QLabel *label = dialog.findChild<QLabel *>("explanation");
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
    QVERIFY(label->geometry().bottom() < dialog.doneButton->geometry().top());
    QVERIFY(dialog.rect().contains(dialog.doneButton->geometry()));
}

void TestCustomRuleDialog::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("geometry");
    const QRect box(8, 16, 33, 17);
    QTest::newRow("Birth group") << "birthGroup" << "" << "Birth" << QRect(64, 8, 49, 177);
    QTest::newRow("Survive group") << "surviveGroup" << "" << "Survive" << QRect(8, 8, 49, 177);
    QTest::newRow("Birth 0") << "birth0" << "birthGroup" << "0" << box;
    QTest::newRow("Birth 8") << "birth8" << "birthGroup" << "8" << box.translated(0, 128);
    QTest::newRow("Survive 0") << "survive0" << "surviveGroup" << "0" << box;
    QTest::newRow("Survive 5") << "survive5" << "surviveGroup" << "5" << box.translated(0, 80);
    QTest::newRow("Survive 8") << "survive8" << "surviveGroup" << "8" << box.translated(0, 128);
    QTest::newRow("Done") << "doneButton" << "" << "Done" << QRect(120, 164, 105, 21);
}

void TestCustomRuleDialog::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QString, caption);
    QFETCH(QRect, geometry);
    CustomRuleDialog dialog;
    const QWidget *control = dialog.findChild<QWidget *>(name);
    QVERIFY(control);
    const QWidget *expectedParent = parent.isEmpty() ? &dialog : dialog.findChild<QWidget *>(parent);
    QCOMPARE(control->parentWidget(), expectedParent);
    QCOMPARE(CaptionOf(control), caption);
    QCOMPARE(control->geometry(), geometry);
}

void TestCustomRuleDialog::done_data()
{
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QString>("survive");
    QTest::newRow("nothing checked clears both") << "000000000" << "000000000";
    QTest::newRow("Birth 3, Survive 2 3: default rule") << "000100000" << "001100000";
    QTest::newRow("Birth 0 only") << "100000000" << "000000000";
    QTest::newRow("tables not swapped") << "010101010" << "101010101";
    QTest::newRow("everything checked") << "111111111" << "111111111";
}

void TestCustomRuleDialog::done()
{
    QFETCH(QString, birth);
    QFETCH(QString, survive);
    // Every entry starts opposite to the box that decides it.
    const auto opposite = [](QString text) {
        for (QChar &c : text)
            c = c == '1' ? '0' : '1';
        return text;
    };
    const Rule inForce{TableFrom(opposite(birth)), TableFrom(opposite(survive)), FourCell};

    CustomRuleDialog dialog;
    const std::optional<Rule> chosen = ChooseWith(dialog, inForce, [&] {
        SetBoxes(dialog.birthGroup, birth);
        SetBoxes(dialog.surviveGroup, survive);
        QTest::mouseClick(dialog.doneButton, Qt::LeftButton);
    });
    QVERIFY(chosen);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(TableText(chosen->birth), birth);
    QCOMPARE(TableText(chosen->survive), survive);
    // Only the counts change.
    QCOMPARE(chosen->neighbourhood, FourCell);
}

void TestCustomRuleDialog::closeBoxAndReopening()
{
    CustomRuleDialog dialog;
    // First opening: Birth 1 and Survive 5, confirmed.
    QVERIFY(ChooseWith(dialog, {}, [&] {
        SetBoxes(dialog.birthGroup, "010000000");
        SetBoxes(dialog.surviveGroup, "000001000");
        dialog.doneButton->click();
    }));

    // A preset in force does not reload the boxes; the close box gives no
    // rule but the boxes keep what they showed.
    const Rule gameOfLife{TableFrom("000100000"), TableFrom("001100000"), EightCell};
    QString birthShown, surviveShown;
    QVERIFY(!ChooseWith(dialog, gameOfLife,
                      [&] {
                          birthShown = BoxesText(dialog.birthGroup);
                          surviveShown = BoxesText(dialog.surviveGroup);
                          SetBoxes(dialog.birthGroup, "011000000");
                          SetBoxes(dialog.surviveGroup, "000000000");
                          dialog.close(); // the close box
                      }));
    QCOMPARE(birthShown, QString("010000000"));
    QCOMPARE(surviveShown, QString("000001000"));
    QVERIFY(!dialog.isVisible());

    QVERIFY(!ChooseWith(dialog, gameOfLife,
                      [&] {
                          birthShown = BoxesText(dialog.birthGroup);
                          surviveShown = BoxesText(dialog.surviveGroup);
                          dialog.close();
                      }));
    QCOMPARE(birthShown, QString("011000000"));
    QCOMPARE(surviveShown, QString("000000000"));
}

void TestCustomRuleDialog::keys_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("presses");
    QTest::newRow("Esc, check box") << "birth0" << int(Qt::Key_Escape) << false;
    QTest::newRow("Esc, Done") << "doneButton" << int(Qt::Key_Escape) << false;
    QTest::newRow("Return, check box") << "birth0" << int(Qt::Key_Return) << false;
    QTest::newRow("keypad Enter, check box") << "survive2" << int(Qt::Key_Enter) << false;
    QTest::newRow("Return, Done") << "doneButton" << int(Qt::Key_Return) << true;
    QTest::newRow("keypad Enter, Done") << "doneButton" << int(Qt::Key_Enter) << true;
    QTest::newRow("Space, Done") << "doneButton" << int(Qt::Key_Space) << true;
}

void TestCustomRuleDialog::keys()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(bool, presses);
    CustomRuleDialog dialog;
    const Qt::KeyboardModifiers modifiers =
        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    bool leftOpen = false;
    const std::optional<Rule> chosen = ChooseWith(dialog, {}, [&] {
        SetBoxes(dialog.birthGroup, "000100000");
        SetBoxes(dialog.surviveGroup, "001100000");
        QWidget *target = dialog.findChild<QWidget *>(focus);
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key), modifiers);
        leftOpen = dialog.isVisible();
    });
    QCOMPARE(chosen.has_value(), presses);
    QCOMPARE(leftOpen, !presses);
    if (chosen) {
        QCOMPARE(TableText(chosen->birth), QString("000100000"));
        QCOMPARE(TableText(chosen->survive), QString("001100000"));
    }
}

void TestCustomRuleDialog::eachOpeningCentredAndFocusedOnBirthZero()
{
    CustomRuleDialog dialog;
    const QRect screen = dialog.screen()->geometry();
    QList<QRect> frames;
    QStringList focused;
    for (int opening = 0; opening < 2; ++opening)
        ExecWith(dialog, [&] {
            frames << dialog.frameGeometry();
            focused << FocusName(dialog);
            // Leave it elsewhere, with the focus elsewhere.
            dialog.move(screen.topLeft() + QPoint(3, 4));
            dialog.surviveBoxes[4]->setFocus();
            dialog.close();
        });
    QCOMPARE(frames.size(), 2);
    for (const QRect &frame : frames)
        QCOMPARE(frame.topLeft(),
                 QPoint(screen.x() + (screen.width() - frame.width()) / 2,
                        screen.y() + (screen.height() - frame.height()) / 2));
    QCOMPARE(focused, QStringList({"birth0", "birth0"}));
}

void TestCustomRuleDialog::tabOrder()
{
    CustomRuleDialog dialog;
    QStringList visited;
    ExecWith(dialog, [&] {
        visited << FocusName(dialog);
        for (int press = 0; press < 19 && dialog.focusWidget(); ++press) {
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
            visited << FocusName(dialog);
        }
    });
    QStringList expected;
    for (const char *group : {"birth", "survive"})
        for (int count = 0; count <= 8; ++count)
            expected << group + QString::number(count);
    expected << "doneButton" << "birth0";
    QCOMPARE(visited, expected);
}

QTEST_MAIN(TestCustomRuleDialog)
#include "tst_customruledialog.moc"
