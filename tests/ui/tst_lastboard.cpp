// The board kept at quit and File → "Reopen last board".
#include "support/boardtext.h"
#include "support/files.h"
#include "support/program.h"

#include <QtTest>

#include <sys/stat.h>

namespace {

enum class Quit { EscKey, QuitCommand, CloseBox };

void QuitBy(Quit way)
{
    switch (way) {
    case Quit::EscKey:
        QTest::keyClick(Window(), Qt::Key_Escape);
        break;
    case Quit::QuitCommand:
        Trigger("quitAction");
        break;
    case Quit::CloseBox:
        // Closed as a window manager's close box closes it: through the
        // native window.
        Window()->windowHandle()->close();
        break;
    }
}

QString StateFolder()
{
    return qEnvironmentVariable("XDG_STATE_HOME");
}

bool ReopenEnabled()
{
    return Window()->reopenLastBoardAction->isEnabled();
}

// File → "Earlier boards" as the File menu shows it: each item's text with
// the time it was kept left out ("60 × 60"), "(greyed)" when the submenu is.
QStringList EarlierBoards()
{
    Window()->refreshEarlierBoards();
    QStringList shown;
    if (!Window()->earlierBoardsMenu->menuAction()->isEnabled())
        shown << "(greyed)";
    static const QRegularExpression Kept("^kept \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d, ");
    for (const QAction *item : Window()->earlierBoardsMenu->actions()) {
        QString text = item->text();
        shown << (text.contains(Kept) ? text.remove(Kept) : "unexpected: " + text);
    }
    return shown;
}

// The earlier board listed at `index`, reopened as the menu reopens it.
void ReopenEarlier(int index)
{
    Window()->refreshEarlierBoards();
    Window()->earlierBoardsMenu->actions().value(index)->trigger();
}

} // namespace

class TestLastBoard : public QObject {
    Q_OBJECT

private slots:
    void quitKeepsBoardForReopen_data();
    void quitKeepsBoardForReopen();
    void reopenIsOneStepAfterEdits();
    void unwritableStateFolderDoesNotStopQuit_data();
    void unwritableStateFolderDoesNotStopQuit();
    void damagedFileIsReported_data();
    void damagedFileIsReported();
    void stateFolderFromEnvironment_data();
    void stateFolderFromEnvironment();
    void untouchedStartKeepsTheBoard_data();
    void untouchedStartKeepsTheBoard();
    void openingAFileCounts_data();
    void openingAFileCounts();
    void fiveBoardsKept();
};

void TestLastBoard::quitKeepsBoardForReopen_data()
{
    QTest::addColumn<Quit>("way");
    QTest::addColumn<Topology>("board");
    QTest::addColumn<QString>("rule"); // birth counts, survival counts, neighbourhood
    QTest::addColumn<int>("generations"); // stepped after drawing: the run's start pattern stays

    QTest::newRow("Esc, start-up board") << Quit::EscKey << Topology{} << "3 23 8" << 0;
    QTest::newRow("menu, wrapping 100 x 80, run started")
        << Quit::QuitCommand << Topology{100, 80, true} << "36 23 8" << 2;
    QTest::newRow("close box, four neighbours, 4096 x 10, run started")
        << Quit::CloseBox << Topology{4096, 10, false} << "13 024 4" << 1;
}

void TestLastBoard::quitKeepsBoardForReopen()
{
    QFETCH(Quit, way);
    QFETCH(Topology, board);
    QFETCH(QString, rule);
    QFETCH(int, generations);

    Program program;
    QVERIFY(Program::ShowActive());
    QVERIFY(!ReopenEnabled());
    Model().setTopology(board);
    const QStringList counts = rule.split(' ');
    Model().setRule(Rule{TableOfCounts(counts[0]), TableOfCounts(counts[1]),
                         counts[2] == "4" ? FourCell : EightCell});
    // A glider at the top left and a blinker across the board's right edge.
    for (const QPoint cell : {QPoint(1, 0), QPoint(2, 1), QPoint(0, 2), QPoint(1, 2), QPoint(2, 2),
                              QPoint(board.width - 1, 5), QPoint(board.width - 1, 6), QPoint(board.width - 1, 7)})
        Model().toggleCell(cell.x(), cell.y());
    if (generations > 0) {
        Run().toggleRun();
        QTRY_VERIFY(State().statistics.steps >= generations);
        Run().toggleRun();
    }
    const BoardState before = State();
    QCOMPARE(bool(before.started), generations > 0);

    QuitBy(way);
    QVERIFY(!Window()->isVisible());
    QVERIFY(program.messages.empty());

    // Start-up is as before: an empty board, and the kept one offered.
    program.Restart();
    QCOMPARE(Model().topology(), Topology{});
    QCOMPARE(LiveCells(State().current), 0);
    QVERIFY(ReopenEnabled());
    Trigger("reopenLastBoardAction");
    QVERIFY(program.messages.empty());
    QCOMPARE(Model().topology(), board);
    QCOMPARE(State().current, before.current);
    QCOMPARE(State().birth, before.birth);
    QCOMPARE(State().survive, before.survive);
    QCOMPARE(State().neighbourhood, before.neighbourhood);
    QCOMPARE(State().statistics.alive, before.statistics.alive);
    QCOMPARE(State().statistics.steps, 0);
    QCOMPARE(Window()->windowTitle(), "Tessaly - [last board]");
    // The run goes on from its start pattern: a generation, then Reset goes
    // back to that pattern, or without one to the board reopened.
    Run().toggleRun();
    QTRY_VERIFY(State().statistics.steps > 0);
    Run().toggleRun();
    Trigger("resetAction");
    QCOMPARE(State().current, generations > 0 ? before.saved : before.current);

    // One step, back to the start-up board.
    Trigger("undoAction");
    Trigger("undoAction");
    QVERIFY(!Model().canUndo());
    QCOMPARE(Model().topology(), Topology{});
    QCOMPARE(LiveCells(State().current), 0);
    QCOMPARE(Window()->windowTitle(), "Tessaly");
}

void TestLastBoard::reopenIsOneStepAfterEdits()
{
    Program program;
    Model().toggleCell(5, 5);
    Trigger("quitAction");
    program.Restart();
    Model().toggleCell(7, 7);
    Model().toggleCell(8, 8);
    Trigger("reopenLastBoardAction");
    QCOMPARE(QString::fromStdString(RowsOf(State().current, 4, 4, 5, 5)), "...../.x.../...../...../.....");
    Trigger("undoAction");
    QCOMPARE(QString::fromStdString(RowsOf(State().current, 4, 4, 5, 5)), "...../...../...../...x./....x");
    Trigger("redoAction");
    QCOMPARE(QString::fromStdString(RowsOf(State().current, 4, 4, 5, 5)), "...../.x.../...../...../.....");
}

void TestLastBoard::unwritableStateFolderDoesNotStopQuit_data()
{
    QTest::addColumn<QString>("blocker");
    QTest::newRow("Tessaly is a file") << "file";
    QTest::newRow("last-board.rle is a folder") << "folder";
    QTest::newRow("state folder not writable (unprivileged)") << "mode";
}

void TestLastBoard::unwritableStateFolderDoesNotStopQuit()
{
    QFETCH(QString, blocker);
    Program program;
    const QString tessaly = StateFolder() + "/Tessaly";
    QVERIFY(QDir().mkpath(StateFolder()));
    if (blocker == "file")
        QVERIFY(PutFile(tessaly, "not a folder"));
    else if (blocker == "folder")
        QVERIFY(QDir().mkpath(tessaly + "/last-board.rle"));
    else
        QCOMPARE(::chmod(QFile::encodeName(StateFolder()).constData(), 0555), 0);
    Model().toggleCell(5, 5);
    QVERIFY(Program::ShowActive());

    // As root the child takes an unprivileged user, for whom the folder is
    // closed.
    const QString outcome = AsUnprivilegedUser([&] {
        Trigger("quitAction");
        return QString("visible %1, messages %2").arg(Window()->isVisible()).arg(program.messages.size());
    });
    QCOMPARE(outcome, "visible 0, messages 0");
    if (blocker == "file")
        QCOMPARE(Contents(tessaly), "not a folder");
    else if (blocker == "folder")
        QVERIFY(QFileInfo(tessaly + "/last-board.rle").isDir());
    else
        QVERIFY(!QFile::exists(tessaly));
}

void TestLastBoard::damagedFileIsReported_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("bad run") << QByteArray("x = 3, y = 3, rule = B3/S23\nbo$2b%o!")
                             << "RLE line 2: unexpected character '%'.";
    QTest::newRow("start pattern on another board")
        << QByteArray("x = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n#N start pattern\n"
                      "x = 3, y = 3, rule = B3/S23:T60,60\nbo$2bo$3o!\n")
        << "The start pattern does not fit the board.";
}

void TestLastBoard::damagedFileIsReported()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    Program program;
    QVERIFY(QDir().mkpath(StateFolder() + "/Tessaly"));
    QVERIFY(PutFile(StateFolder() + "/Tessaly/last-board.rle", bytes));
    program.Restart();
    Model().toggleCell(5, 5);
    Trigger("reopenLastBoardAction");
    QCOMPARE(program.messages.size(), std::size_t{1});
    QCOMPARE(program.messages[0].text, message);
    QCOMPARE(LiveCells(State().current), 1);
    QCOMPARE(Window()->windowTitle(), "Tessaly");
}

void TestLastBoard::stateFolderFromEnvironment_data()
{
    // XDG_STATE_HOME, relative to the test's own folder; "-" unset.
    QTest::addColumn<QString>("stateHome");
    QTest::addColumn<QString>("expected"); // relative to that folder
    QTest::newRow("set") << "/elsewhere/state" << "elsewhere/state/Tessaly/last-board.rle";
    QTest::newRow("unset") << "-" << "home/.local/state/Tessaly/last-board.rle";
    QTest::newRow("empty") << "" << "home/.local/state/Tessaly/last-board.rle";
    QTest::newRow("relative, which does not count") << "relative"
                                                     << "home/.local/state/Tessaly/last-board.rle";
}

void TestLastBoard::stateFolderFromEnvironment()
{
    QFETCH(QString, stateHome);
    QFETCH(QString, expected);
    QTemporaryDir root;
    const QByteArray home = qgetenv("HOME");
    const QString workingFolder = QDir::currentPath();
    Program program;
    const QByteArray programState = qgetenv("XDG_STATE_HOME");
    qputenv("HOME", QFile::encodeName(root.filePath("home")));
    if (stateHome == "-")
        qunsetenv("XDG_STATE_HOME");
    else
        qputenv("XDG_STATE_HOME", QFile::encodeName(stateHome.startsWith('/') ? root.path() + stateHome : stateHome));
    QVERIFY(QDir::setCurrent(root.path()));
    Model().toggleCell(5, 5);
    Trigger("quitAction");
    QDir::setCurrent(workingFolder);
    qputenv("HOME", home);
    qputenv("XDG_STATE_HOME", programState);
    QVERIFY(program.messages.empty());
    QVERIFY2(QFile::exists(root.filePath(expected)), qPrintable(expected));
    QCOMPARE(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{expected.section('/', 0, 0)});
}

void TestLastBoard::untouchedStartKeepsTheBoard_data()
{
    QTest::addColumn<Quit>("way");
    QTest::newRow("Esc") << Quit::EscKey;
    QTest::newRow("menu") << Quit::QuitCommand;
    QTest::newRow("close box") << Quit::CloseBox;
}

// A start that changes nothing, or changes the board and back, keeps no
// board: the one drawn before is reopened, and none is listed as earlier.
void TestLastBoard::untouchedStartKeepsTheBoard()
{
    QFETCH(Quit, way);
    Program program;
    QVERIFY(Program::ShowActive());
    Model().toggleCell(3, 4);
    Model().toggleCell(4, 4);
    const Grid drawn = State().current;
    QuitBy(way);

    program.Restart();
    QVERIFY(Program::ShowActive());
    QuitBy(way);
    program.Restart();
    QVERIFY(Program::ShowActive());
    Model().setTopology(Topology{100, 80, true});
    Model().toggleCell(9, 9);
    Trigger("undoAction");
    Trigger("undoAction");
    QuitBy(way);

    program.Restart();
    QCOMPARE(EarlierBoards(), QStringList{"(greyed)"});
    Trigger("reopenLastBoardAction");
    QVERIFY(program.messages.empty());
    QCOMPARE(State().current, drawn);
}

// Opening a file is a change, even of a board like the one at start-up: the
// file's empty board is kept, and the drawing before it becomes an earlier
// board.
void TestLastBoard::openingAFileCounts_data()
{
    QTest::addColumn<bool>("commandLine"); // the file named when starting, else opened later
    QTest::newRow("opened") << false;
    QTest::newRow("named on the command line") << true;
}

void TestLastBoard::openingAFileCounts()
{
    QFETCH(bool, commandLine);
    Program program;
    Model().toggleCell(3, 4);
    const Grid drawn = State().current;
    Trigger("quitAction");
    const QString empty = StateFolder() + "/empty.rle";
    QVERIFY(PutFile(empty, "x = 60, y = 60, rule = B3/S23\n!\n"));
    if (commandLine) {
        program.Restart({empty});
    } else {
        program.Restart();
        Window()->openFile(empty);
    }
    QCOMPARE(Window()->windowTitle(), "Tessaly - [empty.rle]");
    QCOMPARE(LiveCells(State().current), 0);
    Trigger("quitAction");

    program.Restart();
    Trigger("reopenLastBoardAction");
    QCOMPARE(LiveCells(State().current), 0);
    QCOMPARE(EarlierBoards(), QStringList{"60 × 60"});
    ReopenEarlier(0);
    QVERIFY(program.messages.empty());
    QCOMPARE(State().current, drawn);
    QCOMPARE(Window()->windowTitle(), "Tessaly - [earlier board]");
}

// Six boards kept in turn: the newest is the last board, the four before it
// are listed newest first with their sizes, the first is dropped; keeping a
// board like the newest adds none.
void TestLastBoard::fiveBoardsKept()
{
    Program program;
    const QList<Topology> boards{{60, 60, false}, {70, 60, false}, {80, 60, true},
                                 {90, 60, false}, {100, 60, true}, {110, 60, false}};
    for (const Topology &board : boards) {
        Model().setTopology(board);
        Model().toggleCell(board.width - 1, 0);
        Trigger("quitAction");
        program.Restart();
    }
    QVERIFY(program.messages.empty());
    const QStringList earlier{"100 × 60, wrapping", "90 × 60", "80 × 60, wrapping", "70 × 60"};
    QCOMPARE(EarlierBoards(), earlier);
    QCOMPARE(QDir(StateFolder() + "/Tessaly").entryList(QDir::Files | QDir::Hidden),
             (QStringList{"earlier-board-1.rle", "earlier-board-2.rle", "earlier-board-3.rle",
                          "earlier-board-4.rle", "last-board.rle"}));

    // The newest reopened and kept again: nothing moves.
    Trigger("reopenLastBoardAction");
    QCOMPARE(Model().topology(), boards[5]);
    Trigger("quitAction");
    program.Restart();
    QCOMPARE(EarlierBoards(), earlier);

    for (int index = 0; index < 4; ++index) {
        ReopenEarlier(index);
        QCOMPARE(Model().topology(), boards[4 - index]);
        QCOMPARE(LiveCells(State().current), 1);
        QVERIFY(State().current[State().current.Index(boards[4 - index].width - 1, 0)] != 0);
    }
    QVERIFY(program.messages.empty());
}

QTEST_MAIN(TestLastBoard)
#include "tst_lastboard.moc"
