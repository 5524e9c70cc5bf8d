#include "support/files.h"
#include "support/program.h"
#include "ui/formfont.h"
#include "ui/populationwindow.h"
#include "view/populationchart.h"

#include <QPainter>
#include <QScreen>
#include <QtTest>

#include <string>

namespace {

// Clicks the cells of `rows` ('.' dead) from (left, top) with the right
// button, as a person would.
void Click(std::initializer_list<std::string_view> rows, int left, int top)
{
    for (int y = 0; y < int(rows.size()); ++y)
        for (int x = 0; x < int(rows.begin()[y].size()); ++x)
            if (rows.begin()[y][x] != '.')
                Window()->pressBoard(Qt::RightButton, 10 * (left + x) + 5, 10 * (top + y) + 5);
}

// A blinker and an L of three cells that becomes a block, run for three
// generations.
void RunThree()
{
    Click({"xxx"}, 10, 10);
    Click({"xx", "x."}, 30, 30);
    Run().toggleRun();
    Run().tick();
    Run().tick();
    Run().stepOnce();
    Run().tick();
}

QString SeriesRows()
{
    const QString csv = QString::fromStdString(Model().series().Csv());
    return csv.section('\n', 1);
}

// A long busy run far from generation 0: wide tick numbers, values up to
// the whole board.
PopulationSeries LongRun()
{
    PopulationSeries series;
    Statistics s{};
    for (std::uint32_t g = 0; g < 12000; ++g) {
        s.steps = static_cast<std::int32_t>(1234567 + g);
        s.alive = std::uint16_t(3600 - g * 37 % 3000);
        s.births = WrappingAdd(s.births, g * 13 % 700);
        s.deaths = WrappingAdd(s.deaths, g * 7 % 900);
        series.Follow(s);
    }
    return series;
}

bool HasColour(const QImage &image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                return true;
    return false;
}

class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

class TestPopulation : public QObject {
    Q_OBJECT

private slots:
    void runRecordsEachGeneration();
    void startsAfresh_data();
    void startsAfresh();
    void keyOpensWindow();
    void placedUnderStatistics_data();
    void placedUnderStatistics();
    void savesCsv();
    void saveErrors_data();
    void saveErrors();
    void chartStaysInside_data();
    void chartStaysInside();
    void windowKeepsChartWhole();
    void repaintsCoalesced();

private:
    QTemporaryDir dir_;
};

void TestPopulation::runRecordsEachGeneration()
{
    Program program;
    RunThree();
    QCOMPARE(SeriesRows(), QString("0,6,0,0,0\n1,7,3,2,5\n2,7,2,2,4\n3,7,2,2,4\n"));
    // A cell drawn while paused counts for the generation shown.
    Click({"x"}, 50, 50);
    QCOMPARE(SeriesRows(), QString("0,6,0,0,0\n1,7,3,2,5\n2,7,2,2,4\n3,8,2,2,4\n"));
    Run().toggleRun();
    Run().tick();
    QCOMPARE(SeriesRows().section('\n', 4), QString("4,7,2,3,5\n"));
}

void TestPopulation::startsAfresh_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("rows");
    QTest::newRow("Reset") << "Reset" << "0,6,0,0,0\n";
    QTest::newRow("New game") << "New game" << "0,0,0,0,0\n";
    QTest::newRow("Load") << "Load" << "0,5,0,0,0\n";
}

void TestPopulation::startsAfresh()
{
    QFETCH(QString, command);
    QFETCH(QString, rows);
    const QString glider = dir_.filePath("glider.rle");
    QVERIFY(PutFile(glider, "x = 3, y = 3\nbo$2bo$3o!\n"));
    Program program;
    RunThree();
    if (command == "Reset")
        Trigger("resetAction");
    else if (command == "New game")
        Trigger("newGameAction");
    else {
        FileDialog::nextAnswers = {glider};
        Trigger("openAction");
    }
    QCOMPARE(SeriesRows(), rows);
    // And goes on from there.
    Run().stepOnce();
    Run().tick();
    QVERIFY(SeriesRows().startsWith(rows + "1,"));
}

void TestPopulation::keyOpensWindow()
{
    Program program;
    QVERIFY(!PopulationView()); // nothing of it at start-up
    QVERIFY(Program::ShowActive());
    QTest::keyClick(Window()->ruleList, Qt::Key_P);
    QVERIFY(PopulationView());
    QVERIFY(PopulationView()->isVisible());
    QCOMPARE(PopulationView()->windowTitle(), QString("Population"));
    // Whole on the screen (800 x 800 here), though the statistics window's
    // place lies beyond its right edge.
    const QRect area = PopulationView()->screen()->availableGeometry();
    QVERIFY2(area.contains(PopulationView()->geometry()), qPrintable(QString("%1,%2 %3x%4")
        .arg(PopulationView()->x()).arg(PopulationView()->y()).arg(PopulationView()->width()).arg(PopulationView()->height())));
    PopulationWindow *const opened = PopulationView();
    // From the statistics window too, the same window again.
    PopulationView()->hide();
    StatsWindow()->show();
    StatsWindow()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(StatsWindow()));
    QTest::keyClick(StatsWindow(), Qt::Key_P);
    QVERIFY(opened->isVisible());
    QCOMPARE(PopulationView(), opened);
    // The program's keys work in it.
    PopulationView()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(PopulationView()));
    QTest::keyClick(PopulationView(), Qt::Key_Space);
    QVERIFY(Run().timer().isActive());
}

void TestPopulation::placedUnderStatistics_data()
{
    QTest::addColumn<QRect>("above");
    QTest::addColumn<QRect>("expected"); // width -1: the minimum width; x, y -1: at the screen's edge
    // The offscreen screen is 800 x 800.
    QTest::newRow("room for all") << QRect(100, 50, 239, 224) << QRect(100, 313, 488, 0);
    QTest::newRow("narrower to stay on the screen") << QRect(500, 50, 239, 224) << QRect(500, 313, 300, 0);
    QTest::newRow("beyond the screen: at its corner") << QRect(982, 549, 239, 224) << QRect(-1, -1, -1, 0);
}

void TestPopulation::placedUnderStatistics()
{
    QFETCH(QRect, above);
    QFETCH(QRect, expected);
    Program program;
    Trigger("populationAction");
    PopulationWindow *const window = PopulationView();
    // Placed as when first opened, before it is shown.
    window->hide();
    window->placeUnder(above);
    const QRect area = window->screen()->availableGeometry();
    QCOMPARE(area, QRect(0, 0, 800, 800));
    const QRect placed = window->geometry();
    QVERIFY(area.contains(placed));
    QCOMPARE(placed.width(), expected.width() < 0 ? window->minimumSizeHint().width() : expected.width());
    QCOMPARE(placed.x(), expected.x() < 0 ? 800 - placed.width() : expected.x());
    QCOMPARE(placed.y(), expected.y() < 0 ? 800 - placed.height() : expected.y());
}

void TestPopulation::savesCsv()
{
    Program program;
    RunThree();
    Trigger("populationAction");
    FileDialog::nextAnswers = {dir_.filePath("run")};
    PopulationView()->saveCsvButton->click();
    QVERIFY(program.messages.empty());
    QCOMPARE(Contents(dir_.filePath("run.csv")), QByteArray("generation,alive,births,deaths,changes\n"
                                                            "0,6,0,0,0\n"
                                                            "1,7,3,2,5\n"
                                                            "2,7,2,2,4\n"
                                                            "3,7,2,2,4\n"));
    QCOMPARE(PopulationView()->saveCsvDialog->nameFilters(), QStringList{"CSV files (*.csv)"});
    // Cancelled: nothing written, nothing said.
    FileDialog::nextAnswers = {std::nullopt};
    PopulationView()->saveCsvButton->click();
    QVERIFY(program.messages.empty());
}

void TestPopulation::saveErrors_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("text");
    QTest::newRow("missing folder") << dir_.filePath("nowhere/rows") << "Invalid filename.";
    QTest::newRow("folder") << dir_.filePath("folder.csv") << "I/O error 21.";
    QTest::newRow("full disk") << dir_.filePath("full.csv") << "I/O error 28.";
}

void TestPopulation::saveErrors()
{
    QFETCH(QString, chosen);
    QFETCH(QString, text);
    QDir(dir_.path()).mkpath("folder.csv");
    QFile::link("/dev/full", dir_.filePath("full.csv"));
    Program program;
    Trigger("populationAction");
    FileDialog::nextAnswers = {chosen};
    PopulationView()->saveCsvButton->click();
    QCOMPARE(program.messages.size(), 1u);
    QCOMPARE(program.messages[0].caption, QString("Tessaly"));
    QCOMPARE(program.messages[0].icon, QMessageBox::Critical);
    QCOMPARE(program.messages[0].text, text);
}

void TestPopulation::chartStaysInside_data()
{
    QTest::addColumn<QSize>("size"); // empty: the smallest the chart takes
    QTest::addColumn<QString>("series");
    QTest::newRow("smallest, long run") << QSize() << "long";
    QTest::newRow("smallest, one generation") << QSize() << "one";
    QTest::newRow("smallest, empty") << QSize() << "empty";
    QTest::newRow("wide and low, long run") << QSize(900, 200) << "long";
    QTest::newRow("medium, one generation") << QSize(480, 300) << "one";
    QTest::newRow("large, long run") << QSize(1800, 1100) << "long";
}

// Painted into a larger picture: nothing may land outside the chart's area,
// where the window would cut it off, and no two texts may overlap.
void TestPopulation::chartStaysInside()
{
    QFETCH(QSize, size);
    QFETCH(QString, series);
    PopulationSeries data;
    if (series == "long")
        data = LongRun();
    else if (series == "one")
    {
        Statistics s{};
        s.alive = 120;
        data.Follow(s);
    }
    const QFont font = FormFont();
    if (size.isEmpty())
        size = PopulationChartMinimumSize(QFontMetrics(font));
    const int margin = 30;
    const QRect area(QPoint(margin, margin), size);
    QImage image(size + QSize(2 * margin, 2 * margin), QImage::Format_RGB32);
    const QRgb outside = qRgb(255, 0, 255);
    image.fill(outside);
    std::vector<ChartText> texts;
    {
        QPainter painter(&image);
        painter.setFont(font);
        texts = PopulationChart().Paint(painter, area, data, QPalette());
    }
    // Painted over exactly the area: the first pixel that says otherwise.
    QPoint wrong(-1, -1);
    for (int y = 0; y < image.height() && wrong.x() < 0; ++y)
        for (int x = 0; x < image.width() && wrong.x() < 0; ++x)
            if (area.contains(x, y) != (image.pixel(x, y) != outside))
                wrong = QPoint(x, y);
    QCOMPARE(wrong, QPoint(-1, -1));

    QStringList written;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        written << texts[i].text;
        QVERIFY2(area.contains(texts[i].rect), qPrintable(texts[i].text));
        for (std::size_t j = 0; j < i; ++j)
            QVERIFY2(!texts[i].rect.intersects(texts[j].rect), qPrintable(texts[i].text + " " + texts[j].text));
    }
    for (const char *title : {"Cells", "Generation", "Alive", "Births", "Deaths", "0"})
        QVERIFY2(written.contains(title), title);
    // Tick numbers on both axes, besides the 0 of the cells'.
    QVERIFY(written.filter(QRegularExpression("^[0-9]+$")).size() >= 4);
    if (series == "long") {
        // The cells' axis reaches the greatest value (the generations'
        // numbers are all above a million).
        int top = 0;
        for (const QString &text : written)
            if (text.toInt() < 1000000)
                top = std::max(top, text.toInt());
        QVERIFY(top >= 3600);
        QVERIFY(HasColour(image, AliveLineColour));
        QVERIFY(HasColour(image, BirthsLineColour));
        QVERIFY(HasColour(image, DeathsLineColour));
    }
}

void TestPopulation::windowKeepsChartWhole()
{
    Program program;
    RunThree();
    Trigger("populationAction");
    QVERIFY(QTest::qWaitForWindowExposed(PopulationView()));
    for (const QSize size : {QSize(10, 10), QSize(1500, 900)}) {
        PopulationView()->resize(size);
        QTest::qWait(20);
        const QSize chart = PopulationView()->chart->size();
        QVERIFY(chart.width() >= PopulationChartMinimumSize(PopulationView()->chart->fontMetrics()).width());
        QVERIFY(chart.height() >= PopulationChartMinimumSize(PopulationView()->chart->fontMetrics()).height());
        QVERIFY(PopulationView()->rect().contains(PopulationView()->saveCsvButton->geometry()));
        const QImage shown = PopulationView()->chart->grab().toImage();
        QVERIFY(HasColour(shown, AliveLineColour));
    }
}

void TestPopulation::repaintsCoalesced()
{
    Program program;
    Window()->notifyStableAction->setChecked(false);
    Click({"xxx"}, 10, 10);
    Trigger("populationAction");
    QVERIFY(QTest::qWaitForWindowActive(PopulationView()));
    QTest::qWait(50);
    PaintCounter counter;
    PopulationView()->chart->installEventFilter(&counter);
    // Thirty ticks at once (the program's own timer stays off).
    for (int i = 0; i < 30; ++i)
        Run().tick();
    QCOMPARE(counter.paints, 0);
    QTRY_COMPARE(counter.paints, 1);
    QTest::qWait(2 * PopulationWindow::RepaintDelay);
    QCOMPARE(counter.paints, 1);
    // Hidden, it waits to be shown.
    PopulationView()->hide();
    Run().tick();
    QVERIFY(!PopulationView()->repaintTimer->isActive());
}

QTEST_MAIN(TestPopulation)
#include "tst_population.moc"
