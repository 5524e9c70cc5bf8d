// Patterns in and out of the window in the formats people share: opening
// through the open command, a drop and the command line, saving RLE, Copy
// and Paste through the clipboard, and the recent files.
#include "engine/presets.h"
#include "support/boardtext.h"
#include "support/files.h"
#include "support/program.h"
#include "ui/customruledialog.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QMimeData>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QtTest>

namespace {

const QString LifeFilter = "Game of Life files (*.life)";
const QString RleFilter = "RLE files (*.rle)";

// The custom rule's boxes as "birth/survive", '1' for a checked box:
// "000100000/001100000".
QString CustomBoxes()
{
    QString text;
    for (const auto &boxes : {RuleDialog()->birthBoxes, RuleDialog()->surviveBoxes}) {
        if (!text.isEmpty())
            text += '/';
        for (const QCheckBox *box : boxes)
            text += box->isChecked() ? '1' : '0';
    }
    return text;
}

// Everything a load changes, to see that a failed one changed nothing.
struct Snapshot {
    Grid current = State().current;
    Grid saved = State().saved;
    RuleTable birth = State().birth;
    RuleTable survive = State().survive;
    Neighbourhood neighbourhood = State().neighbourhood;
    std::uint16_t alive = State().statistics.alive;
    std::int32_t steps = State().statistics.steps;
    QString rules = Window()->ruleList->currentText();
    QString neighbours = Window()->neighbourhoodList->currentText();
    QString boxes = CustomBoxes();
    QString caption = Window()->windowTitle();

    bool operator==(const Snapshot &) const = default;
};

void PickNeighbourhood(int neighbourhood)
{
    Window()->neighbourhoodList->setCurrentIndex(neighbourhood);
    Window()->chooseNeighbourhood(Window()->neighbourhoodList->currentIndex());
}

// Picks a preset and a neighbourhood from the lists, as with the keyboard.
void PickFromLists(int preset, int neighbourhood)
{
    Window()->ruleList->setCurrentIndex(preset);
    Window()->chooseRule(Window()->ruleList->currentIndex());
    PickNeighbourhood(neighbourhood);
}

// Makes `birth`/`survive` the rule in force through "Custom..." and Done.
void PickCustomRule(const RuleTable &birth, const RuleTable &survive)
{
    RuleDialog()->showRule({birth, survive, EightCell});
    QTimer::singleShot(0, RuleDialog(), [] { RuleDialog()->doneButton->click(); });
    Window()->ruleList->setCurrentIndex(CustomIndex);
    Window()->chooseRule(Window()->ruleList->currentIndex());
}

enum class Route { OpenCommand, Drop, Paste };

const char *RouteName(Route route)
{
    switch (route) {
    case Route::OpenCommand:
        return "open command";
    case Route::Drop:
        return "drop";
    case Route::Paste:
        return "paste";
    }
    return "";
}

QMimeData *FileUrls(const QList<QUrl> &urls)
{
    auto *data = new QMimeData;
    data->setUrls(urls);
    return data;
}

// A drag of `data` entering the window; true when the window takes it.
bool DragEnters(const QMimeData *data)
{
    QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    enter.setAccepted(false);
    QApplication::sendEvent(Window(), &enter);
    return enter.isAccepted();
}

// Drags `urls` onto the board and drops them there.
void DropUrls(const QList<QUrl> &urls)
{
    const std::unique_ptr<QMimeData> data(FileUrls(urls));
    QVERIFY(DragEnters(data.get()));
    const QPoint at = Window()->board->mapTo(Window(), QPoint(300, 300));
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Window(), &drop);
    QVERIFY(drop.isAccepted());
    QCoreApplication::processEvents(); // the file opens once the drop has ended
}

// Loads the pattern `bytes` through `route`; files are written to `path`.
void LoadThrough(Route route, const QString &path, const QByteArray &bytes)
{
    if (route == Route::Paste) {
        QGuiApplication::clipboard()->setText(QString::fromUtf8(bytes));
        Trigger("pasteAction");
        return;
    }
    QVERIFY(PutFile(path, bytes));
    if (route == Route::OpenCommand) {
        FileDialog::nextAnswers = {path};
        Trigger("openAction");
    } else {
        DropUrls({QUrl::fromLocalFile(path)});
    }
}

// The visible entries of File → "Recent files": text, and "(grey)" when
// greyed out.
QStringList RecentEntries()
{
    Window()->refreshRecentFiles();
    QStringList entries;
    for (QAction *entry : Window()->recentMenu->actions())
        entries << entry->text() + (entry->isEnabled() ? "" : " (grey)");
    return entries;
}

} // namespace

class TestPatternExchange : public QObject {
    Q_OBJECT

private slots:
    void opensEachFormat_data();
    void opensEachFormat();
    void failedLoadChangesNothing_data();
    void failedLoadChangesNothing();
    void commandLineAppliesRule();
    void customDialogShowsLoadedRule();
    void saveRleReopens_data();
    void saveRleReopens();
    void saveRleFile_data();
    void saveRleFile();
    void saveFilterChosenInDialog();
    void copyThenPaste();
    void pasteTellsPlaintextFromOwnFormat_data();
    void pasteTellsPlaintextFromOwnFormat();
    void pasteOwnFormatAndEmptyClipboard();
    void editKeysWaitForPopupsAndDialogs();
    void recentFiles();
    void dragTakesOnlyFiles();

private:
    QTemporaryDir dir_;
};

void TestPatternExchange::opensEachFormat_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QPoint>("corner");
    QTest::addColumn<QString>("rows"); // the board from `corner`; the rest is dead
    QTest::addColumn<QString>("rules");
    QTest::addColumn<QString>("neighbours");
    QTest::addColumn<QString>("tables"); // birth/survive in force
    QTest::addColumn<QString>("boxes");  // the custom rule's boxes

    // Before each load the lists show Seeds with four neighbours and the
    // boxes are all clear; a file without a rule keeps that.
    const QString seeds = "Seeds [/2]";
    const QString seedsTables = "001000000/000000000";
    const QString clear = "000000000/000000000";
    QTest::newRow("RLE, preset rule")
        << "glider.rle" << QByteArray("#N Glider\n#C The smallest spaceship.\nx = 3, y = 3, rule = B3/S12345\n"
                                      "bo$2bo$3o!\n")
        << QPoint(28, 28) << ".x./..x/xxx" << "Labirynth [12345/3]" << "Moore's"
        << "000100000/011111000" << "000100000/011111000";
    QTest::newRow("RLE, other rule, parts swapped")
        << "highlife.rle" << QByteArray("x = 3, y = 1, rule = S23/B36\n3o!") << QPoint(28, 29) << "xxx"
        << "Custom..." << "Moore's" << "000100100/001100000" << "000100100/001100000";
    QTest::newRow("RLE, four neighbours, no spaces")
        << "square.rle" << QByteArray("x=2,y=2,rule=B3/S23V\n2o$\n2o!") << QPoint(29, 29) << "xx/xx"
        << "Game of life [23/3]" << "von Neumann's" << "000100000/001100000" << "000100000/001100000";
    QTest::newRow("RLE, bare digits, bounded grid")
        << "replicator.rle" << QByteArray("x = 4, y = 2, rule = 1357/1357:P60,60\no2bo$b2o!")
        << QPoint(28, 29) << "x..x/.xx." << "Replicator [1357/1357]" << "Moore's" << "010101010/010101010"
        << "010101010/010101010";
    QTest::newRow("RLE without a rule")
        << "pair.rle" << QByteArray("x = 3, y = 1\nobo!") << QPoint(28, 29) << "x.x" << seeds << "von Neumann's"
        << seedsTables << clear;
    QTest::newRow("Plaintext")
        << "blinker.cells" << QByteArray("!Name: Blinker\n!\n.O.\n.O\n.O.\n") << QPoint(29, 28) << "x/x/x" << seeds
        << "von Neumann's" << seedsTables << clear;
    QTest::newRow("Life 1.06")
        << "line.lif" << QByteArray("#Life 1.06\n0 0\n1 0\n-1 0\n") << QPoint(28, 29) << "xxx" << seeds
        << "von Neumann's" << seedsTables << clear;
    QTest::newRow("Life 1.05, usual rule")
        << "glider.lif" << QByteArray("#Life 1.05\n#D A glider\n#N\n#P -1 -1\n.*.\n..*\n***\n") << QPoint(28, 28)
        << ".x./..x/xxx" << "Game of life [23/3]" << "Moore's" << "000100000/001100000" << "000100000/001100000";
    QTest::newRow("Life 1.05, #R rule")
        << "pair.lif" << QByteArray("#Life 1.05\n#R 23/36\n#P 0 0\n**\n") << QPoint(29, 29) << "xx" << "Custom..."
        << "Moore's" << "000100100/001100000" << "000100100/001100000";
    QTest::newRow("own format")
        << "own.life" << QByteArray("x x\r\n xo\r\n") << QPoint(0, 0) << "x.x/.xx" << seeds << "von Neumann's"
        << seedsTables << clear;
}

void TestPatternExchange::opensEachFormat()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QPoint, corner);
    QFETCH(QString, rows);
    QFETCH(QString, rules);
    QFETCH(QString, neighbours);
    QFETCH(QString, tables);
    QFETCH(QString, boxes);
    const QStringList rowList = rows.split('/');
    for (Route route : {Route::OpenCommand, Route::Drop}) {
        Program program;
        PickFromLists(4, 1);
        ToggleCell(State(), 0, 59);
        Run().toggleRun();
        Run().tick();
        const Grid started = State().saved;
        LoadThrough(route, dir_.filePath(name), bytes);
        QVERIFY2(program.messages.empty(), qPrintable(program.messages.empty() ? "" : program.messages[0].text));
        QCOMPARE(QString::fromStdString(RowsOf(State().current, corner.x(), corner.y(), int(rowList[0].size()),
                                               int(rowList.size()))),
                 rows);
        QCOMPARE(LiveCells(State().current), int(rows.count('x')));
        QCOMPARE(Window()->windowTitle(), "Tessaly - [" + name + "]");
        QCOMPARE(Window()->ruleList->currentText(), rules);
        QCOMPARE(Window()->neighbourhoodList->currentText(), neighbours);
        QCOMPARE(TableText(State().birth) + "/" + TableText(State().survive), tables);
        QCOMPARE(State().neighbourhood, neighbours == "Moore's" ? EightCell : FourCell);
        QCOMPARE(CustomBoxes(), boxes);
        // Loaded as before: the run stopped, the statistics start afresh,
        // the start pattern is taken at the next Start.
        QVERIFY(!Run().timer().isActive());
        QCOMPARE(State().statistics.steps, 0);
        QCOMPARE(int(State().statistics.alive), int(rows.count('x')));
        QCOMPARE(State().saved, started);
        QCOMPARE(int(State().started), 0);
        QCOMPARE(Window()->board->picture.pixel(10 * corner.x() + 5, 10 * corner.y() + 5) & 0xFFFFFF,
                 rows[0] == 'x' ? 0u : 0xFFFFFFu);
        QCOMPARE(RecentEntries().value(0), "&1 " + dir_.filePath(name));
        if (QTest::currentTestFailed())
            qWarning("through the %s", RouteName(route));
    }
}

void TestPatternExchange::failedLoadChangesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("too large") << "big.rle" << QByteArray("#N Big\nx = 120, y = 80\n120o!")
                               << "The pattern is 120 × 80 cells; the board holds 60 × 60.";
    QTest::newRow("foreign rule") << "generations.rle" << QByteArray("x = 1, y = 1, rule = 23/3/3\no!")
                                  << "The rule \"23/3/3\" is not a two-state life-like rule.";
    QTest::newRow("Klein bottle") << "klein.rle" << QByteArray("x = 1, y = 1, rule = B3/S23:K60,60\no!")
                                  << "The rule \"B3/S23:K60,60\" asks for a Klein bottle; Tessaly's boards are "
                                     "bounded (:P) or a plain torus (:T).";
    QTest::newRow("bad character") << "bad.rle" << QByteArray("x = 3, y = 3\nbo%$\n")
                                   << "RLE line 2: unexpected character '%'.";
    QTest::newRow("Life 1.05 rule") << "hex.lif" << QByteArray("#Life 1.05\n#R 2/2H\n#P 0 0\n*\n")
                                    << "The rule \"2/2H\" is not a two-state life-like rule.";
}

void TestPatternExchange::failedLoadChangesNothing()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    for (Route route : {Route::OpenCommand, Route::Drop, Route::Paste}) {
        Program program;
        QVERIFY(PutFile(dir_.filePath("before.life"), "x"));
        FileDialog::nextAnswers = {dir_.filePath("before.life")};
        Trigger("openAction");
        PickFromLists(6, 1);
        PickCustomRule(TableOfCounts("36"), TableOfCounts("125"));
        ToggleCell(State(), 5, 5);
        Run().toggleRun();
        Run().tick();
        ToggleCell(State(), 7, 7);
        // A drop waits for the event loop, where a running timer could step.
        if (route != Route::Paste)
            Run().toggleRun();
        const Snapshot before;
        LoadThrough(route, dir_.filePath(name), bytes);
        QVERIFY(Snapshot() == before);
        QCOMPARE(program.messages.size(), 1u);
        QCOMPARE(program.messages[0].caption, QString("Tessaly"));
        QCOMPARE(program.messages[0].icon, QMessageBox::Critical);
        QCOMPARE(program.messages[0].text, message);
        // Paste reads nothing before it knows the pattern, so a run goes on.
        if (route == Route::Paste)
            QVERIFY(Run().timer().isActive());
        QCOMPARE(RecentEntries().value(0), "&1 " + dir_.filePath("before.life"));
        if (QTest::currentTestFailed())
            qWarning("through the %s", RouteName(route));
    }
}

void TestPatternExchange::commandLineAppliesRule()
{
    const QString path = dir_.filePath("maze.rle");
    QVERIFY(PutFile(path, "x = 2, y = 1, rule = B3/S1234V\n2o!"));
    Program program({path});
    QVERIFY(program.messages.empty());
    QCOMPARE(QString::fromStdString(RowsOf(State().current, 29, 29, 2, 1)), QString("xx"));
    QCOMPARE(Window()->windowTitle(), QString("Tessaly - [maze.rle]"));
    QCOMPARE(Window()->ruleList->currentText(), QString("Labirynth [12345/3]"));
    QCOMPARE(Window()->neighbourhoodList->currentText(), QString("von Neumann's"));
    QCOMPARE(CustomBoxes(), QString("000100000/011110000"));
    QCOMPARE(RecentEntries(), QStringList{"&1 " + path});
}

void TestPatternExchange::customDialogShowsLoadedRule()
{
    Program program;
    const QString path = dir_.filePath("highlife.rle");
    QVERIFY(PutFile(path, "x = 1, y = 1, rule = B36/S23\no!"));
    FileDialog::nextAnswers = {path};
    Trigger("openAction");
    PickFromLists(0, 0);
    // "Custom..." opens the dialog with the file's rule; Done applies it.
    QString shown;
    QTimer::singleShot(0, RuleDialog(), [&] {
        shown = RuleDialog()->isVisible() ? CustomBoxes() : QString("not shown");
        RuleDialog()->doneButton->click();
    });
    Window()->ruleList->setCurrentIndex(CustomIndex);
    Window()->chooseRule(Window()->ruleList->currentIndex());
    QCOMPARE(shown, QString("000100100/001100000"));
    QCOMPARE(State().birth, TableOfCounts("36"));
    QCOMPARE(State().survive, TableOfCounts("23"));
    QCOMPARE(Window()->ruleList->currentText(), QString("Custom..."));
}

void TestPatternExchange::saveRleReopens_data()
{
    QTest::addColumn<int>("seed");
    QTest::addColumn<int>("preset"); // -1: a random rule through "Custom..."
    QTest::addColumn<int>("neighbourhood");
    QTest::newRow("Labirynth, four neighbours") << 1 << 1 << 1;
    QTest::newRow("Cities and walls, four neighbours") << 2 << 2 << 1;
    QTest::newRow("Tableclothes, eight neighbours") << 3 << 5 << 0;
    for (int seed = 10; seed < 16; ++seed)
        QTest::addRow("random rule %d", seed) << seed << -1 << seed % 2;
    QTest::newRow("empty board") << 0 << 0 << 0;
}

void TestPatternExchange::saveRleReopens()
{
    QFETCH(int, seed);
    QFETCH(int, preset);
    QFETCH(int, neighbourhood);
    Program program;
    const Grid board = seed ? RandomGrid(std::uint64_t(seed)) : Grid{};
    State().current = board;
    if (preset >= 0) {
        PickFromLists(preset, neighbourhood);
    } else {
        QRandomGenerator random{quint32(seed)};
        RuleTable birth{}, survive{};
        for (int n = 0; n < 9; ++n) {
            birth[n] = std::uint8_t(random.bounded(2));
            survive[n] = std::uint8_t(random.bounded(2));
        }
        PickCustomRule(birth, survive);
        PickNeighbourhood(neighbourhood);
    }
    const RuleTable birth = State().birth;
    const RuleTable survive = State().survive;
    const QString rules = Window()->ruleList->currentText();
    const QString name = QString("board%1").arg(seed);
    Files().saveDialog->chosenFilter = RleFilter;
    FileDialog::nextAnswers = {dir_.filePath(name)};
    Trigger("saveAction");
    QVERIFY(program.messages.empty());
    QVERIFY(Contents(dir_.filePath(name + ".rle")).startsWith("#N " + name.toUtf8() + "\n#C "));

    Trigger("newGameAction");
    PickFromLists(4, 1 - neighbourhood);
    FileDialog::nextAnswers = {dir_.filePath(name + ".rle")};
    Trigger("openAction");
    QVERIFY(program.messages.empty());
    QCOMPARE(State().current, board);
    QCOMPARE(Window()->ruleList->currentText(), rules);
    QCOMPARE(Window()->neighbourhoodList->currentIndex(), neighbourhood);
    QCOMPARE(int(State().neighbourhood), neighbourhood);
    // With four neighbours no cell counts more than 4.
    const int counts = neighbourhood == 1 ? 5 : 9;
    QCOMPARE(TableText(State().birth).left(counts), TableText(birth).left(counts));
    QCOMPARE(TableText(State().survive).left(counts), TableText(survive).left(counts));
    if (preset >= 0) {
        QCOMPARE(State().birth, birth);
        QCOMPARE(State().survive, survive);
    }
}

void TestPatternExchange::saveRleFile_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("no extension") << "glider" << "glider.rle" << "#N glider";
    QTest::newRow("already .rle") << "glider.rle" << "glider.rle" << "#N glider";
    QTest::newRow(".life") << "glider.life" << "glider.life.rle" << "#N glider.life";
    QTest::newRow("case differs") << "a.RLE" << "a.RLE.rle" << "#N a.RLE";
}

void TestPatternExchange::saveRleFile()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QFETCH(QString, firstLine);
    Program program;
    State().current = GridFromRows({".x", "..x", "xxx"}, 0, 0);
    State().current[CellIndex(59, 59)] = 1;
    PickFromLists(7, 1);
    QVERIFY(PutFile(dir_.filePath(written), "old"));
    Run().toggleRun();
    Files().saveDialog->chosenFilter = RleFilter;
    FileDialog::nextAnswers = {dir_.filePath(chosen)};
    Trigger("saveAction");
    QVERIFY(program.messages.empty());
    QVERIFY(!Run().timer().isActive());
    QCOMPARE(Contents(dir_.filePath(written)), (firstLine + "\n"
                                                "#C Written by Tessaly.\n"
                                                "x = 60, y = 60, rule = B1/S1V\n"
                                                "bo$2bo$3o57$59bo!\n")
                                                   .toUtf8());
    QCOMPARE(Window()->windowTitle(), QString("Tessaly"));
    QCOMPARE(RecentEntries().value(0), "&1 " + dir_.filePath(written));

    // Errors are reported as for the own format.
    QDir(dir_.path()).mkpath("folder.rle");
    FileDialog::nextAnswers = {dir_.filePath("folder"), dir_.filePath("nowhere/a")};
    Trigger("saveAction");
    Trigger("saveAction");
    QCOMPARE(program.messages.size(), 2u);
    QCOMPARE(program.messages[0].text, QString("I/O error 21."));
    QCOMPARE(program.messages[1].text, QString("Invalid filename."));
}

void TestPatternExchange::saveFilterChosenInDialog()
{
    Program program;
    QVERIFY(Program::ShowActive());
    QCOMPARE(Files().saveDialog->nameFilters(), (QStringList{LifeFilter, RleFilter}));
    State().current = GridFromRows({"xx"});
    QStringList shownFilters;
    auto answer = [&](const QString &filter, const QString &name) {
        QTimer::singleShot(0, [&, filter, name] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            shownFilters << dialog->selectedNameFilter();
            dialog->selectNameFilter(filter);
            // Typed into the name field, which has the focus.
            auto *field = dialog->findChild<QLineEdit *>("fileNameEdit");
            QVERIFY(field);
            field->setText(dir_.filePath(name));
            QMetaObject::invokeMethod(dialog, "accept");
        });
        Trigger("saveAction");
    };
    answer(RleFilter, "chosen");
    answer(RleFilter, "again");
    answer(LifeFilter, "plain");
    QCOMPARE(shownFilters, (QStringList{LifeFilter, RleFilter, RleFilter}));
    QVERIFY(Contents(dir_.filePath("chosen.rle")).contains("\nx = 60, y = 60, rule = B3/S23\n2o!\n"));
    QVERIFY(QFile::exists(dir_.filePath("again.rle")));
    QCOMPARE(Contents(dir_.filePath("plain.life")).size(), 3720);
}

void TestPatternExchange::copyThenPaste()
{
    Program program;
    QVERIFY(Program::ShowActive());
    const Grid board = RandomGrid(7);
    State().current = board;
    PickFromLists(6, 1); // Pyramides
    QTest::keyClick(Window(), Qt::Key_C, Qt::ControlModifier);
    QVERIFY(QGuiApplication::clipboard()->text().startsWith(
        "#C Written by Tessaly.\nx = 60, y = 60, rule = B12/S1234V\n"));

    // Changed and running when the copy comes back.
    Run().toggleRun();
    Run().tick();
    PickFromLists(3, 0);
    const Grid started = State().saved;
    QTest::keyClick(Window(), Qt::Key_V, Qt::ControlModifier);
    QVERIFY(program.messages.empty());
    QCOMPARE(State().current, board);
    QCOMPARE(Window()->ruleList->currentText(), QString("Pyramides (by Pelmar) [12345/12]"));
    QCOMPARE(Window()->neighbourhoodList->currentText(), QString("von Neumann's"));
    QCOMPARE(State().birth, PresetTable[6].birth);
    QCOMPARE(State().survive, PresetTable[6].survive);
    QCOMPARE(Window()->windowTitle(), QString("Tessaly - [clipboard]"));
    QVERIFY(!Run().timer().isActive());
    QCOMPARE(State().statistics.steps, 0);
    QCOMPARE(State().saved, started);
    // The next Start takes the pasted board as the start pattern.
    Run().toggleRun();
    Run().tick();
    Trigger("resetAction");
    QCOMPARE(State().current, board);

    // A copy names the pattern last loaded; pasting adds no recent file.
    Trigger("copyAction");
    QVERIFY(QGuiApplication::clipboard()->text().startsWith("#N clipboard\n#C "));
    QCOMPARE(RecentEntries(), QStringList());
}

void TestPatternExchange::pasteTellsPlaintextFromOwnFormat_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPoint>("corner");
    QTest::addColumn<QString>("rows");
    QTest::newRow("Plaintext with a name") << "!Name: Glider\n!\n.O.\n..O\nOOO\n" << QPoint(28, 28)
                                           << ".x./..x/xxx";
    QTest::newRow("bare Plaintext, blanks around") << "\r\n  \r\n.O. \r\n..O\r\nOOO" << QPoint(28, 28)
                                                   << ".x./..x/xxx";
    // Any other character makes it the own format: '.' and '!' are alive.
    QTest::newRow("own format with dots") << ".x\n!o" << QPoint(0, 0) << "xx/xx";
    QTest::newRow("own format, leading blanks") << "  .\n!Name" << QPoint(0, 0) << "..x../xxxxx";
}

void TestPatternExchange::pasteTellsPlaintextFromOwnFormat()
{
    QFETCH(QString, text);
    QFETCH(QPoint, corner);
    QFETCH(QString, rows);
    Program program;
    QGuiApplication::clipboard()->setText(text);
    Trigger("pasteAction");
    QVERIFY(program.messages.empty());
    const QStringList rowList = rows.split('/');
    QCOMPARE(QString::fromStdString(RowsOf(State().current, corner.x(), corner.y(), int(rowList[0].size()),
                                           int(rowList.size()))),
             rows);
    QCOMPARE(LiveCells(State().current), int(rows.count('x')));
}

void TestPatternExchange::pasteOwnFormatAndEmptyClipboard()
{
    Program program;
    PickFromLists(2, 0);
    QGuiApplication::clipboard()->setText("x x\r\n\r\n  xx");
    Trigger("pasteAction");
    QVERIFY(program.messages.empty());
    QCOMPARE(RowsOf(State().current, 0, 0, 4, 3), std::string("x.x./..../..xx"));
    QCOMPARE(LiveCells(State().current), 4);
    QCOMPARE(Window()->ruleList->currentText(), QString("Cities and walls [2345/45678]"));

    Run().toggleRun();
    for (const QString &text : {QString(), QString(" \r\n\t")}) {
        QGuiApplication::clipboard()->setText(text);
        const Snapshot before;
        Trigger("pasteAction");
        QVERIFY(Snapshot() == before);
        QVERIFY(Run().timer().isActive());
    }
    QCOMPARE(program.messages.size(), 2u);
    QCOMPARE(program.messages[1].text, QString("The clipboard holds no pattern."));
}

void TestPatternExchange::editKeysWaitForPopupsAndDialogs()
{
    Program program;
    QVERIFY(Program::ShowActive());
    QGuiApplication::clipboard()->setText("x = 1, y = 1\no!");
    Window()->ruleList->showPopup();
    QWidget *popup = QApplication::activePopupWidget();
    QVERIFY(popup);
    QTest::keyClick(popup->windowHandle(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(LiveCells(State().current), 0);
    Window()->ruleList->hidePopup();

    bool pastedUnderDialog = true;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        pastedUnderDialog = LiveCells(State().current) != 0;
        dialog->reject();
    });
    Trigger("openAction");
    QVERIFY(!pastedUnderDialog);

    // With the dialog gone the key pastes again.
    QApplication::setActiveWindow(Window());
    QVERIFY(QTest::qWaitForWindowActive(Window()));
    QTest::keyClick(Window(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(LiveCells(State().current), 1);
}

void TestPatternExchange::recentFiles()
{
    Program program;
    QCOMPARE(RecentEntries(), QStringList());
    QVERIFY(!Window()->recentMenu->menuAction()->isEnabled());

    auto open = [](const QString &path) {
        FileDialog::nextAnswers = {path};
        Trigger("openAction");
    };
    QStringList paths;
    for (int i = 1; i <= 10; ++i) {
        paths << dir_.filePath(QString("f%1.life").arg(i));
        QVERIFY(PutFile(paths.last(), QByteArray(i, 'x')));
        open(paths.last());
    }
    auto entries = [&](std::initializer_list<int> files) {
        QStringList expected;
        for (int file : files)
            expected << QString("&%1 %2").arg(expected.size() + 1).arg(paths[file - 1]);
        return expected;
    };
    QCOMPARE(RecentEntries(), entries({10, 9, 8, 7, 6, 5, 4, 3}));
    QVERIFY(Window()->recentMenu->menuAction()->isEnabled());
    open(paths[4]); // f5 again: first, and listed once
    QCOMPARE(RecentEntries(), entries({5, 10, 9, 8, 7, 6, 4, 3}));

    // A file saved comes first too; a missing one is greyed out.
    FileDialog::nextAnswers = {dir_.filePath("f11")};
    Trigger("saveAction");
    paths << dir_.filePath("f11.life");
    QVERIFY(QFile::remove(paths[8]));
    QStringList expected = entries({11, 5, 10, 9, 8, 7, 6, 4});
    expected[3] += " (grey)";
    QCOMPARE(RecentEntries(), expected);

    // The submenu decides it when it is shown: a file restored while the
    // File menu is open is no longer grey.
    QVERIFY(PutFile(paths[8], "x"));
    emit Window()->recentMenu->aboutToShow();
    QVERIFY(Window()->recentMenu->actions()[3]->isEnabled());
    QVERIFY(QFile::remove(paths[8]));
    emit Window()->recentMenu->aboutToShow();
    QVERIFY(!Window()->recentMenu->actions()[3]->isEnabled());

    // Choosing one opens it.
    Window()->recentMenu->actions().last()->trigger();
    QCOMPARE(Window()->windowTitle(), QString("Tessaly - [f4.life]"));
    QCOMPARE(LiveCells(State().current), 4);
    QCOMPARE(RecentEntries().first(), "&1 " + paths[3]);

    // Kept in the user's settings: the next start shows the same list.
    const QStringList before = RecentEntries();
    program.Restart();
    QCOMPARE(RecentEntries(), before);
    QVERIFY(QFile::exists(program.SettingsFolder() + "/Tessaly/Tessaly.conf"));
    QVERIFY(program.messages.empty());
}

void TestPatternExchange::dragTakesOnlyFiles()
{
    Program program;
    const QString path = dir_.filePath("dropped.rle");
    QVERIFY(PutFile(path, "x = 1, y = 1\no!"));
    for (const QList<QUrl> &urls :
         {QList<QUrl>{QUrl::fromLocalFile(dir_.path())}, QList<QUrl>{QUrl::fromLocalFile(dir_.filePath("none.rle"))},
          QList<QUrl>{QUrl("http://example.invalid/a.rle")}, QList<QUrl>{}}) {
        const std::unique_ptr<QMimeData> data(FileUrls(urls));
        QVERIFY2(!DragEnters(data.get()), qPrintable(urls.value(0).toString()));
    }
    const std::unique_ptr<QMimeData> text(new QMimeData);
    text->setText(path);
    QVERIFY(!DragEnters(text.get()));

    // Of several files the first is opened.
    DropUrls({QUrl::fromLocalFile(path), QUrl::fromLocalFile(dir_.filePath("none.rle"))});
    QCOMPARE(Window()->windowTitle(), QString("Tessaly - [dropped.rle]"));
    QCOMPARE(LiveCells(State().current), 1);
    QVERIFY(program.messages.empty());
}

QTEST_MAIN(TestPatternExchange)
#include "tst_patternexchange.moc"
