// The program without windows, run as its own process (TESSALY_PROGRAM) with
// no display in its environment: summaries, CSV rows against the plain
// step, the last board in both formats, the frames of the animated GIF
// against the plain step, and the exit status and messages of
// wrong command lines and files that cannot be read or written.
#include "engine/boardstate.h"
#include "patterns/formats.h"
#include "patterns/patternfile.h"
#include "support/boardtext.h"
#include "support/files.h"
#include "support/gifframes.h"
#include "support/referencestep.h"
#include "../patterns/rlecells.h"

#include "engine/random.h"
#include "engine/step.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Outcome {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Runs `tessaly arguments...` in `folder`, with neither DISPLAY,
// WAYLAND_DISPLAY nor QT_QPA_PLATFORM set. Standard output goes to
// `outputFile` when one is named.
Outcome Program(const QString &folder, const QStringList &arguments, const QString &outputFile = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile);
    process.start(QStringLiteral(TESSALY_PROGRAM), arguments);
    Outcome outcome;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        outcome.err = "did not end normally: " + process.readAllStandardError();
        return outcome;
    }
    outcome.status = process.exitCode();
    outcome.out = process.readAllStandardOutput();
    outcome.err = process.readAllStandardError();
    return outcome;
}

// Runs `tessaly --headless arguments...` as Program() does.
Outcome Headless(const QString &folder, const QStringList &arguments, const QString &outputFile = {})
{
    return Program(folder, QStringList{"--headless"} + arguments, outputFile);
}

QString BoardText(const Grid &grid)
{
    return QString::fromStdString(RowsOf(grid, 0, 0, BoardSize, BoardSize));
}

const QByteArray CsvHeader = "generation,alive,births,deaths,changes";

// A random board and the reference state that runs it under the rule given
// as counts.
BoardState ReferenceState(std::uint64_t seed, const QString &birth, const QString &survive,
                          Neighbourhood neighbourhood)
{
    BoardState state{};
    state.current = RandomGrid(seed);
    state.birth = TableOfCounts(birth);
    state.survive = TableOfCounts(survive);
    state.neighbourhood = neighbourhood;
    return state;
}

// A board of about one live cell in three as RLE of its whole size, with
// `rule` after the header when one is given.
QByteArray SoupRle(int width, int height, std::uint64_t seed, const QByteArray &rule)
{
    RandomSource random(seed);
    QByteArray text = "x = " + QByteArray::number(width) + ", y = " + QByteArray::number(height);
    if (!rule.isEmpty())
        text += ", rule = " + rule;
    text += "\n";
    for (int y = 0; y < height; ++y) {
        QByteArray row;
        for (int x = 0; x < width; ++x)
            row += random.Below(3) == 0 ? 'o' : 'b';
        text += row + (y + 1 < height ? "$\n" : "!\n");
    }
    return text;
}

const QString Bgolly = "/usr/bin/bgolly";

// bgolly's board after `generations`, as RLE; empty when it fails.
QByteArray BgollyRun(const QString &folder, const QString &pattern, int generations)
{
    QProcess bgolly;
    bgolly.setWorkingDirectory(folder);
    const QString output = folder + "/bgolly-out.rle";
    QFile::remove(output);
    bgolly.start(Bgolly, {"-q", "-q", "-m", QString::number(generations), "-o", output, pattern});
    if (!bgolly.waitForFinished(120000) || bgolly.exitCode() != 0)
        return {};
    QFile file(output);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestHeadless : public QObject {
    Q_OBJECT

private slots:
    void init();
    void periods_data();
    void periods();
    void identify_data();
    void identify();
    void csvRowsFollowThePlainStep_data();
    void csvRowsFollowThePlainStep();
    void csvFileHasTheRowsOfTheStream();
    void lastBoardReadsBack_data();
    void lastBoardReadsBack();
    void gifFramesFollowThePlainStep_data();
    void gifFramesFollowThePlainStep();
    void gliderAnimationStaysSmall();
    void followsBgollyAtSizes_data();
    void followsBgollyAtSizes();
    void threadsFollowThePlainStep_data();
    void threadsFollowThePlainStep();
    void usageErrors_data();
    void usageErrors();
    void helpGoesToStandardOutput();
    void helpAndVersionOpenNoWindow_data();
    void helpAndVersionOpenNoWindow();
    void fileErrors_data();
    void fileErrors();
    void fullStandardOutputFails();

private:
    std::unique_ptr<QTemporaryDir> folder_;
    QString Path(const QString &name) const { return folder_->filePath(name); }
};

void TestHeadless::init()
{
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
}

void TestHeadless::periods_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("summary");

    const QByteArray pulsar = "x = 13, y = 13, rule = B3/S23\n"
                              "2b3o3b3o2b2$o4bobo4bo$o4bobo4bo$o4bobo4bo$2b3o3b3o2b2$2b3o3b3o2b$\n"
                              "o4bobo4bo$o4bobo4bo$o4bobo4bo2$2b3o3b3o!\n";
    const QByteArray figureEight = "#Life 1.06\n0 0\n1 0\n2 0\n0 1\n1 1\n2 1\n0 2\n1 2\n2 2\n"
                                   "3 3\n4 3\n5 3\n3 4\n4 4\n5 4\n3 5\n4 5\n5 5\n";
    const QByteArray pentadecathlon = "#Life 1.05\n#P -5 -1\n..*....*..\n**.****.**\n..*....*..\n";
    const QByteArray glider = "#N Glider\nx = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n";
    const QByteArray blockWithoutSurvival = "x = 2, y = 2, rule = B3/S\n2o$2o!\n";

    QTest::newRow("still life, 100 generations by default") << "block.life" << QByteArray("xx\r\nxx\r\n")
                                                            << QStringList{}
                                                            << QByteArray("generations 100, alive 4, period 1 from generation 0");
    QTest::newRow("L tromino: a block from generation 1")
        << "tromino.life" << QByteArray("xx\nx\n") << QStringList{"--generations", "5"}
        << QByteArray("generations 5, alive 4, period 1 from generation 1");
    QTest::newRow("L tromino, stopping at the repeat")
        << "tromino.life" << QByteArray("xx\nx\n") << QStringList{"--stop-on-repeat"}
        << QByteArray("generations 2, alive 4, period 1 from generation 1");
    QTest::newRow("blinker") << "blinker.cells" << QByteArray("!Name: Blinker\n.O.\n.O.\n.O.\n")
                             << QStringList{"--stop-on-repeat"}
                             << QByteArray("generations 2, alive 3, period 2 from generation 0");
    QTest::newRow("pulsar") << "pulsar.rle" << pulsar << QStringList{"--stop-on-repeat", "--generations=50"}
                            << QByteArray("generations 3, alive 48, period 3 from generation 0");
    QTest::newRow("pulsar, running on") << "pulsar.rle" << pulsar << QStringList{"--generations", "31"}
                                        << QByteArray("generations 31, alive 56, period 3 from generation 0");
    QTest::newRow("figure eight") << "eight.lif" << figureEight << QStringList{"--stop-on-repeat"}
                                  << QByteArray("generations 8, alive 18, period 8 from generation 0");
    QTest::newRow("pentadecathlon") << "penta.lif" << pentadecathlon << QStringList{"--stop-on-repeat"}
                                    << QByteArray("generations 15, alive 12, period 15 from generation 0");
    QTest::newRow("glider before the edge") << "glider.rle" << glider
                                            << QStringList{"--stop-on-repeat", "--generations", "100"}
                                            << QByteArray("generations 100, alive 5, no period found");
    QTest::newRow("no generation") << "glider.rle" << glider << QStringList{"--generations", "0"}
                                   << QByteArray("generations 0, alive 5, no period found");
    QTest::newRow("the file's own rule") << "b3s.rle" << blockWithoutSurvival << QStringList{"--stop-on-repeat"}
                                         << QByteArray("generations 2, alive 0, period 1 from generation 1");
    QTest::newRow("--rule over the file's own")
        << "b3s.rle" << blockWithoutSurvival << QStringList{"--rule", "23/3", "--stop-on-repeat"}
        << QByteArray("generations 1, alive 4, period 1 from generation 0");
    // A glider on a torus crosses every edge and comes back where it began,
    // one cell along each way every four generations.
    QTest::newRow("glider around a torus")
        << "glider.rle" << glider << QStringList{"--rule", "B3/S23:T20,20", "--stop-on-repeat", "--generations", "1000"}
        << QByteArray("generations 80, alive 5, period 80 from generation 0");
    QTest::newRow("glider around a torus named in the file")
        << "glider.rle" << QByteArray("x = 3, y = 3, rule = B3/S23:T30,10\nbo$2bo$3o!\n")
        << QStringList{"--stop-on-repeat", "--generations", "1000"}
        << QByteArray("generations 120, alive 5, period 120 from generation 0");
    QTest::newRow("glider around the wrapped start-up board")
        << "glider.rle" << glider << QStringList{"--wrap", "--stop-on-repeat", "--generations", "1000"}
        << QByteArray("generations 240, alive 5, period 240 from generation 0");
    // Bounded at 10 x 10, the glider turns into a block in the corner at
    // generation 19 (as bgolly runs it on B3/S23:P10,10).
    QTest::newRow("--size over the file's torus: the glider stops as a block")
        << "glider.rle" << QByteArray("x = 3, y = 3, rule = B3/S23:T30,10\nbo$2bo$3o!\n")
        << QStringList{"--size", "10x10", "--stop-on-repeat", "--generations", "1000"}
        << QByteArray("generations 20, alive 4, period 1 from generation 19");
    QTest::newRow("two blinkers 100 cells apart, board fitted")
        << "wide.rle" << QByteArray("x = 100, y = 3\nbo96bo$bo96bo$bo96bo!\n") << QStringList{"--size", "fit", "--stop-on-repeat"}
        << QByteArray("generations 2, alive 6, period 2 from generation 0");
    // Four neighbours: the ends have one each and die, then the middle cell
    // has none left; no dead cell ever has three. With eight it would turn.
    QTest::newRow("four-cell neighbourhood") << "blinker.cells" << QByteArray(".O.\n.O.\n.O.\n")
                                             << QStringList{"--rule", "B3/S2V", "--stop-on-repeat"}
                                             << QByteArray("generations 3, alive 0, period 1 from generation 2");
    // Compressed: read as the Plaintext its name without ".gz" says.
    QProcess gzip;
    gzip.start("gzip", {"-n", "-c"});
    gzip.write(".O.\n.O.\n.O.\n");
    gzip.closeWriteChannel();
    gzip.waitForFinished();
    QTest::newRow("a compressed file") << "blinker.cells.gz" << gzip.readAllStandardOutput()
                                       << QStringList{"--stop-on-repeat"}
                                       << QByteArray("generations 2, alive 3, period 2 from generation 0");
}

// The summary line, for patterns of every format the window loads.
void TestHeadless::periods()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, contents);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, summary);

    QVERIFY(PutFile(Path(fileName), contents));
    const Outcome outcome = Headless(folder_->path(), arguments << fileName);
    QCOMPARE(outcome.err, QByteArray());
    QCOMPARE(outcome.out, summary + '\n');
    QCOMPARE(outcome.status, 0);
}

void TestHeadless::identify_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("lines");

    const QByteArray glider = "x = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n";
    const QByteArray pulsar = "x = 13, y = 13, rule = B3/S23\n"
                              "2b3o3b3o2b2$o4bobo4bo$o4bobo4bo$o4bobo4bo$2b3o3b3o2b2$2b3o3b3o2b$\n"
                              "o4bobo4bo$o4bobo4bo$o4bobo4bo2$2b3o3b3o!\n";
    QTest::newRow("glider") << glider << QStringList{}
                            << QByteArray("generations 4, alive 5, no period found\n"
                                          "xq4_153 spaceship period 4 moving (1, 1): c/4 diagonal\n");
    QTest::newRow("glider, up and left") << QByteArray("x = 3, y = 3\n3o$o$bo!\n") << QStringList{}
                                         << QByteArray("generations 4, alive 5, no period found\n"
                                                       "xq4_153 spaceship period 4 moving (-1, -1): c/4 diagonal\n");
    QTest::newRow("lightweight spaceship") << QByteArray("x = 5, y = 4\nbo2bo$o4b$o3bo$4o!\n") << QStringList{}
                                           << QByteArray("generations 4, alive 9, no period found\n"
                                                         "xq4_6frc spaceship period 4 moving (-2, 0): c/2 orthogonal\n");
    QTest::newRow("glider across a torus's edges")
        << QByteArray("x = 20, y = 20, rule = B3/S23:T20,20\n$19bo$o$o17b2o!\n") << QStringList{}
        << QByteArray("generations 4, alive 5, no period found\n"
                      "xq4_153 spaceship period 4 moving (1, 1): c/4 diagonal\n");
    QTest::newRow("pulsar") << pulsar << QStringList{}
                            << QByteArray("generations 3, alive 48, period 3 from generation 0\n"
                                          "xp3_co9nas0san9oczgoldlo0oldlogz1047210127401 oscillator period 3\n");
    QTest::newRow("pentadecathlon") << QByteArray("x = 10, y = 3\n2bo4bo$2ob4ob2o$2bo4bo!\n") << QStringList{}
                                    << QByteArray("generations 15, alive 12, period 15 from generation 0\n"
                                                  "xp15_4r4z4r4 oscillator period 15\n");
    QTest::newRow("L tromino: a block") << QByteArray("x = 2, y = 2\n2o$o!\n") << QStringList{}
                                        << QByteArray("generations 2, alive 4, period 1 from generation 1\n"
                                                      "xs4_33 still life\n");
    // Its columns 63 and 64 lie in two words of a row.
    QTest::newRow("a block across two words")
        << QByteArray("x = 150, y = 10, rule = B3/S23:P150,10\n$63b2o$63b2o!\n") << QStringList{}
        << QByteArray("generations 1, alive 4, period 1 from generation 0\n"
                      "xs4_33 still life\n");
    QTest::newRow("another rule: named before the code")
        << glider << QStringList{"--rule", "B36/S23"}
        << QByteArray("generations 4, alive 5, no period found\n"
                      "B36/S23 xq4_153 spaceship period 4 moving (1, 1): c/4 diagonal\n");
    QTest::newRow("a block that dies") << QByteArray("x = 2, y = 2, rule = B3/S\n2o$2o!\n") << QStringList{}
                                       << QByteArray("generations 2, alive 0, period 1 from generation 1\n"
                                                     "no live cells after 2 generations\n");
    QTest::newRow("too few generations") << glider << QStringList{"--generations", "3"}
                                         << QByteArray("generations 3, alive 5, no period found\n"
                                                       "unidentified after 3 generations\n");
    // Bounded at 10 x 10, the glider reaches the edge and turns into a block
    // in the corner at generation 19.
    QTest::newRow("a glider that reaches the edge is found as it began")
        << glider << QStringList{"--size", "10x10"}
        << QByteArray("generations 4, alive 5, no period found\n"
                      "xq4_153 spaceship period 4 moving (1, 1): c/4 diagonal\n");
    // On the top edge from the start, the glider is no spaceship there; it
    // turns into a block in the corner at generation 9, as bgolly runs it on
    // B3/S23:P10,10.
    QTest::newRow("on the edge from the start: the block it becomes")
        << QByteArray("x = 10, y = 10\n7bo$8bo$6b3o!\n") << QStringList{"--size", "10x10"}
        << QByteArray("generations 10, alive 4, period 1 from generation 9\n"
                      "xs4_33 still life\n");
}

// With --identify the run ends when the pattern is known, and a second line
// names it.
void TestHeadless::identify()
{
    QFETCH(QByteArray, contents);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, lines);

    QVERIFY(PutFile(Path("pattern.rle"), contents));
    const Outcome outcome = Headless(folder_->path(), arguments << "--identify" << "pattern.rle");
    QCOMPARE(outcome.err, QByteArray());
    QCOMPARE(outcome.out, lines);
    QCOMPARE(outcome.status, 0);
}

void TestHeadless::csvRowsFollowThePlainStep_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QString>("survive");
    QTest::addColumn<int>("neighbourhood");

    QTest::newRow("start-up rule") << QStringList{} << "3" << "23" << int(EightCell);
    QTest::newRow("B36/S23") << QStringList{"--rule", "B36/S23"} << "36" << "23" << int(EightCell);
    QTest::newRow("/2, survival counts first") << QStringList{"--rule", "/2"} << "2" << "" << int(EightCell);
    QTest::newRow("B1/S13V") << QStringList{"--rule", "B1/S13V"} << "1" << "13" << int(FourCell);
}

// Generation 0 is the board as loaded; every later row has that
// generation's births and deaths, as the plain cell-by-cell step counts them,
// and the last board is the plain step's.
void TestHeadless::csvRowsFollowThePlainStep()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, birth);
    QFETCH(QString, survive);
    QFETCH(int, neighbourhood);

    constexpr int Generations = 30;
    BoardState state = ReferenceState(7, birth, survive, Neighbourhood(neighbourhood));
    QVERIFY(PutFile(Path("soup.life"), QByteArray::fromStdString(EncodePattern(state.current))));
    const Outcome outcome = Headless(folder_->path(), arguments << "--generations" << QString::number(Generations)
                                                                << "--csv" << "-" << "--output" << "last.life"
                                                                << "soup.life");
    QCOMPARE(outcome.err, QByteArray());
    QCOMPARE(outcome.status, 0);

    const QList<QByteArray> lines = outcome.out.split('\n');
    QCOMPARE(lines.size(), Generations + 4); // header, rows 0..30, summary, ""
    QCOMPARE(lines[0], CsvHeader);
    QCOMPARE(lines[1], "0," + QByteArray::number(LiveCells(state.current)) + ",0,0,0");
    for (int generation = 1; generation <= Generations; ++generation) {
        const Statistics before = state.statistics;
        ReferenceStep(state);
        const int births = state.statistics.births - before.births;
        const int deaths = state.statistics.deaths - before.deaths;
        const QByteArray row = QString::asprintf("%d,%d,%d,%d,%d", generation, state.statistics.alive, births,
                                                 deaths, int(state.statistics.changes))
                                   .toLatin1();
        QCOMPARE(lines[generation + 1], row);
    }
    QVERIFY2(lines[Generations + 2].startsWith("generations 30, alive " + QByteArray::number(state.statistics.alive)
                                               + ", "),
             lines[Generations + 2].constData());
    QCOMPARE(lines[Generations + 3], QByteArray());
    QCOMPARE(BoardText(ReadPatternFile(Path("last.life").toStdString())), BoardText(state.current));
}

// A CSV file gets the same rows, and standard output only the summary.
void TestHeadless::csvFileHasTheRowsOfTheStream()
{
    QVERIFY(PutFile(Path("soup.life"), QByteArray::fromStdString(EncodePattern(RandomGrid(11)))));
    const Outcome toStream = Headless(folder_->path(), {"--generations", "12", "--csv", "-", "soup.life"});
    const Outcome toFile = Headless(folder_->path(), {"--generations", "12", "--csv", "rows.csv", "soup.life"});
    QCOMPARE(toStream.status, 0);
    QCOMPARE(toFile.status, 0);
    QCOMPARE(toFile.out.count('\n'), 1);
    QCOMPARE(Contents(Path("rows.csv")) + toFile.out, toStream.out);
    QVERIFY(Contents(Path("rows.csv")).startsWith(CsvHeader + "\n0,"));
}

void TestHeadless::lastBoardReadsBack_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("rle");

    QTest::newRow("RLE") << "last.rle" << true;
    QTest::newRow("RLE, upper case") << "LAST.RLE" << true;
    QTest::newRow("own format") << "last.life" << false;
    QTest::newRow("own format, no extension") << "last" << false;
    QTest::newRow("own format, .rle not at the end") << "last.rle.txt" << false;
}

// The last board, written in the format the name asks for, reads back as the
// plain step's board; RLE keeps the rule of the run.
void TestHeadless::lastBoardReadsBack()
{
    QFETCH(QString, fileName);
    QFETCH(bool, rle);

    BoardState state = ReferenceState(3, "36", "23", EightCell);
    QVERIFY(PutFile(Path("soup.life"), QByteArray::fromStdString(EncodePattern(state.current))));
    const Outcome outcome = Headless(folder_->path(),
                                     {"--rule", "B36/S23", "--generations", "20", "--output", fileName, "soup.life"});
    QCOMPARE(outcome.err, QByteArray());
    QCOMPARE(outcome.status, 0);
    for (int generation = 0; generation < 20; ++generation)
        ReferenceStep(state);

    const QByteArray bytes = Contents(Path(fileName));
    QCOMPARE(DetectFormat(bytes.toStdString(), fileName.toStdString()) == PatternFormat::Rle, rle);
    Pattern written;
    try {
        written = ReadPatternAny(Path(fileName).toStdString());
    } catch (const FileError &error) {
        QFAIL(error.what());
    }
    QCOMPARE(BoardText(written.grid), BoardText(state.current));
    if (rle) {
        QVERIFY(written.rule.has_value());
        QCOMPARE(TableText(written.rule->birth), QStringLiteral("000100100"));
        QCOMPARE(TableText(written.rule->survive), QStringLiteral("001100000"));
        QCOMPARE(int(written.rule->neighbourhood), int(EightCell));
    } else {
        QCOMPARE(bytes.size(), 3720);
    }
}

void TestHeadless::gifFramesFollowThePlainStep_data()
{
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<int>("generations");
    QTest::addColumn<int>("every");
    QTest::addColumn<int>("scale");

    QTest::newRow("bounded, every generation, 1 pixel a cell") << false << 8 << 1 << 1;
    QTest::newRow("bounded, every third, 10 pixels a cell") << false << 10 << 3 << 10;
    QTest::newRow("torus, every generation, 10 pixels a cell") << true << 6 << 1 << 10;
    QTest::newRow("torus, every third, 1 pixel a cell") << true << 9 << 3 << 1;
    QTest::newRow("bounded, 3 pixels a cell: no grid lines yet") << false << 4 << 1 << 3;
    QTest::newRow("torus, 4 pixels a cell: grid lines") << true << 5 << 2 << 4;
}

// Every frame shows the board of its generation under the plain step, as
// the still export draws it, a fifth of a second each, looping.
void TestHeadless::gifFramesFollowThePlainStep()
{
    QFETCH(bool, wrap);
    QFETCH(int, generations);
    QFETCH(int, every);
    QFETCH(int, scale);

    BoardState state = ReferenceState(11, "3", "23", EightCell);
    state.wrap = wrap;
    QVERIFY(PutFile(Path("soup.life"), QByteArray::fromStdString(EncodePattern(state.current))));
    QStringList arguments{"--generations", QString::number(generations), "--gif", "run.gif", "--every",
                          QString::number(every), "--scale", QString::number(scale), "soup.life"};
    if (wrap)
        arguments << "--wrap";
    const Outcome outcome = Headless(folder_->path(), arguments);
    QCOMPARE(outcome.err, QByteArray());
    QCOMPARE(outcome.status, 0);

    const GifFrames read = ReadGifFrames(Contents(Path("run.gif")));
    const QString difference = FramesDifferFromRun(read, state, generations, every, scale);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    QCOMPARE(read.loops, -1);
    QCOMPARE(read.delays, std::vector<int>(read.frames.size(), 200));
}

// Frames after the first hold only what changed: a glider's hundred frames at
// 10 pixels a cell take a few kilobytes, a tenth of a whole frame each.
void TestHeadless::gliderAnimationStaysSmall()
{
    QVERIFY(PutFile(Path("glider.rle"), "x = 3, y = 3\nbo$2bo$3o!\n"));
    const Outcome outcome
        = Headless(folder_->path(), {"--generations", "99", "--gif", "glider.gif", "--scale", "10", "glider.rle"});
    QCOMPARE(outcome.status, 0);
    const QByteArray bytes = Contents(Path("glider.gif"));
    QVERIFY2(bytes.size() < 20000, QByteArray::number(bytes.size()).constData());

    BoardState state{};
    ApplyStartupDefaults(state);
    state.current = DecodePatternAs("x = 3, y = 3\nbo$2bo$3o!\n", PatternFormat::Rle).grid;
    const QString difference = FramesDifferFromRun(ReadGifFrames(bytes), state, 99, 1, 10);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestHeadless::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("message");

    QTest::newRow("unknown option") << QStringList{"--frobnicate", "p.life"}
                                    << QByteArray("unknown option '--frobnicate'.");
    QTest::newRow("unknown short option") << QStringList{"-g", "5", "p.life"} << QByteArray("unknown option '-g'.");
    QTest::newRow("ambiguous abbreviation") << QStringList{"--h", "p.life"}
                                            << QByteArray("ambiguous option '--h' (--headless, --help).");
    QTest::newRow("value for a switch") << QStringList{"--stop-on-repeat=yes", "p.life"}
                                        << QByteArray("--stop-on-repeat takes no value.");
    QTest::newRow("no pattern") << QStringList{"--generations", "5"} << QByteArray("no pattern file named.");
    QTest::newRow("two patterns") << QStringList{"a.life", "b.rle"}
                                  << QByteArray("one pattern file only, not 'a.life' and 'b.rle'.");
    QTest::newRow("no value") << QStringList{"p.life", "--generations"} << QByteArray("--generations takes a value.");
    for (const char *count : {"ten", "-5", "12x", "", "18446744073709551616"}) {
        QTest::addRow("generations '%s'", count)
            << QStringList{"--generations", count, "p.life"}
            << "--generations takes a whole number from 0 up, not '" + QByteArray(count) + "'.";
    }
    QTest::newRow("rule with more states") << QStringList{"--rule", "23/3/3", "p.life"}
                                           << QByteArray("The rule \"23/3/3\" is not a two-state life-like rule.");
    QTest::newRow("count beyond four neighbours")
        << QStringList{"--rule=B5/S2V", "p.life"}
        << QByteArray("The rule \"B5/S2V\" counts 5 live neighbours, but the four-cell neighbourhood has only 4.");
    for (const char *size : {"5x5", "60", "fitt", "4097x10", "60x", "x60", "-60x60", ""}) {
        QTest::addRow("size '%s'", size) << QStringList{"--size", size, "p.life"}
                                         << "--size takes WxH (10 to 4096 cells a side) or fit, not '" + QByteArray(size)
                + "'.";
    }
    QTest::newRow("board in --rule and --size") << QStringList{"--rule", "B3/S23:T30,30", "--size", "fit", "p.life"}
                                                << QByteArray("--rule 'B3/S23:T30,30' names the board; --size and "
                                                              "--wrap cannot be given with it.");
    QTest::newRow("board in --rule and --wrap") << QStringList{"--wrap", "--rule=B3/S23:P30,30", "p.life"}
                                                << QByteArray("--rule 'B3/S23:P30,30' names the board; --size and "
                                                              "--wrap cannot be given with it.");
    QTest::newRow("unbounded board in --rule")
        << QStringList{"--rule", "B3/S23:P0,0", "p.life"}
        << QByteArray("The rule \"B3/S23:P0,0\" asks for an unbounded board; a board has 10 to 4096 cells a side.");
    for (const char *threads : {"0", "-1", "abc", "257", "2x", ""}) {
        QTest::addRow("threads '%s'", threads) << QStringList{"--threads", threads, "p.life"}
                                               << "--threads takes a whole number from 1 to 256, not '"
                + QByteArray(threads) + "'.";
    }
    QTest::newRow("empty CSV name") << QStringList{"--csv=", "p.life"} << QByteArray("--csv takes a file name.");
    QTest::newRow("empty output name") << QStringList{"--output", "", "p.life"}
                                       << QByteArray("--output takes a file name.");
    QTest::newRow("empty GIF name") << QStringList{"--gif=", "p.life"} << QByteArray("--gif takes a file name.");
    QTest::newRow("--every without --gif") << QStringList{"--every", "2", "p.life"}
                                           << QByteArray("--every goes with --gif.");
    QTest::newRow("--scale without --gif") << QStringList{"--scale", "2", "p.life"}
                                           << QByteArray("--scale goes with --gif.");
    for (const char *every : {"0", "-3", "2.5", "2147483648", ""}) {
        QTest::addRow("every '%s'", every) << QStringList{"--gif", "a.gif", "--every", every, "p.life"}
                                           << "--every takes a whole number from 1 to 2147483647, not '"
                + QByteArray(every) + "'.";
    }
    for (const char *scale : {"0", "16384", "x"}) {
        QTest::addRow("scale '%s'", scale) << QStringList{"--gif", "a.gif", "--scale", scale, "p.life"}
                                           << "--scale takes a whole number from 1 to 16383, not '"
                + QByteArray(scale) + "'.";
    }
}

// Exit status 2, the reason and the usage on standard error, nothing on
// standard output, and nothing read: p.life does not exist.
void TestHeadless::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, message);

    const Outcome outcome = Headless(folder_->path(), arguments);
    QCOMPARE(outcome.status, 2);
    QCOMPARE(outcome.out, QByteArray());
    const QList<QByteArray> lines = outcome.err.split('\n');
    QVERIFY(lines.size() > 2);
    QCOMPARE(lines[0], "tessaly: " + message);
    QVERIFY2(lines[1].startsWith("Usage: tessaly --headless "), lines[1].constData());
    QVERIFY2(outcome.err.endsWith("Try 'tessaly --headless --help' for the options.\n"), outcome.err.constData());
}

void TestHeadless::helpGoesToStandardOutput()
{
    const Outcome outcome = Headless(folder_->path(), {"--help"});
    QCOMPARE(outcome.err, QByteArray());
    QVERIFY2(outcome.out.startsWith("Usage: tessaly --headless "), outcome.out.constData());
    QVERIFY(outcome.out.contains("--stop-on-repeat  "));
    QVERIFY(outcome.out.contains("--size WxH|fit    "));
    QVERIFY(outcome.out.contains("--wrap            "));
    QCOMPARE(outcome.status, 0);
}

// Without --headless, --help gives the usage of the window and of every
// option of --headless, and --version the project's version, both with no
// display.
void TestHeadless::helpAndVersionOpenNoWindow_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QByteArrayList>("parts");

    const QByteArray usage = "Usage: tessaly [PATTERN]\n"
                             "  or:  tessaly --headless [OPTION]... PATTERN\n"
                             "  or:  tessaly --help | --version\n";
    const QByteArrayList options{"\n  --rule RULE       B3/S23", "\n  --size WxH|fit    the board",
                                 "\n  --wrap            the board's", "\n  --generations N   how many",
                                 "\n  --csv FILE        write", "\n  --output FILE     write the last",
                                 "\n  --stop-on-repeat  end at", "\n  --threads N       how many threads",
                                 "\n  --help            show this text",
                                 "\n  --version         show the version"};
    QTest::newRow("--help") << QStringList{"--help"} << usage << options;
    QTest::newRow("--help after a pattern") << QStringList{"p.rle", "--help"} << usage << options;
    QTest::newRow("--version") << QStringList{"--version"} << QByteArray("tessaly " TESSALY_VERSION "\n")
                               << QByteArrayList{"\nCopyright (c) 2026 The Tessaly developers.\n"};
}

void TestHeadless::helpAndVersionOpenNoWindow()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, start);
    QFETCH(QByteArrayList, parts);

    const Outcome outcome = Program(folder_->path(), arguments);
    QCOMPARE(outcome.err, QByteArray());
    QVERIFY2(outcome.out.startsWith(start), outcome.out.constData());
    for (const QByteArray &part : parts)
        QVERIFY2(outcome.out.contains(part), part.constData());
    QCOMPARE(outcome.status, 0);
}

void TestHeadless::fileErrors_data()
{
    QTest::addColumn<QByteArray>("contents"); // of p.rle
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("message");

    const QByteArray glider = "x = 3, y = 3\nbo$2bo$3o!\n";
    QTest::newRow("missing file") << glider << QStringList{"missing.rle"} << QByteArray("File not found.");
    QTest::newRow("missing folder") << glider << QStringList{"nowhere/p.rle"} << QByteArray("Invalid filename.");
    QTest::newRow("fault in the file") << QByteArray("#C c\nx = 3, y = 3\n2o%\n") << QStringList{"p.rle"}
                                       << QByteArray("RLE line 3: unexpected character '%'.");
    QTest::newRow("too large") << QByteArray("x = 120, y = 80, rule = B3/S23\n120o!\n") << QStringList{"p.rle"}
                               << QByteArray("The pattern is 120 \xC3\x97 80 cells; the board holds 60 \xC3\x97 60.\n"
                                             "With --size fit the board grows to hold the pattern, up to 4096 \xC3\x97 "
                                             "4096 cells.");
    const QByteArray hint = "\nWith --size fit the board grows to hold the pattern, up to 4096 \xC3\x97 4096 cells.";
    QTest::newRow("too large for --size") << QByteArray("x = 120, y = 80\n!\n") << QStringList{"--size", "100x100", "p.rle"}
                                          << "The pattern is 120 \xC3\x97 80 cells; the board holds 100 \xC3\x97 100." + hint;
    QTest::newRow("too large for the board of the file's rule")
        << QByteArray("x = 120, y = 80, rule = B3/S23:T100,100\n!\n") << QStringList{"p.rle"}
        << "The pattern is 120 \xC3\x97 80 cells; the board holds 100 \xC3\x97 100." + hint;
    QTest::newRow("too large for the board of --rule")
        << QByteArray("x = 120, y = 80\n!\n") << QStringList{"--rule", "B3/S23:T100,100", "p.rle"}
        << QByteArray("The pattern is 120 \xC3\x97 80 cells; the board holds 100 \xC3\x97 100.");
    QTest::newRow("too large to fit") << QByteArray("x = 5000, y = 80\n!\n") << QStringList{"--size", "fit", "p.rle"}
                                      << QByteArray("The pattern is 5000 \xC3\x97 80 cells; the board holds at most "
                                                    "4096 \xC3\x97 4096.");
    QTest::newRow("own format of another size") << glider << QStringList{"--size", "61x60", "--output", "last.life", "p.rle"}
                                                << QByteArray("Tessaly pattern files hold 60 \xC3\x97 60 boards; choose "
                                                              "RLE to save a board of 61 \xC3\x97 60.");
    QTest::newRow("rule the board cannot run") << QByteArray("x = 1, y = 1, rule = 23/3/3\no!\n")
                                               << QStringList{"p.rle"}
                                               << QByteArray("The rule \"23/3/3\" is not a two-state life-like rule.");
    QTest::newRow("CSV into a missing folder") << glider << QStringList{"--csv", "nowhere/rows.csv", "p.rle"}
                                               << QByteArray("Invalid filename.");
    QTest::newRow("board into a missing folder") << glider << QStringList{"--output", "nowhere/last.rle", "p.rle"}
                                                 << QByteArray("Invalid filename.");
    QTest::newRow("board onto a folder") << glider << QStringList{"--output", ".", "p.rle"}
                                         << QByteArray("I/O error 21.");
    QTest::newRow("GIF into a missing folder") << glider << QStringList{"--gif", "nowhere/run.gif", "p.rle"}
                                               << QByteArray("Invalid filename.");
    QTest::newRow("GIF wider than 16384 pixels")
        << glider << QStringList{"--size", "4096x10", "--gif", "run.gif", "--scale", "4", "p.rle"}
        << QByteArray("At 4 pixels a cell the animation would be 16385 \xC3\x97 41 pixels, more than 16384 a side; "
                      "--scale 3 is the most for this board.");
}

// Exit status 1 and the error box's text on standard error; no summary.
void TestHeadless::fileErrors()
{
    QFETCH(QByteArray, contents);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, message);

    QVERIFY(PutFile(Path("p.rle"), contents));
    const Outcome outcome = Headless(folder_->path(), arguments);
    QCOMPARE(outcome.err, message + '\n');
    QCOMPARE(outcome.out, QByteArray());
    QCOMPARE(outcome.status, 1);
}

// Rows that cannot be written to standard output end the run as a failed
// file write does.
void TestHeadless::fullStandardOutputFails()
{
    QVERIFY(PutFile(Path("p.rle"), "x = 3, y = 3\nbo$2bo$3o!\n"));
    const Outcome outcome = Headless(folder_->path(), {"--csv", "-", "p.rle"}, "/dev/full");
    QCOMPARE(outcome.err, QByteArray("I/O error 28.\n"));
    QCOMPARE(outcome.status, 1);
}

void TestHeadless::followsBgollyAtSizes_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<QByteArray>("rule");
    QTest::addColumn<QString>("given"); // how the board is named to the program
    QTest::addColumn<int>("generations");

    QTest::newRow("37 x 23 bounded, named in the file") << 37 << 23 << false << QByteArray("B3/S23") << "file" << 60;
    QTest::newRow("100 x 64 torus, named in the file") << 100 << 64 << true << QByteArray("B3/S23") << "file" << 80;
    QTest::newRow("61 x 60 torus, --size and --wrap") << 61 << 60 << true << QByteArray("B3/S23") << "options" << 80;
    QTest::newRow("130 x 70 bounded, --size, HighLife") << 130 << 70 << false << QByteArray("B36/S23") << "options" << 60;
    QTest::newRow("64 x 64 torus, --rule") << 64 << 64 << true << QByteArray("B3/S23") << "rule" << 80;
    QTest::newRow("60 x 60 torus, --wrap") << 60 << 60 << true << QByteArray("B3/S23") << "options" << 80;
    QTest::newRow("300 x 200 bounded, --size fit") << 300 << 200 << false << QByteArray("B3/S23") << "fit" << 40;
    QTest::newRow("45 x 31 torus, four neighbours") << 45 << 31 << true << QByteArray("B2/S013V") << "file" << 40;
    QTest::newRow("129 x 11 torus, Seeds across a word") << 129 << 11 << true << QByteArray("B2/S") << "file" << 30;
}

// The last board and its population are bgolly's for the same soup, rule,
// size and edges, however the board was named; the RLE written names the
// board so that it reopens as it was.
void TestHeadless::followsBgollyAtSizes()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, wrap);
    QFETCH(QByteArray, rule);
    QFETCH(QString, given);
    QFETCH(int, generations);
    if (!QFileInfo(Bgolly).isExecutable())
        QSKIP("bgolly is not installed (Debian package golly)");

    const QByteArray board = (wrap ? ":T" : ":P") + QByteArray::number(width) + "," + QByteArray::number(height);
    const std::uint64_t seed = std::uint64_t(width) * 1000 + std::uint64_t(height);
    QVERIFY(PutFile(Path("theirs.rle"), SoupRle(width, height, seed, rule + board)));
    const QByteArray theirs = BgollyRun(folder_->path(), "theirs.rle", generations);
    QVERIFY(!theirs.isEmpty());

    QStringList arguments{"--generations", QString::number(generations), "--output", "last.rle"};
    QByteArray ours = SoupRle(width, height, seed, rule);
    if (given == "file") {
        ours = SoupRle(width, height, seed, rule + board);
    } else if (given == "rule") {
        arguments << "--rule" << QString::fromLatin1(rule + board);
    } else if (given == "fit") {
        arguments << "--size" << "fit";
    } else {
        arguments << "--size" << QString("%1x%2").arg(width).arg(height);
        if (wrap)
            arguments << "--wrap";
    }
    QVERIFY(PutFile(Path("ours.rle"), ours));
    const Outcome outcome = Headless(folder_->path(), arguments << "ours.rle");
    QCOMPARE(outcome.err, QByteArray());
    QCOMPARE(outcome.status, 0);

    const QByteArray last = Contents(Path("last.rle"));
    const QByteArray header = "x = " + QByteArray::number(width) + ", y = " + QByteArray::number(height)
        + ", rule = " + rule + (width == 60 && height == 60 && !wrap ? QByteArray() : board) + "\n";
    QVERIFY2(last.contains("\n" + header), last.left(200).constData());
    const Cells expected = RleCells(theirs);
    const Cells cells = RleCells(last);
    QVERIFY(!expected.empty());
    QVERIFY(Normalised(cells) == Normalised(expected));
    QVERIFY2(outcome.out.startsWith("generations " + QByteArray::number(generations) + ", alive "
                                    + QByteArray::number(qsizetype(expected.size())) + ", "),
             outcome.out.constData());
}

void TestHeadless::threadsFollowThePlainStep_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QByteArray>("rule"); // naming the board
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QString>("survive");
    QTest::addColumn<QStringList>("arguments");
    for (const char *threads : {"1", "2", "3"}) {
        QTest::addRow("Life on a 301 x 257 torus, --threads %s", threads)
            << 301 << 257 << QByteArray("B3/S23:T301,257") << "3" << "23" << QStringList{"--threads", threads};
        QTest::addRow("Seeds on a bounded 256 x 300 plane, --threads %s", threads)
            << 256 << 300 << QByteArray("B2/S:P256,300") << "2" << "" << QStringList{"--threads", threads};
    }
    QTest::newRow("B0 on a 70 x 1000 torus, every core")
        << 70 << 1000 << QByteArray("B0125/S3:T70,1000") << "0125" << "3" << QStringList{};
}

// Boards large enough to be split among threads, however many there are:
// every CSV row and the last board are the plain step's.
void TestHeadless::threadsFollowThePlainStep()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QByteArray, rule);
    QFETCH(QString, birth);
    QFETCH(QString, survive);
    QFETCH(QStringList, arguments);

    constexpr int Generations = 12;
    QVERIFY(PutFile(Path("soup.rle"), SoupRle(width, height, 5, rule)));
    const Outcome outcome = Headless(folder_->path(), arguments << "--generations" << QString::number(Generations)
                                                                << "--csv" << "-" << "--output" << "last.rle"
                                                                << "soup.rle");
    QCOMPARE(outcome.err, QByteArray());
    QCOMPARE(outcome.status, 0);

    BoardState state{};
    try {
        const Pattern soup = ReadPatternAny(Path("soup.rle").toStdString());
        state.current = soup.grid;
        state.wrap = soup.topology->wrap;
    } catch (const FileError &error) {
        QFAIL(error.what());
    }
    state.birth = TableOfCounts(birth);
    state.survive = TableOfCounts(survive);
    const QList<QByteArray> lines = outcome.out.split('\n');
    QCOMPARE(lines.size(), Generations + 4); // header, rows 0..12, summary, ""
    for (int generation = 1; generation <= Generations; ++generation) {
        const Statistics before = state.statistics;
        StepGeneration(state);
        const QByteArray row = QString::asprintf("%d,%d,%d,%d,%d", generation, state.statistics.alive,
                                                 state.statistics.births - before.births,
                                                 state.statistics.deaths - before.deaths,
                                                 int(state.statistics.changes))
                                   .toLatin1();
        QCOMPARE(lines[generation + 1], row);
    }
    try {
        QVERIFY(ReadPatternAny(Path("last.rle").toStdString()).grid == state.current);
    } catch (const FileError &error) {
        QFAIL(error.what());
    }
}

QTEST_GUILESS_MAIN(TestHeadless)
#include "tst_headless.moc"
