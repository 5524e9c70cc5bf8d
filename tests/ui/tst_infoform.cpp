#include "support/boardtext.h"
#include "support/files.h"
#include "support/program.h"

#include <QtTest>

class TestInfoForm : public QObject {
    Q_OBJECT

private slots:
    void window();
    void values_data();
    void values();
    void factorFormat_data();
    void factorFormat();
};

void TestInfoForm::window()
{
    Program program;
    QCOMPARE(Info_Form->windowTitle(), QString("Info"));
    QVERIFY(Info_Form->windowFlags() & Qt::Tool);
    QVERIFY(!Info_Form->isVisible());
    QCOMPARE(Info_Form->pos(), QPoint(982, 249));
    QCOMPARE(Info_Form->size(), QSize(239, 224));
    QStringList captions;
    for (QLabel *label : Info_Form->findChildren<QLabel *>())
        if (label->x() == 8)
            captions << label->text();
    QCOMPARE(captions, (QStringList{"Cells total", "Cells alive", "Cells dead", "Total birdths", "Total deaths",
                                    "Population factor", "Steps counter", "Last cycle changes", "Period:"}));
    QCOMPARE(Info_Form->Label14->pos(), QPoint(136, 96));
    QVERIFY(Info_Form->Label14->font().bold());
}

void TestInfoForm::values_data()
{
    QTest::addColumn<QString>("when");
    QTest::addColumn<QStringList>("expected"); // Label9..Label17, then panel 2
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

void TestInfoForm::values()
{
    QFETCH(QString, when);
    QFETCH(QStringList, expected);
    QLocale::setDefault(QLocale::c());
    QTemporaryDir dir;
    const QString glider = dir.filePath("glider.life");
    QVERIFY(PutFile(glider, " x\n  x\nxxx\n"));
    Program program(when == "command line" ? QStringList{glider} : QStringList{});
    if (when == "new game") {
        Form1->Newgame1Click();
    } else if (when == "blinker" || when == "reset" || when == "clicks" || when == "blinker twice"
               || when == "rule") {
        boardState.current = GridFromRows({"xxx"}, 10, 10);
        Form1->Start_ButtonClick();
        Form1->TimerTimer();
        if (when == "blinker twice" || when == "rule")
            Form1->TimerTimer();
        Form1->Start_ButtonClick();
        if (when == "rule") {
            Form1->ComboBox1->setCurrentIndex(3);
            emit Form1->ComboBox1->activated(3);
        }
        if (when == "reset")
            Form1->Reset1Click();
        if (when == "clicks") {
            QTest::mouseClick(Form1->Board, Qt::LeftButton, {}, QPoint(5, 5));
            QTest::mouseClick(Form1->Board, Qt::LeftButton, {}, QPoint(15, 5));
        }
    } else if (when == "load") {
        FileDialog::nextAnswers = {glider};
        Form1->Opengamefile1->trigger();
    } else if (when == "random seed") {
        Form1->Randomseed1Click();
    }
    const QStringList shown = {Info_Form->Label9->text(),  Info_Form->Label10->text(), Info_Form->Label11->text(),
                               Info_Form->Label12->text(), Info_Form->Label13->text(), Info_Form->Label14->text(),
                               Info_Form->Label15->text(), Info_Form->Label16->text(), Info_Form->Label17->text(),
                               Form1->PanelText(2)};
    QCOMPARE(shown, expected);
    QCOMPARE(Info_Form->Label10->text(), QString::number(LiveCells(boardState.current)));
}

void TestInfoForm::factorFormat_data()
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

void TestInfoForm::factorFormat()
{
    QFETCH(double, factor);
    QFETCH(QString, separator);
    QFETCH(QString, text);
    QCOMPARE(FormatFactor(factor, separator[0]), text);
}

QTEST_MAIN(TestInfoForm)
#include "tst_infoform.moc"
