#include "engine/presets.h"
#include "patterns/patternfile.h"
#include "support/boardtext.h"
#include "support/files.h"
#include "support/program.h"
#include "ui/aboutwindow.h"
#include "ui/customruledialog.h"
#include "view/bitmapfile.h"
#include "view/boardpicture.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QClipboard>
#include <QtTest>

#include <unistd.h>


namespace {

// The board, start pattern, statistics and caption, to see that a failed
// command left them alone.
struct Snapshot {
    Grid current = State().current;
    Grid saved = State().saved;
    std::uint16_t alive = State().statistics.alive;
    std::int32_t steps = State().statistics.steps;
    QString caption = Window()->windowTitle();

    bool operator==(const Snapshot &) const = default;
};

} // namespace

class TestFileCommands : public QObject {
    Q_OBJECT

private slots:
    void boardNamedByTheFile();
    void saveAppliesExtension_data();
    void saveAppliesExtension();
    void saveRemembersChosenName();
    void saveCancelledKeepsRunning();
    void loadLenientFile();
    void loadThenReset();
    void loadDoesNothing_data();
    void loadDoesNothing();
    void failedLoadLeavesEverything();
    void saveErrors_data();
    void saveErrors();
    void savesThroughLinks_data();
    void savesThroughLinks();
    void exportWritesPicture();
    void exportWritesPng_data();
    void exportWritesPng();
    void exportCancelledLeavesRunPaused();
    void exportErrors();
    void failedExportKeepsOldFile();
    void customRuleFromList_data();
    void customRuleFromList();
    void openDialogRefusesMissingFile();
    void dialogShowsRememberedChoice_data();
    void dialogShowsRememberedChoice();
    void aboutOpensAndCloses();

private:
    QTemporaryDir dir_;
};

void TestFileCommands::saveAppliesExtension_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("no extension") << "glider" << "glider.life";
    QTest::newRow("other extension") << "glider.txt" << "glider.txt.life";
    QTest::newRow("case differs") << "a.Life" << "a.Life.life";
    QTest::newRow("already .life") << "b.life" << "b.life";
    QTest::newRow("bare dot") << "a." << "a..life";
}

void TestFileCommands::saveAppliesExtension()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    Program program;
    ToggleCell(State(), 2, 0);
    QVERIFY(PutFile(dir_.filePath(written), "old"));
    FileDialog::nextAnswers = {dir_.filePath(chosen)};
    Trigger("saveAction");
    const QByteArray bytes = Contents(dir_.filePath(written));
    QCOMPARE(bytes.size(), 3720);
    QCOMPARE(bytes.left(5), QByteArray("  x  "));
    QCOMPARE(Window()->windowTitle(), QString("Tessaly"));
    QVERIFY(program.messages.empty());
}

void TestFileCommands::saveRemembersChosenName()
{
    Program program;
    QCOMPARE(Files().saveDialog->fileName, QString("Game of life"));
    QCOMPARE(Files().pictureDialog->fileName, QString("Game of fife"));
    QCOMPARE(Files().openDialog->fileName, QString());
    QCOMPARE(Files().openDialog->nameFilters(),
             (QStringList{"Game of Life files (*.life)", "Text files (*.txt)", "RLE files (*.rle)",
                          "Plaintext files (*.cells)", "Life 1.05 and 1.06 files (*.lif)", "Macrocell files (*.mc)",
                          "All files (*)"}));
    QCOMPARE(Files().pictureDialog->nameFilters(), (QStringList{"Bitmap (*.bmp)", "PNG images (*.png)"}));
    QCOMPARE(Files().pictureDialog->dialog()->nameFilters(), (QStringList{"Bitmap (*.bmp)", "PNG images (*.png)"}));
    QVERIFY(Files().saveDialog->dialog()->testOption(QFileDialog::DontConfirmOverwrite));
    FileDialog::nextAnswers = {dir_.filePath("glider")};
    Trigger("saveAction");
    QCOMPARE(Files().saveDialog->fileName, dir_.filePath("glider"));
    QVERIFY(QFile::exists(dir_.filePath("glider.life")));
}

void TestFileCommands::saveCancelledKeepsRunning()
{
    Program program;
    Run().toggleRun();
    FileDialog::nextAnswers = {std::nullopt};
    Trigger("saveAction");
    QVERIFY(Run().timer().isActive());
    FileDialog::nextAnswers = {QString()};
    Trigger("saveAction");
    QVERIFY(Run().timer().isActive());
}

void TestFileCommands::loadLenientFile()
{
    Program program;
    const QString path = dir_.filePath("gun.txt");
    QVERIFY(PutFile(path, "o#\n\tX\r\n\x1a xxx"));
    Run().toggleRun();
    Run().tick();
    FileDialog::nextAnswers = {path};
    Trigger("openAction");
    QCOMPARE(RowsOf(State().current, 0, 0, 3, 3), std::string("xx./xx./..."));
    QCOMPARE(LiveCells(State().current), 4);
    QCOMPARE(Window()->windowTitle(), QString("Tessaly - [gun.txt]"));
    QVERIFY(!Run().timer().isActive());
    QCOMPARE(State().statistics.steps, 0);
    QCOMPARE(State().statistics.alive, 4);
    QCOMPARE(State().statistics.dead, 3596);
    QCOMPARE(Window()->panelText(MainWindow::StepPanel), QString("Step: 0"));
    QCOMPARE(Window()->board->picture.pixel(5, 5) & 0xFFFFFF, 0u);
    // New game keeps the caption.
    Trigger("newGameAction");
    QCOMPARE(Window()->windowTitle(), QString("Tessaly - [gun.txt]"));
}

void TestFileCommands::loadThenReset()
{
    Program program;
    const QString path = dir_.filePath("dots.life");
    QVERIFY(PutFile(path, "x x"));
    ToggleCell(State(), 30, 30);
    Run().toggleRun(); // remembers the single cell
    FileDialog::nextAnswers = {path};
    Trigger("openAction");
    Trigger("resetAction"); // before any Start: the pattern from before the load
    QCOMPARE(LiveCells(State().current), 1);
    QCOMPARE(int(CellAt(State(), 30, 30)), 1);

    FileDialog::nextAnswers = {path};
    Trigger("openAction");
    Run().toggleRun();
    Run().tick();
    Trigger("resetAction");
    QCOMPARE(RowsOf(State().current, 0, 0, 3, 1), std::string("x.x"));
}

void TestFileCommands::loadDoesNothing_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("cancelled") << "<cancel>";
    QTest::newRow("empty name") << "";
    QTest::newRow("missing file") << dir_.filePath("missing.life");
    QTest::newRow("folder") << dir_.path();
}

void TestFileCommands::loadDoesNothing()
{
    QFETCH(QString, answer);
    Program program;
    ToggleCell(State(), 5, 5);
    Run().toggleRun();
    const Snapshot before;
    FileDialog::nextAnswers = {answer == "<cancel>" ? std::nullopt : std::optional<QString>(answer)};
    Trigger("openAction");
    QVERIFY(Snapshot() == before);
    QVERIFY(Run().timer().isActive());
    QVERIFY(program.messages.empty());
}

void TestFileCommands::failedLoadLeavesEverything()
{
    Program program;
    ToggleCell(State(), 5, 5);
    Run().toggleRun();
    Run().tick();
    ToggleCell(State(), 7, 7);
    const Snapshot before;
    FileDialog::nextAnswers = {"/proc/self/mem"};
    Trigger("openAction");
    QVERIFY(Snapshot() == before);
    QCOMPARE(program.messages.size(), 1u);
    QCOMPARE(program.messages[0].caption, QString("Tessaly"));
    QCOMPARE(program.messages[0].icon, QMessageBox::Critical);
    QCOMPARE(program.messages[0].text, QString("I/O error 5."));
}

void TestFileCommands::saveErrors_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("text");
    QTest::newRow("missing folder") << dir_.filePath("nowhere/a") << "Invalid filename.";
    QTest::newRow("folder") << dir_.filePath("folder.life") << "I/O error 21.";
    QTest::newRow("full disk") << dir_.filePath("full.life") << "I/O error 28.";
}

void TestFileCommands::saveErrors()
{
    QFETCH(QString, chosen);
    QFETCH(QString, text);
    QDir(dir_.path()).mkpath("folder.life");
    QFile::link("/dev/full", dir_.filePath("full.life"));
    Program program;
    Run().toggleRun();
    FileDialog::nextAnswers = {chosen};
    Trigger("saveAction");
    QVERIFY(!Run().timer().isActive());
    QCOMPARE(program.messages.size(), 1u);
    QCOMPARE(program.messages[0].text, text);
}

void TestFileCommands::exportWritesPicture()
{
    Program program;
    ToggleCell(State(), 0, 0);
    ToggleCell(State(), 59, 59);
    PaintCells(*Window()->board, State().current);
    FileDialog::nextAnswers = {dir_.filePath("board.BMP")};
    Trigger("exportAction");
    const QByteArray bytes = Contents(dir_.filePath("board.BMP.bmp"));
    QCOMPARE(bytes.size(), 1084258);
    QCOMPARE(bytes, EncodeBitmap(Window()->board->picture));
    // Rows are stored bottom first.
    const int rowBytes = 1804;
    const auto pixel = [&](int x, int y) { return bytes.mid(54 + (600 - y) * rowBytes + 3 * x, 3); };
    QCOMPARE(pixel(5, 5), QByteArray(3, '\0'));
    QCOMPARE(pixel(595, 595), QByteArray(3, '\0'));
    QCOMPARE(pixel(15, 5), QByteArray(3, '\xff'));
    QCOMPARE(pixel(600, 600), QByteArray(3, '\xe6'));
    QCOMPARE(Files().pictureDialog->fileName, dir_.filePath("board.BMP"));
}

void TestFileCommands::exportWritesPng_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("no extension") << "board" << "board.png";
    QTest::newRow(".png") << "board.png" << "board.png";
    QTest::newRow("other case") << "board.PNG" << "board.PNG.png";
    QTest::newRow(".bmp") << "board.bmp" << "board.bmp.png";
}

void TestFileCommands::exportWritesPng()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QTemporaryDir dir;
    Program program;
    ToggleCell(State(), 0, 0);
    ToggleCell(State(), 59, 59);
    PaintCells(*Window()->board, State().current);
    Files().pictureDialog->chosenFilter = "PNG images (*.png)";
    FileDialog::nextAnswers = {dir.filePath(chosen)};
    Trigger("exportAction");
    QCOMPARE(::Entries(dir.path()), QStringList{written});
    const QByteArray bytes = Contents(dir.filePath(written));
    QVERIFY(bytes.startsWith("\x89PNG\r\n\x1a\n"));
    const QImage png = QImage::fromData(bytes, "PNG");
    QCOMPARE(png.size(), QSize(601, 601));
    // The bitmap's pixels.
    QCOMPARE(png.pixel(5, 5) & 0xFFFFFF, 0x000000u);
    QCOMPARE(png.pixel(595, 595) & 0xFFFFFF, 0x000000u);
    QCOMPARE(png.pixel(15, 5) & 0xFFFFFF, 0xFFFFFFu);
    QCOMPARE(png.pixel(600, 600) & 0xFFFFFF, 0xE6E6E6u);
    QCOMPARE(png.convertToFormat(QImage::Format_RGB32),
             QImage::fromData(EncodeBitmap(Window()->board->picture), "BMP").convertToFormat(QImage::Format_RGB32));
    QVERIFY(program.messages.empty());
    QCOMPARE(Files().pictureDialog->chosenFilter, QString("PNG images (*.png)"));
}

void TestFileCommands::exportCancelledLeavesRunPaused()
{
    Program program;
    Run().toggleRun();
    FileDialog::nextAnswers = {std::nullopt};
    Trigger("exportAction");
    QVERIFY(!Run().timer().isActive());
    QCOMPARE(Window()->startButton->text(), QString("Start"));
}

void TestFileCommands::exportErrors()
{
    Program program;
    const QString path = dir_.filePath("nowhere/board");
    FileDialog::nextAnswers = {path};
    Trigger("exportAction");
    QCOMPARE(program.messages.size(), 1u);
    QCOMPARE(program.messages[0].text,
             QString("Cannot create file \"%1.bmp\". No such file or directory.").arg(path));
    QCOMPARE(program.messages[0].caption, QString("Tessaly"));
}

void TestFileCommands::failedExportKeepsOldFile()
{
    Program program;
    const QString path = dir_.filePath("keep.bmp");
    QVERIFY(PutFile(path, "old picture"));
    FileDialog::nextAnswers = {path};
    {
        FileSizeLimit limit(100000);
        Trigger("exportAction");
    }
    QCOMPARE(program.messages.size(), 1u);
    QCOMPARE(program.messages[0].text, QString("Stream write error."));
    QCOMPARE(Contents(path), QByteArray("old picture"));
    QCOMPARE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).filter("keep"), QStringList{"keep.bmp"});
}

void TestFileCommands::customRuleFromList_data()
{
    QTest::addColumn<bool>("done");
    QTest::newRow("Done") << true;
    QTest::newRow("close box") << false;
}

void TestFileCommands::customRuleFromList()
{
    QFETCH(bool, done);
    Program program;
    QVERIFY(Program::ShowActive());
    // Labirynth first, picked from the list as a person would.
    QTest::keyClick(Window()->ruleList, Qt::Key_Down);
    QCOMPARE(Window()->ruleList->currentText(), QString("Labirynth [12345/3]"));
    Run().toggleRun();
    bool ranBehind = false;
    QTimer::singleShot(0, [&] {
        ranBehind = Run().timer().isActive();
        RuleDialog()->birthBoxes[3]->setChecked(true);  // birth on 3
        RuleDialog()->surviveBoxes[2]->setChecked(true); // survive on 2
        if (done)
            RuleDialog()->doneButton->click();
        else
            RuleDialog()->close();
    });
    QTest::keyClick(Window()->ruleList, Qt::Key_End); // "Custom..."
    QVERIFY(ranBehind);
    if (done) {
        QCOMPARE(State().birth, (RuleTable{0, 0, 0, 1, 0, 0, 0, 0, 0}));
        QCOMPARE(State().survive, (RuleTable{0, 0, 1, 0, 0, 0, 0, 0, 0}));
        QCOMPARE(Window()->ruleList->currentText(), QString("Custom..."));
    } else {
        // The list shows the rule still in force.
        QCOMPARE(State().birth, (RuleTable{0, 0, 0, 1, 0, 0, 0, 0, 0}));
        QCOMPARE(State().survive, (RuleTable{0, 1, 1, 1, 1, 1, 0, 0, 0}));
        QCOMPARE(Window()->ruleList->currentText(), QString("Labirynth [12345/3]"));
    }
}

void TestFileCommands::openDialogRefusesMissingFile()
{
    Program program;
    QVERIFY(Program::ShowActive());
    ToggleCell(State(), 5, 5);
    const Snapshot before;
    QString warning;
    bool stayedOpen = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->selectFile(dir_.filePath("nosuchfile.life"));
        // The dialog's own warning, answered as it appears.
        QTimer::singleShot(0, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                warning = box->text();
                box->accept();
            }
        });
        QMetaObject::invokeMethod(dialog, "accept"); // as Open or Return would
        stayedOpen = dialog->isVisible();
        dialog->reject();
    });
    Trigger("openAction");
    QVERIFY(stayedOpen);
    QVERIFY2(warning.contains("nosuchfile.life"), qPrintable(warning));
    QVERIFY(Snapshot() == before);
    QVERIFY(program.messages.empty());
}

void TestFileCommands::dialogShowsRememberedChoice_data()
{
    QTest::addColumn<bool>("shownBefore");
    QTest::newRow("first showing") << false;
    QTest::newRow("second showing") << true;
}

// The dialogs are built when first shown; the name and filter chosen last
// come back either way.
void TestFileCommands::dialogShowsRememberedChoice()
{
    QFETCH(bool, shownBefore);
    Program program;
    QVERIFY(Program::ShowActive());
    QVERIFY(Window()->findChildren<QFileDialog *>().isEmpty());
    const QString chosen = dir_.filePath("first");
    if (shownBefore) {
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->selectNameFilter("RLE files (*.rle)");
            dialog->selectFile(chosen);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        Trigger("saveAction");
        QVERIFY(QFile::exists(dir_.filePath("first.rle")));
    } else {
        Files().saveDialog->fileName = chosen;
        Files().saveDialog->chosenFilter = "RLE files (*.rle)";
    }
    QString shownFilter;
    QStringList shownFiles;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        shownFilter = dialog->selectedNameFilter();
        shownFiles = dialog->selectedFiles();
        dialog->reject();
    });
    Trigger("saveAction");
    QCOMPARE(shownFilter, QString("RLE files (*.rle)"));
    QCOMPARE(shownFiles, QStringList{chosen});
    QCOMPARE(Files().saveDialog->fileName, chosen);
}

void TestFileCommands::aboutOpensAndCloses()
{
    Program program;
    bool shown = false;
    QTimer::singleShot(0, [&] {
        shown = AboutBox()->isVisible();
        AboutBox()->closeButton->click();
    });
    Trigger("aboutAction");
    QVERIFY(shown);
    QVERIFY(!AboutBox()->isVisible());
}

// A file whose rule names its board opens on that board; RLE saves and
// copies name it again, the program's own format refuses it.
void TestFileCommands::boardNamedByTheFile()
{
    QTemporaryDir dir;
    const QString torus = dir.filePath("torus.rle");
    QVERIFY(PutFile(torus, "x = 3, y = 3, rule = B3/S23:T20,20\nbo$2bo$3o!\n"));
    Program program;
    FileDialog::nextAnswers = {torus};
    Trigger("openAction");
    QVERIFY(program.messages.empty());
    QCOMPARE(Model().topology(), (Topology{20, 20, true}));
    QCOMPARE(StatsWindow()->totalValue->text(), QString("400"));
    QCOMPARE(StatsWindow()->aliveValue->text(), QString("5"));

    const QString saved = dir.filePath("again.rle");
    FileDialog::nextAnswers = {saved};
    Files().saveDialog->chosenFilter = FileCommands::RleFilter;
    Trigger("saveAction");
    QVERIFY(Contents(saved).contains("x = 20, y = 20, rule = B3/S23:T20,20"));
    Trigger("copyAction");
    QVERIFY(QGuiApplication::clipboard()->text().contains(":T20,20"));

    const QString own = dir.filePath("own.life");
    FileDialog::nextAnswers = {own};
    Files().saveDialog->chosenFilter = "Game of Life files (*.life)";
    Trigger("saveAction");
    QVERIFY(!QFile::exists(own));
    QCOMPARE(program.messages.size(), std::size_t(1));
    QCOMPARE(program.messages.back().text,
             QString("Tessaly pattern files hold 60 × 60 boards; choose RLE to save a board of 20 × 20."));

    Trigger("undoAction");
    QCOMPARE(Model().topology(), Topology{});
    QCOMPARE(StatsWindow()->totalValue->text(), QString("3600"));
}

void TestFileCommands::savesThroughLinks_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QString>("link"); // the kind of link chosen as the file
    for (const char *writer : {"pattern", "RLE", "bitmap", "CSV"})
        for (const char *link : {"absolute", "relative, in another folder", "dangling", "chain", "loop", "to a folder"})
            QTest::addRow("%s, %s", writer, link) << QString(writer) << QString(link);
}

// Saving to a name that is a symbolic link writes the file the link leads
// to (relative links read from the link's own folder) and leaves the link a
// link; a loop or a folder at the end is an error, and nothing is written.
void TestFileCommands::savesThroughLinks()
{
    QFETCH(QString, writer);
    QFETCH(QString, link);
    const QString extension = writer == "pattern" ? ".life"
        : writer == "RLE"                         ? ".rle"
        : writer == "bitmap"                      ? ".bmp"
                                                  : ".csv";
    const QString before = QDir::currentPath();
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkpath("links") && QDir(root.path()).mkpath("files")
            && QDir(root.path()).mkpath("work/deeper") && QDir(root.path()).mkpath("work/files"));
    const QString chosen = root.filePath("links/chosen" + extension);
    const QString target = root.filePath("files/target" + extension);
    bool fails = false;
    if (link == "absolute") {
        QVERIFY(PutFile(target, "old"));
        QVERIFY(QFile::link(target, chosen));
    } else if (link == "relative, in another folder") {
        // Read from the working folder, the same relative name would lead
        // to work/files instead.
        QVERIFY(PutFile(target, "old"));
        QVERIFY(::symlink(("../files/target" + extension).toUtf8().constData(), QFile::encodeName(chosen)) == 0);
        QVERIFY(QDir::setCurrent(root.filePath("work/deeper")));
    } else if (link == "dangling") {
        QVERIFY(QFile::link(target, chosen));
    } else if (link == "chain") {
        QVERIFY(PutFile(target, "old"));
        QVERIFY(QFile::link(target, root.filePath("files/middle" + extension)));
        QVERIFY(QFile::link(root.filePath("files/middle" + extension), chosen));
    } else if (link == "loop") {
        QVERIFY(QFile::link(root.filePath("links/other" + extension), chosen));
        QVERIFY(QFile::link(chosen, root.filePath("links/other" + extension)));
        fails = true;
    } else {
        QVERIFY(QFile::link(root.filePath("files"), chosen));
        fails = true;
    }

    Program program;
    ToggleCell(State(), 2, 0);
    if (writer == "RLE")
        Files().saveDialog->chosenFilter = FileCommands::RleFilter;
    FileDialog::nextAnswers = {chosen};
    if (writer == "pattern" || writer == "RLE") {
        Trigger("saveAction");
    } else if (writer == "bitmap") {
        Trigger("exportAction");
    } else {
        Trigger("populationAction");
        PopulationView()->saveCsv();
    }
    QDir::setCurrent(before);

    QVERIFY(QFileInfo(chosen).isSymLink());
    // Links that lead nowhere count too.
    const auto everything = [](const QString &folder) {
        return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    if (fails) {
        // The writer's own error text, naming the system's reason.
        QCOMPARE(program.messages.size(), 1u);
        QCOMPARE(program.messages[0].icon, QMessageBox::Critical);
        const char *reason = link == "loop" ? "40" : "21";
        QVERIFY2(program.messages[0].text.contains(reason)
                     || program.messages[0].text.contains(link == "loop" ? "symbolic links" : "directory"),
                 qPrintable(program.messages[0].text));
        QCOMPARE(everything(root.filePath("files")), QStringList());
        QCOMPARE(everything(root.filePath("links")).size(), link == "loop" ? 2 : 1);
        return;
    }
    QVERIFY2(program.messages.empty(), qPrintable(program.messages.empty() ? "" : program.messages[0].text));
    const QByteArray written = Contents(target);
    QVERIFY(written.size() > 3 && written != "old");
    if (writer == "pattern")
        QCOMPARE(written.left(5), QByteArray("  x  "));
    else if (writer == "bitmap")
        QVERIFY(written.startsWith("BM"));
    else if (writer == "CSV")
        QVERIFY(written.startsWith("generation,"));
    else
        QVERIFY(written.contains("x = 60, y = 60"));
    // Nothing stray: not in the working folder, not beside the link.
    QCOMPARE(everything(root.filePath("work/deeper")), QStringList());
    QCOMPARE(everything(root.filePath("work/files")), QStringList());
    QCOMPARE(everything(root.filePath("links")), QStringList{"chosen" + extension});
}

QTEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
