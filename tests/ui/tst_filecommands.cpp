#include "engine/presets.h"
#include "patterns/patternfile.h"
#include "support/boardtext.h"
#include "support/files.h"
#include "support/program.h"
#include "ui/about.h"
#include "ui/customselect.h"
#include "view/bitmapfile.h"
#include "view/boardpicture.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QtTest>


namespace {

// The board, start pattern, statistics and caption, to see that a failed
// command left them alone.
struct Snapshot {
    Grid current = boardState.current;
    Grid saved = boardState.saved;
    std::uint16_t alive = boardState.statistics.alive;
    std::int32_t steps = boardState.statistics.steps;
    QString caption = Form1->windowTitle();

    bool operator==(const Snapshot &) const = default;
};

} // namespace

class TestFileCommands : public QObject {
    Q_OBJECT

private slots:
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
    void exportWritesPicture();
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
    ToggleCell(boardState, 2, 0);
    QVERIFY(PutFile(dir_.filePath(written), "old"));
    FileDialog::nextAnswers = {dir_.filePath(chosen)};
    Form1->Savegamestate1->trigger();
    const QByteArray bytes = Contents(dir_.filePath(written));
    QCOMPARE(bytes.size(), 3720);
    QCOMPARE(bytes.left(5), QByteArray("  x  "));
    QCOMPARE(Form1->windowTitle(), QString("Tessaly"));
    QVERIFY(program.messages.empty());
}

void TestFileCommands::saveRemembersChosenName()
{
    Program program;
    QCOMPARE(Form1->Save->fileName, QString("Game of life"));
    QCOMPARE(Form1->SavePicture->fileName, QString("Game of fife"));
    QCOMPARE(Form1->Open->fileName, QString());
    QCOMPARE(Form1->Open->nameFilters(),
             (QStringList{"Game of Life files (*.life)", "Text files (*.txt)", "RLE files (*.rle)",
                          "Plaintext files (*.cells)", "Life 1.05 and 1.06 files (*.lif)", "All files (*)"}));
    QCOMPARE(Form1->SavePicture->nameFilters(), QStringList{"Bitmap (*.bmp)"});
    QCOMPARE(Form1->SavePicture->Dialog()->nameFilters(), QStringList{"Bitmap (*.bmp)"});
    QVERIFY(Form1->Save->Dialog()->testOption(QFileDialog::DontConfirmOverwrite));
    FileDialog::nextAnswers = {dir_.filePath("glider")};
    Form1->Savegamestate1->trigger();
    QCOMPARE(Form1->Save->fileName, dir_.filePath("glider"));
    QVERIFY(QFile::exists(dir_.filePath("glider.life")));
}

void TestFileCommands::saveCancelledKeepsRunning()
{
    Program program;
    Form1->Start_ButtonClick();
    FileDialog::nextAnswers = {std::nullopt};
    Form1->Savegamestate1->trigger();
    QVERIFY(Form1->Timer->isActive());
    FileDialog::nextAnswers = {QString()};
    Form1->Savegamestate1->trigger();
    QVERIFY(Form1->Timer->isActive());
}

void TestFileCommands::loadLenientFile()
{
    Program program;
    const QString path = dir_.filePath("gun.txt");
    QVERIFY(PutFile(path, "o#\n\tX\r\n\x1a xxx"));
    Form1->Start_ButtonClick();
    Form1->TimerTimer();
    FileDialog::nextAnswers = {path};
    Form1->Opengamefile1->trigger();
    QCOMPARE(RowsOf(boardState.current, 0, 0, 3, 3), std::string("xx./xx./..."));
    QCOMPARE(LiveCells(boardState.current), 4);
    QCOMPARE(Form1->windowTitle(), QString("Tessaly - [gun.txt]"));
    QVERIFY(!Form1->Timer->isActive());
    QCOMPARE(boardState.statistics.steps, 0);
    QCOMPARE(boardState.statistics.alive, 4);
    QCOMPARE(boardState.statistics.dead, 3596);
    QCOMPARE(Form1->PanelText(2), QString("Step: 0"));
    QCOMPARE(Form1->Board->picture.pixel(5, 5) & 0xFFFFFF, 0u);
    // New game keeps the caption.
    Form1->Newgame1Click();
    QCOMPARE(Form1->windowTitle(), QString("Tessaly - [gun.txt]"));
}

void TestFileCommands::loadThenReset()
{
    Program program;
    const QString path = dir_.filePath("dots.life");
    QVERIFY(PutFile(path, "x x"));
    ToggleCell(boardState, 30, 30);
    Form1->Start_ButtonClick(); // remembers the single cell
    FileDialog::nextAnswers = {path};
    Form1->Opengamefile1->trigger();
    Form1->Reset1Click(); // before any Start: the pattern from before the load
    QCOMPARE(LiveCells(boardState.current), 1);
    QCOMPARE(int(CellAt(boardState, 30, 30)), 1);

    FileDialog::nextAnswers = {path};
    Form1->Opengamefile1->trigger();
    Form1->Start_ButtonClick();
    Form1->TimerTimer();
    Form1->Reset1Click();
    QCOMPARE(RowsOf(boardState.current, 0, 0, 3, 1), std::string("x.x"));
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
    ToggleCell(boardState, 5, 5);
    Form1->Start_ButtonClick();
    const Snapshot before;
    FileDialog::nextAnswers = {answer == "<cancel>" ? std::nullopt : std::optional<QString>(answer)};
    Form1->Opengamefile1->trigger();
    QVERIFY(Snapshot() == before);
    QVERIFY(Form1->Timer->isActive());
    QVERIFY(program.messages.empty());
}

void TestFileCommands::failedLoadLeavesEverything()
{
    Program program;
    ToggleCell(boardState, 5, 5);
    Form1->Start_ButtonClick();
    Form1->TimerTimer();
    ToggleCell(boardState, 7, 7);
    const Snapshot before;
    FileDialog::nextAnswers = {"/proc/self/mem"};
    Form1->Opengamefile1->trigger();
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
    Form1->Start_ButtonClick();
    FileDialog::nextAnswers = {chosen};
    Form1->Savegamestate1->trigger();
    QVERIFY(!Form1->Timer->isActive());
    QCOMPARE(program.messages.size(), 1u);
    QCOMPARE(program.messages[0].text, text);
}

void TestFileCommands::exportWritesPicture()
{
    Program program;
    ToggleCell(boardState, 0, 0);
    ToggleCell(boardState, 59, 59);
    PaintCells(*Form1->Board, boardState.current);
    FileDialog::nextAnswers = {dir_.filePath("board.BMP")};
    Form1->Savegameasbmp1->trigger();
    const QByteArray bytes = Contents(dir_.filePath("board.BMP.bmp"));
    QCOMPARE(bytes.size(), 1084258);
    QCOMPARE(bytes, EncodeBitmap(Form1->Board->picture));
    // Rows are stored bottom first.
    const int rowBytes = 1804;
    const auto pixel = [&](int x, int y) { return bytes.mid(54 + (600 - y) * rowBytes + 3 * x, 3); };
    QCOMPARE(pixel(5, 5), QByteArray(3, '\0'));
    QCOMPARE(pixel(595, 595), QByteArray(3, '\0'));
    QCOMPARE(pixel(15, 5), QByteArray(3, '\xff'));
    QCOMPARE(pixel(600, 600), QByteArray(3, '\xe6'));
    QCOMPARE(Form1->SavePicture->fileName, dir_.filePath("board.BMP"));
}

void TestFileCommands::exportCancelledLeavesRunPaused()
{
    Program program;
    Form1->Start_ButtonClick();
    FileDialog::nextAnswers = {std::nullopt};
    Form1->Savegameasbmp1->trigger();
    QVERIFY(!Form1->Timer->isActive());
    QCOMPARE(Form1->Start_Button->text(), QString("Start"));
}

void TestFileCommands::exportErrors()
{
    Program program;
    const QString path = dir_.filePath("nowhere/board");
    FileDialog::nextAnswers = {path};
    Form1->Savegameasbmp1->trigger();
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
        Form1->Savegameasbmp1->trigger();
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
    QTest::keyClick(Form1->ComboBox1, Qt::Key_Down);
    QCOMPARE(Form1->ComboBox1->currentText(), QString("Labirynth [12345/3]"));
    Form1->Start_ButtonClick();
    bool ranBehind = false;
    QTimer::singleShot(0, [&] {
        ranBehind = Form1->Timer->isActive();
        Custom_Select->CheckBox4->setChecked(true);  // birth on 3
        Custom_Select->CheckBox12->setChecked(true); // survive on 2
        if (done)
            Custom_Select->Button1Click();
        else
            Custom_Select->close();
    });
    QTest::keyClick(Form1->ComboBox1, Qt::Key_End); // "Custom..."
    QVERIFY(ranBehind);
    if (done) {
        QCOMPARE(boardState.birth, (RuleTable{0, 0, 0, 1, 0, 0, 0, 0, 0}));
        QCOMPARE(boardState.survive, (RuleTable{0, 0, 1, 0, 0, 0, 0, 0, 0}));
        QCOMPARE(Form1->ComboBox1->currentText(), QString("Custom..."));
    } else {
        // The list shows the rule still in force.
        QCOMPARE(boardState.birth, (RuleTable{0, 0, 0, 1, 0, 0, 0, 0, 0}));
        QCOMPARE(boardState.survive, (RuleTable{0, 1, 1, 1, 1, 1, 0, 0, 0}));
        QCOMPARE(Form1->ComboBox1->currentText(), QString("Labirynth [12345/3]"));
    }
}

void TestFileCommands::openDialogRefusesMissingFile()
{
    Program program;
    QVERIFY(Program::ShowActive());
    ToggleCell(boardState, 5, 5);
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
    Form1->Opengamefile1->trigger();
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
    QVERIFY(Form1->findChildren<QFileDialog *>().isEmpty());
    const QString chosen = dir_.filePath("first");
    if (shownBefore) {
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->selectNameFilter("RLE files (*.rle)");
            dialog->selectFile(chosen);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        Form1->Savegamestate1->trigger();
        QVERIFY(QFile::exists(dir_.filePath("first.rle")));
    } else {
        Form1->Save->fileName = chosen;
        Form1->Save->chosenFilter = "RLE files (*.rle)";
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
    Form1->Savegamestate1->trigger();
    QCOMPARE(shownFilter, QString("RLE files (*.rle)"));
    QCOMPARE(shownFiles, QStringList{chosen});
    QCOMPARE(Form1->Save->fileName, chosen);
}

void TestFileCommands::aboutOpensAndCloses()
{
    Program program;
    bool shown = false;
    QTimer::singleShot(0, [&] {
        shown = About->isVisible();
        About->Button1->click();
    });
    Form1->About2Click();
    QVERIFY(shown);
    QVERIFY(!About->isVisible());
}

QTEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
