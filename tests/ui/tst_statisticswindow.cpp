#include "support/boardtext.h"
#include "support/files.h"
#include "support/program.h"

#include "patterns/rule.h"

#include <QClipboard>
#include <QtTest>

class TestStatisticsWindow : public QObject {
    Q_OBJECT

private slots:
    void window();
    void values_data();
    void values();
    void factorFormat_data();
    void factorFormat();
    void ruleInForce_data();
    void ruleInForce();
    void patternNamed_data();
    void patternNamed();
};

void TestStatisticsWindow::ruleInForce_data()
{
    QTest::addColumn<QString>("rule");     // set as the model's
    QTest::addColumn<QString>("shown");    // in the statistics window
    QTest::addColumn<QString>("tooltip");  // of the rule list
    QTest::addColumn<QString>("entry");    // the rule list's, unchanged
    QTest::newRow("a preset") << "B3/S23" << "B3/S23" << "B3/S23, eight neighbours" << "Game of life [23/3]";
    QTest::newRow("custom counts") << "B36/S23" << "B36/S23" << "B36/S23, eight neighbours" << "Custom...";
    QTest::newRow("four neighbours") << "B2/S013V" << "B2/S013V" << "B2/S013, four neighbours" << "Custom...";
    QTest::newRow("no counts") << "B/S" << "B/S" << "B/S, eight neighbours" << "Custom...";
}

// The rule in force shows behind "Custom..." too: in the rule list's
// tooltip and in a row of the statistics window.
void TestStatisticsWindow::ruleInForce()
{
    QFETCH(QString, rule);
    QFETCH(QString, shown);
    QFETCH(QString, tooltip);
    QFETCH(QString, entry);
    Program program;
    Model().setRule(ParseRule(rule.toStdString()));
    QCOMPARE(StatsWindow()->ruleValue->text(), shown);
    QCOMPARE(Window()->ruleList->toolTip(), tooltip);
    QCOMPARE(Window()->ruleList->currentText(), entry);
    QVERIFY(StatsWindow()->ruleValue->geometry().right() < StatsWindow()->width());
    // An undo brings the start-up rule back, and its texts.
    Trigger("undoAction");
    QCOMPARE(StatsWindow()->ruleValue->text(), QString("B3/S23"));
    QCOMPARE(Window()->ruleList->toolTip(), QString("B3/S23, eight neighbours"));
}

void TestStatisticsWindow::window()
{
    Program program;
    QCOMPARE(StatsWindow()->windowTitle(), QString("Info"));
    QVERIFY(StatsWindow()->windowFlags() & Qt::Tool);
    QVERIFY(!StatsWindow()->isVisible());
    QCOMPARE(StatsWindow()->pos(), QPoint(982, 249));
    QCOMPARE(StatsWindow()->size(), QSize(239, 272));
    QStringList captions;
    for (QLabel *label : StatsWindow()->findChildren<QLabel *>())
        if (label->x() == 8)
            captions << label->text();
    QCOMPARE(captions, (QStringList{"Cells total", "Cells alive", "Cells dead", "Total birdths", "Total deaths",
                                    "Population factor", "Steps counter", "Last cycle changes", "Period:",
                                    "Pattern:", "Rule:"}));
    QCOMPARE(StatsWindow()->patternText(), QString("-"));
    QCOMPARE(StatsWindow()->factorValue->pos(), QPoint(136, 96));
    QVERIFY(StatsWindow()->factorValue->font().bold());
}

void TestStatisticsWindow::values_data()
{
    QTest::addColumn<QString>("when");
    QTest::addColumn<QStringList>("expected"); // the values top to bottom, then the step panel
    // Total, alive and dead describe the board shown after every change of
    // it; the run's counters change only with generations and resets.
    QTest::newRow("start-up") << "start-up"
                              << QStringList{"3600", "0", "3600", "0", "0", "0.00000", "0", "0", "-", "Step: 0"};
    QTest::newRow("command line") << "command line"
                                  << QStringList{"3600", "5", "3595", "0", "0", "0.00000", "0", "0", "-", "Step: 0"};
    QTest::newRow("new game") << "new game"
                              << QStringList{"3600", "0", "3600", "0", "0", "0.00000", "0", "0", "-", "Step: 0"};
    QTest::newRow("blinker") << "blinker"
                             << QStringList{"3600", "3", "3597", "2", "2", "1.00000", "1", "4", "-", "Step: 1"};
    QTest::newRow("blinker twice") << "blinker twice"
                                   << QStringList{"3600", "3", "3597", "4", "4", "1.00000", "2", "4", "2", "Step: 2"};
    QTest::newRow("rule after a period") << "rule"
                                         << QStringList{"3600", "3", "3597", "4", "4", "1.00000", "2", "4", "-", "Step: 2"};
    QTest::newRow("reset") << "reset"
                           << QStringList{"3600", "3", "3597", "0", "0", "0.00000", "0", "0", "-", "Step: 0"};
    QTest::newRow("load") << "load"
                          << QStringList{"3600", "5", "3595", "0", "0", "0.00000", "0", "0", "-", "Step: 0"};
    QTest::newRow("random seed") << "random seed"
                                 << QStringList{"3600", "338", "3262", "0", "0", "0.00000", "0", "0", "-", "Step: 0"};
    QTest::newRow("clicks after a step") << "clicks"
                                 << QStringList{"3600", "5", "3595", "2", "2", "1.00000", "1", "4", "-", "Step: 1"};
}

void TestStatisticsWindow::values()
{
    QFETCH(QString, when);
    QFETCH(QStringList, expected);
    QLocale::setDefault(QLocale::c());
    QTemporaryDir dir;
    const QString glider = dir.filePath("glider.life");
    QVERIFY(PutFile(glider, " x\n  x\nxxx\n"));
    Program program(when == "command line" ? QStringList{glider} : QStringList{});
    if (when == "new game") {
        Trigger("newGameAction");
    } else if (when == "blinker" || when == "reset" || when == "clicks" || when == "blinker twice"
               || when == "rule") {
        State().current = GridFromRows({"xxx"}, 10, 10);
        Run().toggleRun();
        Run().tick();
        if (when == "blinker twice" || when == "rule")
            Run().tick();
        Run().toggleRun();
        if (when == "rule") {
            Window()->ruleList->setCurrentIndex(3);
            emit Window()->ruleList->activated(3);
        }
        if (when == "reset")
            Trigger("resetAction");
        if (when == "clicks") {
            QTest::mouseClick(Window()->board, Qt::LeftButton, {}, QPoint(5, 5));
            QTest::mouseClick(Window()->board, Qt::LeftButton, {}, QPoint(15, 5));
        }
    } else if (when == "load") {
        FileDialog::nextAnswers = {glider};
        Trigger("openAction");
    } else if (when == "random seed") {
        Trigger("randomSeedAction");
    }
    const QStringList shown = {StatsWindow()->totalValue->text(),  StatsWindow()->aliveValue->text(), StatsWindow()->deadValue->text(),
                               StatsWindow()->birthsValue->text(), StatsWindow()->deathsValue->text(), StatsWindow()->factorValue->text(),
                               StatsWindow()->stepsValue->text(), StatsWindow()->changesValue->text(), StatsWindow()->periodValue->text(),
                               Window()->panelText(MainWindow::StepPanel)};
    QCOMPARE(shown, expected);
    QCOMPARE(StatsWindow()->aliveValue->text(), QString::number(LiveCells(State().current)));
}

void TestStatisticsWindow::factorFormat_data()
{
    QTest::addColumn<double>("factor");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << "." << "0.00000";
    QTest::newRow("one and a half") << 1.5 << "." << "1.50000";
    QTest::newRow("two thirds") << 2.0 / 3 << "." << "0.66667";
    QTest::newRow("ten thirds") << 10.0 / 3 << "." << "3.33330";
    QTest::newRow("tiny") << 0.000012 << "." << "0.00001";
    QTest::newRow("thousands") << 12345.678 << "." << "12346.00000";
    QTest::newRow("rounds up to 1E5") << 99999.7 << "." << "1E5";
    QTest::newRow("scientific") << 123456.7 << "." << "1.2346E5";
    QTest::newRow("scientific, round") << 200000.0 << "." << "2E5";
    QTest::newRow("negative") << -0.5 << "." << "-0.50000";
    QTest::newRow("comma") << 10.0 / 3 << "," << "3,33330";
    QTest::newRow("comma, scientific") << 123456.7 << "," << "1,2346E5";
}

void TestStatisticsWindow::factorFormat()
{
    QFETCH(double, factor);
    QFETCH(QString, separator);
    QFETCH(QString, text);
    QCOMPARE(FormatFactor(factor, separator[0]), text);
}

void TestStatisticsWindow::patternNamed_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<int>("side"); // negative: a torus
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("code");
    QTest::newRow("glider on 200 x 200") << ".x./..x/xxx" << 200 << QPoint(100, 100) << 4
                                         << "spaceship, period 4, c/4 diagonal" << "xq4_153";
    QTest::newRow("glider, a generation short") << ".x./..x/xxx" << 200 << QPoint(100, 100) << 3 << "-" << "";
    QTest::newRow("glider across a torus's corner") << ".x./..x/xxx" << -20 << QPoint(18, 18) << 4
                                                    << "spaceship, period 4, c/4 diagonal" << "xq4_153";
    QTest::newRow("lightweight spaceship") << ".x..x/x..../x...x/xxxx." << 60 << QPoint(30, 30) << 4
                                           << "spaceship, period 4, c/2 orthogonal" << "xq4_6frc";
    QTest::newRow("blinker") << "xxx" << 60 << QPoint(10, 10) << 2 << "oscillator, period 2" << "xp2_7";
    QTest::newRow("block") << "xx/xx" << 60 << QPoint(0, 0) << 1 << "still life" << "xs4_33";
    // Gone at generation 1, the empty board repeats from generation 2.
    QTest::newRow("a block that dies: nothing to name") << "xx/xx" << -10 << QPoint(0, 0) << 2 << "-" << "";
}

// The "Pattern:" row names what the board is once a generation shows it;
// its code can be selected in the window and copied from the Edit menu.
// Stepping back or an edit forgets it.
void TestStatisticsWindow::patternNamed()
{
    QFETCH(QString, rows);
    QFETCH(int, side);
    QFETCH(QPoint, at);
    QFETCH(int, steps);
    QFETCH(QString, kind);
    QFETCH(QString, code);
    Program program;
    StatsWindow()->show();
    if (side != 60)
        Model().setTopology({std::abs(side), std::abs(side), side < 0});
    if (side == -10)
        Model().setRule(ParseRule("B3/S"));
    const QStringList lines = rows.split('/');
    for (int y = 0; y < lines.size(); ++y)
        for (int x = 0; x < lines[y].size(); ++x)
            if (lines[y][x] != '.')
                Model().toggleCell((at.x() + x) % std::abs(side), (at.y() + y) % std::abs(side));
    QCOMPARE(StatsWindow()->patternText(), QString("-"));
    QVERIFY(!Window()->findChild<QAction *>("copyCodeAction")->isEnabled());
    for (int i = 0; i < steps; ++i)
        Model().step();
    QCOMPARE(Model().period() != 0, side == -10 || kind == "still life" || kind.startsWith("oscillator"));
    Model().step();
    Model().stepBack();

    const QString shown = code.isEmpty() ? kind : kind + ", " + code;
    QCOMPARE(StatsWindow()->patternText(), shown);
    QVERIFY(StatsWindow()->patternShown()->geometry().right() < StatsWindow()->width());
    if (!code.isEmpty()) {
        // A field to select the text in, as wide as the text.
        QLineEdit *field = StatsWindow()->patternField;
        QCOMPARE(StatsWindow()->patternShown(), field);
        QVERIFY(field->isReadOnly());
        QCOMPARE(field->width(), field->fontMetrics().horizontalAdvance(shown) + 8);
    }
    QAction *copyCode = Window()->findChild<QAction *>("copyCodeAction");
    QCOMPARE(copyCode->isEnabled(), !code.isEmpty());
    if (!code.isEmpty()) {
        QGuiApplication::clipboard()->clear();
        Trigger("copyCodeAction");
        QCOMPARE(QGuiApplication::clipboard()->text(), code);
    }
    // An edit: the generations that showed it are forgotten.
    Model().toggleCell(5, 5);
    QCOMPARE(StatsWindow()->patternText(), QString("-"));
    QVERIFY(!copyCode->isEnabled());
    QCOMPARE(StatsWindow()->width(), 239);
}

QTEST_MAIN(TestStatisticsWindow)
#include "tst_statisticswindow.moc"
