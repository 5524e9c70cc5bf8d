// Game → "Set rule...": the rule typed as text, applied as one undo step,
// with OK greyed and the reason shown while the text is no rule.
#include "support/program.h"

#include "model/simulation.h"
#include "ui/mainwindow.h"
#include "ui/session.h"
#include "ui/setruledialog.h"

#include <QLayout>
#include <QPushButton>
#include <QtTest>

class TestSetRule : public QObject {
    Q_OBJECT

private slots:
    void typedRules_data();
    void typedRules();
};

void TestSetRule::typedRules_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // under the field; empty for a rule
    QTest::addColumn<QString>("tooltip"); // the rule list's afterwards

    QTest::newRow("B/S") << "B36/S23" << "" << "B36/S23, eight neighbours";
    QTest::newRow("bare digits, four cells") << "23/3v" << "" << "B3/S23, four neighbours";
    QTest::newRow("with a board, which stays") << "B2/S:T100,100" << "" << "B2/S, eight neighbours";
    QTest::newRow("more states") << "B2/S/3" << "The rule \"B2/S/3\" is not a two-state life-like rule."
                                 << "B3/S23, eight neighbours";
    QTest::newRow("a letter 1 does not have")
        << "B1a/S" << "The rule \"B1a/S\" names the arrangement 'a' of 1 live neighbour, which has only c, e."
        << "B3/S23, eight neighbours";
    QTest::newRow("nothing") << "" << "The rule \"\" is not a two-state life-like rule." << "B3/S23, eight neighbours";
}

// The dialog opens with the rule in force selected; typing replaces it, and
// Enter applies a rule (one undo step) or does nothing while OK is greyed.
void TestSetRule::typedRules()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, tooltip);
    Program program;
    QVERIFY(Program::ShowActive());
    const int edits = Model().undoStack()->count();
    // What the dialog shows, read while it is open and checked once it has
    // closed, so that a fault cannot leave it open.
    bool seen = false;
    QString shownText, selected, shownMessage;
    bool okEnabled = false, whole = false;
    QTimer::singleShot(0, [&] {
        SetRuleDialog *dialog = CurrentSession().setRuleDialog.get();
        if (!dialog || !dialog->isVisible())
            return;
        seen = true;
        shownText = dialog->ruleEdit->text();
        selected = dialog->ruleEdit->selectedText();
        QTest::keyClick(dialog->ruleEdit, Qt::Key_Delete);
        QTest::keyClicks(dialog->ruleEdit, typed);
        shownMessage = dialog->messageLabel->text();
        okEnabled = dialog->buttons->button(QDialogButtonBox::Ok)->isEnabled();
        // The message shows whole: the dialog grows to hold it.
        dialog->layout()->activate();
        whole = dialog->messageLabel->height() >= dialog->messageLabel->heightForWidth(dialog->messageLabel->width());
        QTest::keyClick(dialog->ruleEdit, Qt::Key_Return);
        if (dialog->isVisible())
            dialog->reject();
    });
    QTest::keyClick(Window(), Qt::Key_R, Qt::ShiftModifier | Qt::ControlModifier);
    QVERIFY(seen);
    QCOMPARE(shownText, QString("B3/S23"));
    QCOMPARE(selected, QString("B3/S23"));
    QCOMPARE(shownMessage, message);
    QCOMPARE(okEnabled, message.isEmpty());
    QVERIFY(whole);
    QCOMPARE(Window()->ruleList->toolTip(), tooltip);
    QCOMPARE(Model().topology(), (Topology{60, 60, false}));
    QCOMPARE(Model().undoStack()->count(), edits + (message.isEmpty() ? 1 : 0));
    if (message.isEmpty()) {
        Trigger("undoAction");
        QCOMPARE(Window()->ruleList->toolTip(), QString("B3/S23, eight neighbours"));
    }
}

QTEST_MAIN(TestSetRule)
#include "tst_setrule.moc"
