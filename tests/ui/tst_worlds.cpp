// Boards of other sizes in the window: the Board size dialog, the wrap
// item, the question before a pattern larger than the board, zooming and
// the pointer at any zoom, the window's size and the picture export.
#include "support/boardtext.h"
#include "support/dialogs.h"
#include "support/files.h"
#include "support/pointer.h"
#include "support/program.h"

#include <QClipboard>
#include <QtTest>

namespace {

// The middle of cell (x, y)'s square in the board's picture.
QPoint CentreOf(int x, int y)
{
    const BoardLayout &layout = Window()->boardView->layout();
    return {layout.left + (x / layout.cells) * layout.pixels + layout.pixels / 2,
            layout.top + (y / layout.cells) * layout.pixels + layout.pixels / 2};
}

// Chooses Game → "Board size..." and answers the dialog: sets the boxes
// (a side of 0 leaves it) and presses OK, or Cancel.
void ChooseSize(int width, int height, bool wrap, bool ok)
{
    BoardSizeDialog *dialog = SizeDialog();
    QTimer::singleShot(0, dialog, [=] {
        if (width)
            dialog->widthBox->setValue(width);
        if (height)
            dialog->heightBox->setValue(height);
        dialog->wrapBox->setChecked(wrap);
        QTest::mouseClick(dialog->buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel),
                          Qt::LeftButton);
    });
    Trigger("boardSizeAction");
    QVERIFY(!dialog->isVisible());
}

} // namespace

class TestWorlds : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void boardSizeDialog();
    void dialogLimits_data();
    void dialogLimits();
    void wrapItem();
    void largerPatternAsks_data();
    void largerPatternAsks();
    void suffixSetsTheBoardWithoutAsking();
    void strokeAtHighZoom();
    void statusBarAtOtherSizes();
    void windowResizesOffTheStartUpSize();
    void windowMaximisesOffTheStartUpSize();
    void exportAtTheBoardsSize();
};

// OK applies the size as one step, centring what fits; Cancel changes
// nothing; Undo brings the start-up board back.
void TestWorlds::boardSizeDialog()
{
    Program program;
    QVERIFY(Program::ShowActive());
    ToggleCell(State(), 30, 30);
    ToggleCell(State(), 0, 0);
    // The run pauses while the dialog is open.
    Run().toggleRun();
    QTimer::singleShot(0, [] { QVERIFY(!Run().isRunning()); });
    ChooseSize(100, 40, false, false);
    QVERIFY(!Run().isRunning());
    QCOMPARE(Model().topology(), Topology{});
    QVERIFY(!Model().canUndo());

    ChooseSize(100, 40, true, true);
    QCOMPARE(Model().topology(), (Topology{100, 40, true}));
    // Columns 0..59 go to 20..79; rows 10..49 to 0..39.
    QCOMPARE(LiveCells(State().current), 1);
    QCOMPARE(State().current[State().current.Index(50, 20)], 1);
    QCOMPARE(int(State().statistics.total), 4000);
    QVERIFY(Window()->wrapAction->isChecked());
    QCOMPARE(Window()->boardView->layout().pixels, 6);

    // Shown with the size it has now.
    QTimer::singleShot(0, SizeDialog(), [] {
        QCOMPARE(SizeDialog()->widthBox->value(), 100);
        QCOMPARE(SizeDialog()->heightBox->value(), 40);
        QVERIFY(SizeDialog()->wrapBox->isChecked());
        SizeDialog()->reject();
    });
    Trigger("boardSizeAction");

    Trigger("undoAction");
    QCOMPARE(Model().topology(), Topology{});
    QCOMPARE(LiveCells(State().current), 2);
    QVERIFY(!Window()->wrapAction->isChecked());
    QCOMPARE(Window()->boardView->layout().pixels, 10);
}

void TestWorlds::dialogLimits_data()
{
    QTest::addColumn<int>("typed");
    QTest::addColumn<int>("taken");
    QTest::newRow("below 10") << 3 << 10;
    QTest::newRow("10") << 10 << 10;
    QTest::newRow("4096") << 4096 << 4096;
    QTest::newRow("above 4096") << 5000 << 4096;
}

void TestWorlds::dialogLimits()
{
    QFETCH(int, typed);
    QFETCH(int, taken);
    Program program;
    ChooseSize(typed, 0, false, true);
    QCOMPARE(Model().topology().width, taken);
    QCOMPARE(Model().topology().height, BoardSize);
}

// The item is the model's edges: checking it wraps the board as one step,
// undoing it unchecks it, and a glider crosses the edge.
void TestWorlds::wrapItem()
{
    Program program;
    QVERIFY(!Window()->wrapAction->isChecked());
    // A glider heading down and right, at the bottom right corner.
    for (const auto &[x, y] : {std::pair{58, 56}, {59, 57}, {57, 58}, {58, 58}, {59, 58}})
        ToggleCell(State(), x, y);
    Window()->wrapAction->trigger();
    QVERIFY(Window()->wrapAction->isChecked());
    QCOMPARE(Model().topology(), (Topology{60, 60, true}));
    QVERIFY(Window()->statusPanels[MainWindow::SizePanel]->isVisibleTo(Window()));
    QCOMPARE(Window()->panelText(MainWindow::SizePanel), QString("Board: 60 × 60, wrapping"));
    // Eight generations on, it has moved two cells down and right, across
    // both edges: (60, 58) is (0, 58), (59, 60) is (59, 0) and so on.
    for (int i = 0; i < 8; ++i)
        Model().step();
    QCOMPARE(LiveCells(State().current), 5);
    QCOMPARE(QString::fromStdString(RowsOf(State().current, 0, 0, 2, 1)), QString("xx"));
    QCOMPARE(QString::fromStdString(RowsOf(State().current, 59, 0, 1, 1)), QString("x"));
    QCOMPARE(QString::fromStdString(RowsOf(State().current, 0, 58, 2, 2)), QString("x./.x"));
    Trigger("resetAction");
    Trigger("undoAction"); // the reset
    Trigger("undoAction"); // the wrap
    QVERIFY(!Window()->wrapAction->isChecked());
    QVERIFY(!State().wrap);
    QVERIFY(Window()->statusPanels[MainWindow::SizePanel]->isHidden());
}

void TestWorlds::largerPatternAsks_data()
{
    QTest::addColumn<bool>("paste");
    QTest::addColumn<bool>("yes");
    QTest::newRow("file, No") << false << false;
    QTest::newRow("file, Yes") << false << true;
    QTest::newRow("paste, No") << true << false;
    QTest::newRow("paste, Yes") << true << true;
}

// A pattern larger than the board: the question, asked with the run paused,
// then either nothing changes but the error and the run goes on, or the
// board grows to hold it, one step with the load.
void TestWorlds::largerPatternAsks()
{
    QFETCH(bool, paste);
    QFETCH(bool, yes);
    Program program;
    const QByteArray rle = "#N wide\nx = 120, y = 80\no118bo79$o118bo!\n";
    program.answers = {yes};
    Trigger("notifyStableAction");
    Trigger("startAction");
    if (paste) {
        QGuiApplication::clipboard()->setText(QString::fromLatin1(rle));
        Trigger("pasteAction");
    } else {
        const QString path = dir_.filePath("wide.rle");
        QVERIFY(PutFile(path, rle));
        FileDialog::nextAnswers = {path};
        Trigger("openAction");
    }
    QCOMPARE(program.questions.size(), 1u);
    QCOMPARE(program.questions[0].text,
             QString("The pattern is 120 × 80 cells; the board holds 60 × 60. Enlarge the board to 120 × 80?"));
    QCOMPARE(Run().isRunning(), !yes);
    if (yes)
        QVERIFY(!program.timerRanDuringMessage); // paused for the question
    if (!yes) {
        QCOMPARE(Model().topology(), Topology{});
        QCOMPARE(program.messages.size(), 1u);
        QCOMPARE(program.messages[0].text, QString("The pattern is 120 × 80 cells; the board holds 60 × 60."));
        QVERIFY(!Model().canUndo());
        return;
    }
    QVERIFY(program.messages.empty());
    QCOMPARE(Model().topology(), (Topology{120, 80, false}));
    QCOMPARE(LiveCells(State().current), 4);
    QCOMPARE(State().current[State().current.Index(119, 79)], 1);
    // The whole pattern in view at the scale that fits: 5 pixels a cell.
    QVERIFY(Window()->boardView->showsWhole());
    QCOMPARE(Window()->board->picture.pixel(CentreOf(119, 79)) & 0xFFFFFF, 0u);
    Trigger("undoAction");
    QCOMPARE(Model().topology(), Topology{});
    QCOMPARE(LiveCells(State().current), 0);
}

void TestWorlds::suffixSetsTheBoardWithoutAsking()
{
    Program program;
    const QString path = dir_.filePath("torus.rle");
    QVERIFY(PutFile(path, "x = 3, y = 3, rule = B3/S23:T200,150\nbo$2bo$3o!\n"));
    FileDialog::nextAnswers = {path};
    Trigger("openAction");
    QVERIFY(program.questions.empty());
    QVERIFY(program.messages.empty());
    QCOMPARE(Model().topology(), (Topology{200, 150, true}));
    QVERIFY(Window()->wrapAction->isChecked());
}

// Zoomed in, a drag paints the cells under the pointer, and the status bar
// names the cell under it.
void TestWorlds::strokeAtHighZoom()
{
    Program program;
    ChooseSize(400, 300, false, true);
    QCOMPARE(Window()->boardView->layout().cells, 1);
    Window()->boardView->zoomIn(CentreOf(200, 150));
    Window()->boardView->zoomIn(CentreOf(200, 150));
    Window()->boardView->zoomIn(CentreOf(200, 150));
    QCOMPARE(Window()->boardView->layout().pixels, 8);
    QVERIFY(!Window()->boardView->showsWhole());
    DragOverBoard({CentreOf(198, 150), CentreOf(199, 150), CentreOf(201, 150)});
    QCOMPARE(QString::fromStdString(RowsOf(State().current, 197, 149, 6, 3)), QString("....../.xxxx./......"));
    QVERIFY(Model().canUndo());
    SendToBoard(QEvent::MouseMove, CentreOf(200, 151), Qt::NoButton, Qt::NoButton);
    QCOMPARE(Window()->panelText(MainWindow::CoordinatesPanel), QString("Coordinates: [201,152]"));
    QCOMPARE(Window()->panelText(MainWindow::NeighboursPanel), QString("Neighbours: 3"));
    // The middle button pans here rather than flipping a cell.
    const int left = Window()->boardView->layout().left;
    DragOverBoard({QPoint(100, 100), QPoint(140, 100)}, Qt::MiddleButton);
    QCOMPARE(Window()->boardView->layout().left, left + 40);
    QCOMPARE(LiveCells(State().current), 4);
    // Fit board: all of it in view again.
    Trigger("fitBoardAction");
    QVERIFY(Window()->boardView->showsWhole());
    QVERIFY(!Window()->fitBoardAction->isEnabled());
}

// The size panel names other sizes; the coordinates of a large board show
// whole; across the edge of a torus the neighbours count.
void TestWorlds::statusBarAtOtherSizes()
{
    Program program;
    QVERIFY(Program::ShowActive());
    QVERIFY(Window()->statusPanels[MainWindow::SizePanel]->isHidden());
    ChooseSize(4096, 4096, true, true);
    QCOMPARE(Window()->panelText(MainWindow::SizePanel), QString("Board: 4096 × 4096, wrapping"));
    ToggleCell(State(), 4095, 4095);
    SendToBoard(QEvent::MouseMove, CentreOf(0, 0), Qt::NoButton, Qt::NoButton);
    QCOMPARE(Window()->panelText(MainWindow::CoordinatesPanel), QString("Coordinates: [1,1]"));
    QCOMPARE(Window()->panelText(MainWindow::NeighboursPanel), QString("Neighbours: 1"));
    QLabel *coordinates = Window()->statusPanels[MainWindow::CoordinatesPanel];
    QVERIFY(coordinates->contentsRect().width() >= coordinates->fontMetrics().horizontalAdvance("Coordinates: [4096,4096]"));
    for (QLabel *panel : Window()->statusPanels)
        QVERIFY(panel->geometry().right() <= Window()->statusArea->rect().right());

    // Beside a board smaller than the area no cell is named.
    ChooseSize(100, 40, false, true);
    SendToBoard(QEvent::MouseMove, QPoint(300, 50), Qt::NoButton, Qt::NoButton);
    QCOMPARE(Window()->panelText(MainWindow::CoordinatesPanel), QString("Coordinates:"));
    QCOMPARE(Window()->panelText(MainWindow::NeighboursPanel), QString("Neighbours:"));
    SendToBoard(QEvent::MouseMove, CentreOf(99, 39), Qt::NoButton, Qt::NoButton);
    QCOMPARE(Window()->panelText(MainWindow::CoordinatesPanel), QString("Coordinates: [100,40]"));
}

// At 60 x 60 the window keeps its size; at another size it may be resized
// and the board area grows with it.
void TestWorlds::windowResizesOffTheStartUpSize()
{
    Program program;
    QVERIFY(Program::ShowActive());
    const QSize startUp = Window()->size();
    QCOMPARE(Window()->minimumSize(), Window()->maximumSize());
    ChooseSize(300, 300, false, true);
    QVERIFY(Window()->maximumWidth() > startUp.width());
    Window()->resize(startUp + QSize(300, 200));
    QTRY_COMPARE(Window()->board->width(), 600 + 300);
    QCOMPARE(Window()->board->height(), 600 + 200);
    QCOMPARE(Window()->boardView->layout().pixels, 2); // 800 / 300
    Trigger("undoAction");
    QTRY_COMPARE(Window()->size(), startUp);
    QCOMPARE(Window()->board->size(), QSize(600, 600));
}

// Off 60 x 60 the window has the maximise button and may be maximised;
// back at 60 x 60 it is shown normal, at its stated size, without the button.
void TestWorlds::windowMaximisesOffTheStartUpSize()
{
    Program program;
    QVERIFY(Program::ShowActive());
    const QSize startUp = Window()->size();
    QVERIFY(!Window()->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    ChooseSize(200, 200, false, true);
    QVERIFY(Window()->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(Window()->isVisible());
    Window()->showMaximized();
    QTRY_VERIFY(Window()->isMaximized());
    ChooseSize(60, 60, false, true);
    QVERIFY(!Window()->isMaximized());
    QVERIFY(!Window()->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QTRY_COMPARE(Window()->size(), startUp);
    QVERIFY(Window()->isVisible());
}

// Other sizes are exported whole at the scale they fit the area at; the
// start-up board's picture keeps its bytes.
void TestWorlds::exportAtTheBoardsSize()
{
    Program program;
    ChooseSize(120, 30, false, true); // 5 pixels a cell
    ToggleCell(State(), 0, 0);
    const QString path = dir_.filePath("wide.bmp");
    FileDialog::nextAnswers = {path};
    Trigger("exportAction");
    QVERIFY(program.messages.empty());
    QImage picture;
    QVERIFY(picture.load(path, "BMP"));
    QCOMPARE(picture.size(), QSize(601, 151));
    QCOMPARE(picture.pixel(3, 3) & 0xFFFFFF, 0u);
    QCOMPARE(picture.pixel(8, 3) & 0xFFFFFF, 0xFFFFFFu);
    QCOMPARE(picture.pixel(5, 3) & 0xFFFFFF, 0xE6E6E6u);
    // Zoomed in, the export is still the whole board.
    Window()->boardView->zoomIn();
    FileDialog::nextAnswers = {path};
    Trigger("exportAction");
    QVERIFY(picture.load(path, "BMP"));
    QCOMPARE(picture.size(), QSize(601, 151));
}

QTEST_MAIN(TestWorlds)
#include "tst_worlds.moc"
