#include "engine/presets.h"
#include "patterns/patternfile.h"
#include "support/boardtext.h"
#include "support/files.h"
#include "support/program.h"
#include "ui/aboutwindow.h"
#include "ui/artwork.h"

#include <QAbstractItemView>
#include <QMenuBar>
#include <QStyleOptionComboBox>
#include <QtTest>

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void startUpGeometry_data();
    void startUpGeometry();
    void startUpState();
    void menuItems_data();
    void menuItems();
    void menuLayout();
    void menuPictures_data();
    void menuPictures();
    void textsFitWhole();
    void popupKeysStayInPopup_data();
    void popupKeysStayInPopup();
    void caption_data();
    void caption();
    void commandLine_data();
    void commandLine();
    void commandLineReadError();
    void commandLineThenReset();
    void clicksToggleCells();
    void hoverReadout_data();
    void hoverReadout();
    void hoverFollowsLeftPressOffBoard();
    void chartPictureOpensStatistics();
    void shortcutsReachMenuFirst();
    void shortcutsWorkInStatisticsWindow();
    void noShortcutsUnderModalWindow();
    void ruleListByKeyboard();
    void presetKeepsNeighbourhood();

private:
    QTemporaryDir dir_;
};

void TestMainWindow::startUpGeometry_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("Start") << "startButton" << QRect(8, 8, 49, 21);
    QTest::newRow("Step") << "stepButton" << QRect(56, 8, 25, 21);
    QTest::newRow("chart") << "statisticsButton" << QRect(576, 5, 32, 32);
    QTest::newRow("separator") << "separator" << QRect(8, 40, 603, 2);
    QTest::newRow("board frame") << "boardFrame" << QRect(8, 48, 603, 603);
    QTest::newRow("board") << "board" << QRect(1, 1, 600, 600);
    QTest::newRow("status bar") << "statusArea" << QRect(0, 660, 619, 19);
}

void TestMainWindow::startUpGeometry()
{
    QFETCH(QString, control);
    QFETCH(QRect, geometry);
    Program program;
    const QHash<QString, QWidget *> controls = {
        {"startButton", Window()->startButton}, {"stepButton", Window()->stepButton},
        {"ruleList", Window()->ruleList},       {"neighbourhoodList", Window()->neighbourhoodList},
        {"speedSlider", Window()->speedSlider},         {"statisticsButton", Window()->statisticsButton},
        {"separator", Window()->separator},             {"boardFrame", Window()->boardFrame},
        {"board", Window()->board},               {"statusArea", Window()->statusArea},
    };
    QCOMPARE(controls[control]->geometry(), geometry);
}

void TestMainWindow::startUpState()
{
    Program program;
    QVERIFY(Program::ShowActive());
    QCOMPARE(Window()->windowTitle(), QString("Tessaly"));
    QCOMPARE(Window()->centralWidget()->size(), QSize(619, 679));
    QCOMPARE(Window()->minimumSize(), Window()->maximumSize());
    QVERIFY(!(Window()->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(Window()->startButton->text(), QString("Start"));
    QCOMPARE(Window()->stepButton->text(), QString(">"));
    QCOMPARE(Window()->speedLabel->text(), QString("Speed"));

    QStringList rules;
    for (int i = 0; i < Window()->ruleList->count(); ++i)
        rules << Window()->ruleList->itemText(i);
    QCOMPARE(rules.size(), 9);
    QCOMPARE(rules.first(), QString("Game of life [23/3]"));
    QCOMPARE(rules.last(), QString("Custom..."));
    QCOMPARE(Window()->ruleList->currentIndex(), 0);
    QCOMPARE(Window()->neighbourhoodList->itemText(0), QString("Moore's"));
    QCOMPARE(Window()->neighbourhoodList->itemText(1), QString("von Neumann's"));
    QCOMPARE(Window()->neighbourhoodList->currentIndex(), 0);

    QCOMPARE(Window()->speedSlider->minimum(), 1);
    QCOMPARE(Window()->speedSlider->maximum(), 20);
    QCOMPARE(Window()->speedSlider->value(), 4);
    QCOMPARE(Window()->speedSlider->accessibleDescription(), QString("Select time step value"));
    QVERIFY(!Run().timer().isActive());
    QCOMPARE(Run().timer().interval(), 200);
    QVERIFY(Window()->notifyStableAction->isChecked());

    QCOMPARE(Window()->panelText(MainWindow::CoordinatesPanel), QString("Coordinates:"));
    QCOMPARE(Window()->panelText(MainWindow::NeighboursPanel), QString("Neighbours:"));
    QCOMPARE(Window()->panelText(MainWindow::StepPanel), QString("Step: 0"));
    QCOMPARE(Window()->panelText(MainWindow::IntervalPanel), QString("Time interval: 200 ms"));

    QCOMPARE(QApplication::focusWidget(), Window()->ruleList);
    QList<QWidget *> order;
    for (QWidget *w = Window()->ruleList; order.size() < 5; w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            order << w;
    QCOMPARE(order, (QList<QWidget *>{Window()->ruleList, Window()->startButton, Window()->neighbourhoodList,
                                      Window()->speedSlider, Window()->stepButton}));

    QCOMPARE(LiveCells(State().current), 0);
    QCOMPARE(State().statistics.total, 3600);
    QCOMPARE(State().birth, PresetTable[0].birth);
    QCOMPARE(State().survive, PresetTable[0].survive);
    QCOMPARE(State().neighbourhood, EightCell);
}

void TestMainWindow::menuItems_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QKeySequence>("key");
    QTest::newRow("New game") << "File" << "New game\tCtrl+N" << QKeySequence("Ctrl+N");
    QTest::newRow("Load") << "File" << "Load game from file\tCtrl+O" << QKeySequence("Ctrl+O");
    QTest::newRow("Save") << "File" << "Save game to file\tCtrl+S" << QKeySequence("Ctrl+S");
    QTest::newRow("Export") << "File" << "Save game as bmp\tShift+Ctrl+O" << QKeySequence("Ctrl+Shift+O");
    QTest::newRow("Quit") << "File" << "Quit\tEsc" << QKeySequence(Qt::Key_Escape);
    QTest::newRow("Undo") << "Edit" << "Undo\tCtrl+Z" << QKeySequence("Ctrl+Z");
    QTest::newRow("Redo") << "Edit" << "Redo\tShift+Ctrl+Z" << QKeySequence("Ctrl+Shift+Z");
    QTest::newRow("Copy") << "Edit" << "Copy\tCtrl+C" << QKeySequence("Ctrl+C");
    QTest::newRow("Paste") << "Edit" << "Paste\tCtrl+V" << QKeySequence("Ctrl+V");
    QTest::newRow("Cut") << "Edit" << "Cut\tCtrl+X" << QKeySequence("Ctrl+X");
    QTest::newRow("Paste as new") << "Edit" << "Paste as new pattern\tShift+Ctrl+V" << QKeySequence("Ctrl+Shift+V");
    QTest::newRow("Select all") << "Edit" << "Select all\tCtrl+A" << QKeySequence("Ctrl+A");
    QTest::newRow("Clear") << "Edit" << "Clear\tDelete" << QKeySequence(Qt::Key_Delete);
    QTest::newRow("Clear outside") << "Edit" << "Clear outside\tShift+Delete" << QKeySequence("Shift+Del");
    QTest::newRow("Random fill") << "Edit" << "Random fill\tCtrl+5" << QKeySequence("Ctrl+5");
    QTest::newRow("Start") << "Game" << "Start\tSpace" << QKeySequence(Qt::Key_Space);
    QTest::newRow("Step") << "Game" << "One step forward\tEnter" << QKeySequence(Qt::Key_Return);
    QTest::newRow("Step back") << "Game" << "One step back\tShift+Enter" << QKeySequence("Shift+Return");
    QTest::newRow("Reset") << "Game" << "Reset\tBkSp" << QKeySequence(Qt::Key_Backspace);
    QTest::newRow("Faster") << "Game" << "Faster\t+" << QKeySequence(Qt::Key_Plus);
    QTest::newRow("Slower") << "Game" << "Slower\t-" << QKeySequence(Qt::Key_Minus);
    QTest::newRow("Random") << "Game" << "Random seed\tR" << QKeySequence(Qt::Key_R);
    QTest::newRow("Set rule") << "Game" << "Set rule...\tShift+Ctrl+R" << QKeySequence("Ctrl+Shift+R");
    QTest::newRow("Notify") << "Game" << "Notify about stable states" << QKeySequence();
    QTest::newRow("Notify repeats") << "Game" << "Notify about repeating states" << QKeySequence();
    QTest::newRow("Population") << "Game" << "Population\tP" << QKeySequence(Qt::Key_P);
    QTest::newRow("About") << "Help" << "About" << QKeySequence();
}

void TestMainWindow::menuItems()
{
    QFETCH(QString, menu);
    QFETCH(QString, text);
    QFETCH(QKeySequence, key);
    Program program;
    QAction *found = nullptr;
    for (QAction *top : Window()->menuBar()->actions())
        if (top->text() == menu)
            for (QAction *item : top->menu()->actions())
                if (item->text() == text)
                    found = item;
    QVERIFY2(found, qPrintable(text));
    QCOMPARE(found->shortcut(), key);
}

void TestMainWindow::menuLayout()
{
    Program program;
    // Each menu's entries in order: separators as "-", a picture as "+pic",
    // a check as "+checked".
    QStringList shown;
    for (QAction *top : Window()->menuBar()->actions()) {
        shown << top->text() + ":";
        for (QAction *item : top->menu()->actions()) {
            QString entry = item->isSeparator() ? QString("-") : item->text().section('\t', 0, 0);
            if (!item->icon().isNull())
                entry += " +pic";
            if (item->isChecked())
                entry += " +checked";
            shown << entry;
        }
    }
    QCOMPARE(shown, (QStringList{"File:", "New game +pic", "Load game from file +pic", "Recent files",
                                 "Reopen last board", "Earlier boards", "Examples", "Save game to file +pic", "-",
                                 "Save game as bmp +pic", "Export animation...", "-", "Quit",
                                 "Edit:", "Undo", "Redo", "-", "Cut", "Copy", "Copy pattern code", "Paste", "Paste as new pattern",
                                 "Paste location", "Paste mode", "-", "Select all", "Remove selection",
                                 "Shrink selection", "-", "Clear", "Clear outside", "Random fill",
                                 "Random fill density...", "-", "Flip left-right", "Flip top-bottom",
                                 "Rotate clockwise", "Rotate anticlockwise", "-", "Cursor mode",
                                 "Game:", "Start +pic", "One step forward +pic", "One step back", "Reset", "-",
                                 "Faster", "Slower", "-",
                                 "Random seed", "Notify about stable states +checked",
                                 "Notify about repeating states", "-", "Population", "-", "Set rule...", "Board size...",
                                 "Wrap around the edges", "View:", "Zoom in", "Zoom out", "Fit board",
                                 "Help:", "About"}));

    // File → Examples: a submenu for each kind, made when it first opens.
    QVERIFY(Window()->examplesMenu->isEmpty());
    emit Window()->examplesMenu->aboutToShow();
    emit Window()->examplesMenu->aboutToShow();
    QStringList examples;
    for (QAction *kind : Window()->examplesMenu->actions()) {
        examples << kind->text() + ":";
        for (QAction *item : kind->menu()->actions())
            examples << item->text();
    }
    QCOMPARE(examples, (QStringList{"Still lifes:", "Block", "Beehive", "Loaf",
                                    "Oscillators:", "Blinker", "Toad", "Beacon", "Pulsar", "Pentadecathlon",
                                    "Figure eight",
                                    "Spaceships:", "Glider", "Lightweight spaceship", "Middleweight spaceship",
                                    "Heavyweight spaceship",
                                    "Methuselahs:", "R-pentomino", "Acorn", "Diehard",
                                    "Guns:", "Gosper glider gun",
                                    "Rules:", "Ten in a row (Game of life)", "Maze (Labirynth)",
                                    "Walled city (Cities and walls)", "Eight copies (Replicator)",
                                    "Explosion (Seeds)", "Lace (Tableclothes)", "Nested squares (Pyramides)",
                                    "Lattice (Growth)"}));
}

void TestMainWindow::menuPictures_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("picture");
    QTest::newRow("New game") << "New game" << int(MenuPicture::NewPage);
    QTest::newRow("Load") << "Load game from file" << int(MenuPicture::Folder);
    QTest::newRow("Save") << "Save game to file" << int(MenuPicture::Floppy);
    QTest::newRow("Export") << "Save game as bmp" << int(MenuPicture::Landscape);
    QTest::newRow("Start") << "Start" << int(MenuPicture::StartDisc);
    QTest::newRow("Step") << "One step forward" << int(MenuPicture::StartDisc);
}

void TestMainWindow::menuPictures()
{
    QFETCH(QString, text);
    QFETCH(int, picture);
    Program program;
    QAction *found = nullptr;
    for (QAction *top : Window()->menuBar()->actions())
        for (QAction *item : top->menu()->actions())
            if (item->text().section('\t', 0, 0) == text)
                found = item;
    QVERIFY(found);
    const QImage shown = found->icon().pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage drawn = MenuPixmap(MenuPicture(picture)).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(shown, drawn);
}

void TestMainWindow::textsFitWhole()
{
    Program program;
    QVERIFY(Program::ShowActive());
    // Every text at its longest, in the font actually used.
    const QStringList longest = {"Coordinates: [60,60]", "Neighbours: 8", "Step: 2147483647",
                                 "Time interval: 1000ms"};
    for (int i = 0; i < 4; ++i) {
        QLabel *panel = Window()->statusPanels[i];
        panel->setText(longest[i]);
        QVERIFY2(panel->contentsRect().width() >= panel->fontMetrics().horizontalAdvance(longest[i]),
                 qPrintable(longest[i]));
        QVERIFY(panel->geometry().right() <= Window()->statusArea->width());
    }
    for (QComboBox *list : {Window()->ruleList, Window()->neighbourhoodList}) {
        QStyleOptionComboBox option;
        option.initFrom(list);
        const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                          QStyle::SC_ComboBoxEditField, list);
        for (int i = 0; i < list->count(); ++i) {
            const int needed = list->fontMetrics().horizontalAdvance(list->itemText(i));
            QVERIFY2(field.width() >= needed, qPrintable(list->itemText(i)));
            list->showPopup();
            QVERIFY2(list->view()->width() >= needed, qPrintable(list->itemText(i)));
            list->hidePopup();
        }
    }
    // Nothing overlaps in the top row; the lists keep at least their size.
    QVERIFY(Window()->ruleList->width() >= 177);
    QVERIFY(Window()->neighbourhoodList->width() >= 113);
    QVERIFY(Window()->ruleList->geometry().right() < Window()->neighbourhoodList->x());
    QVERIFY(Window()->neighbourhoodList->geometry().right() < Window()->speedLabel->x());
    QVERIFY(Window()->speedLabel->width() >= Window()->speedLabel->fontMetrics().horizontalAdvance("Speed"));
    QVERIFY(Window()->speedLabel->geometry().right() < Window()->speedSlider->x());
    QVERIFY(Window()->speedSlider->geometry().right() < Window()->statisticsButton->x());
    QVERIFY(Window()->speedSlider->width() >= 60);
}

void TestMainWindow::popupKeysStayInPopup_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Esc") << int(Qt::Key_Escape);
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Backspace") << int(Qt::Key_Backspace);
    QTest::newRow("R") << int(Qt::Key_R);
}

void TestMainWindow::popupKeysStayInPopup()
{
    QFETCH(int, key);
    Program program;
    QVERIFY(Program::ShowActive());
    ToggleCell(State(), 5, 5);
    RememberStartPattern(State());
    ToggleCell(State(), 6, 6);
    const Grid before = State().current;
    Window()->ruleList->showPopup();
    QWidget *popup = QApplication::activePopupWidget();
    QVERIFY(popup);
    // As the window system delivers it: to the popup's window, while the
    // main window keeps the focus.
    QTest::keyClick(popup->windowHandle(), Qt::Key(key));
    QVERIFY(Window()->isVisible());
    QVERIFY(!Run().timer().isActive());
    QCOMPARE(int(Run().stepPending()), 0);
    QCOMPARE(State().current, before);
    // Enter picks the highlighted entry and closes the list.
    if (key == Qt::Key_Return)
        QVERIFY(!QApplication::activePopupWidget());
    Window()->ruleList->hidePopup();
    // Once the list has closed, the keys run their commands again.
    // (The offscreen platform leaves a list closed by Esc the active window.)
    QApplication::setActiveWindow(Window());
    Window()->ruleList->setFocus();
    QTest::keyClick(Window()->ruleList, Qt::Key_Space);
    QVERIFY(Run().timer().isActive());
}

void TestMainWindow::caption_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "gun.life";
    QTest::newRow("a star") << "*";
    QTest::newRow("star bracket first") << "*]x.life";
    QTest::newRow("bracket star last") << "x[*";
    QTest::newRow("the mark itself") << "a[*]b.life";
    QTest::newRow("the mark doubled") << "[*][*]";
}

void TestMainWindow::caption()
{
    QFETCH(QString, name);
    QVERIFY(PutFile(dir_.filePath(name), "xx\n"));
    Program program({dir_.filePath(name)});
    Window()->winId(); // the window system's window, which shows the caption
    QCOMPARE(Window()->windowHandle()->title(), "Tessaly - [" + name + "]");
}

void TestMainWindow::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("loads");
    const QString file = dir_.filePath("gun.life");
    QTest::newRow("one file") << QStringList{file} << true;
    QTest::newRow("none") << QStringList{} << false;
    QTest::newRow("two") << QStringList{file, file} << false;
    QTest::newRow("empty") << QStringList{""} << false;
    QTest::newRow("missing") << QStringList{dir_.filePath("missing.life")} << false;
    QTest::newRow("folder") << QStringList{dir_.path()} << false;
}

void TestMainWindow::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, loads);
    QFile file(dir_.filePath("gun.life"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(" o\r\n  o\r\nooo\r\n");
    file.close();

    Program program(arguments);
    QCOMPARE(LiveCells(State().current), loads ? 5 : 0);
    QCOMPARE(Window()->windowTitle(), loads ? QString("Tessaly - [gun.life]") : QString("Tessaly"));
    QCOMPARE(Window()->board->picture.pixel(15, 5) & 0xFFFFFF, loads ? 0u : 0xFFFFFFu);
    QCOMPARE(LiveCells(State().saved), 0);
    QCOMPARE(State().statistics.alive, loads ? 5 : 0);
    QCOMPARE(State().statistics.dead, loads ? 3595 : 3600);
    QVERIFY(program.messages.empty());
}

void TestMainWindow::commandLineReadError()
{
    // It exists but fails on the first read.
    Program program({"/proc/self/mem"});
    QCOMPARE(program.messages.size(), 1u);
    QCOMPARE(program.messages[0].caption, QString("Tessaly"));
    QCOMPARE(program.messages[0].icon, QMessageBox::Critical);
    QCOMPARE(program.messages[0].text, QString("I/O error 5."));
    QCOMPARE(Window()->windowTitle(), QString("Tessaly"));
    QCOMPARE(State().birth, PresetTable[0].birth); // start-up went on
}

void TestMainWindow::commandLineThenReset()
{
    QFile file(dir_.filePath("blinker.life"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("\nxxx\n");
    file.close();
    Program program({file.fileName()});
    QCOMPARE(LiveCells(State().current), 3);
    Trigger("resetAction");
    QCOMPARE(LiveCells(State().current), 0);
}

void TestMainWindow::clicksToggleCells()
{
    Program program;
    QVERIFY(Program::ShowActive());
    QTest::mouseClick(Window()->board, Qt::LeftButton, {}, QPoint(15, 25));
    QCOMPARE(int(CellAt(State(), 1, 2)), 1);
    QCOMPARE(Window()->board->picture.pixel(15, 25) & 0xFFFFFF, 0u);
    QTest::mouseClick(Window()->board, Qt::RightButton, {}, QPoint(595, 595));
    QCOMPARE(int(CellAt(State(), 59, 59)), 1);
    // A double-click (press, release, double-click, release) is two presses.
    QTest::mouseClick(Window()->board, Qt::LeftButton, {}, QPoint(300, 300));
    QTest::mouseDClick(Window()->board, Qt::LeftButton, {}, QPoint(300, 300));
    QCOMPARE(int(CellAt(State(), 30, 30)), 0);
    QCOMPARE(LiveCells(State().current), 2);
    QCOMPARE(State().statistics.alive, 2);
    QCOMPARE(int(State().started), 0);
}

void TestMainWindow::hoverReadout_data()
{
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<int>("neighbourhood");
    QTest::addColumn<QString>("coordinates");
    QTest::addColumn<QString>("neighbours");
    // Live cells at (0,1), (1,0) and (1,1).
    QTest::newRow("first cell, eight") << QPoint(0, 0) << 0 << "Coordinates: [1,1]" << "Neighbours: 3";
    QTest::newRow("first cell, four") << QPoint(5, 5) << 1 << "Coordinates: [1,1]" << "Neighbours: 2";
    QTest::newRow("last cell") << QPoint(599, 599) << 0 << "Coordinates: [60,60]" << "Neighbours: 0";
    QTest::newRow("grid line") << QPoint(9, 10) << 0 << "Coordinates: [1,2]" << "Neighbours: 2";
    QTest::newRow("left of board") << QPoint(-15, 5) << 0 << "Coordinates: [0,1]" << "Neighbours: 1";
    QTest::newRow("right of board") << QPoint(600, 0) << 0 << "Coordinates: [61,1]" << "Neighbours: 0";
}

void TestMainWindow::hoverReadout()
{
    QFETCH(QPoint, pixel);
    QFETCH(int, neighbourhood);
    QFETCH(QString, coordinates);
    QFETCH(QString, neighbours);
    Program program;
    State().current = GridFromRows({".x", "xx"});
    Window()->neighbourhoodList->setCurrentIndex(neighbourhood);
    Window()->chooseNeighbourhood(Window()->neighbourhoodList->currentIndex());
    Window()->moveOverBoard(pixel.x(), pixel.y());
    QCOMPARE(Window()->panelText(MainWindow::CoordinatesPanel), coordinates);
    QCOMPARE(Window()->panelText(MainWindow::NeighboursPanel), neighbours);
}

void TestMainWindow::hoverFollowsLeftPressOffBoard()
{
    Program program;
    ImageControl *board = Window()->board;
    auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, at, board->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(board, &event);
    };
    // A right press: positions beyond the edge are not reported.
    send(QEvent::MouseButtonPress, {5, 5}, Qt::RightButton, Qt::RightButton);
    send(QEvent::MouseMove, {-15, 5}, Qt::NoButton, Qt::RightButton);
    QCOMPARE(Window()->panelText(MainWindow::CoordinatesPanel), QString("Coordinates:"));
    send(QEvent::MouseButtonRelease, {-15, 5}, Qt::RightButton, Qt::NoButton);
    // A left press: they are, until the release.
    send(QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, {-15, 5}, Qt::NoButton, Qt::LeftButton);
    QCOMPARE(Window()->panelText(MainWindow::CoordinatesPanel), QString("Coordinates: [0,1]"));
    send(QEvent::MouseButtonRelease, {-15, 5}, Qt::LeftButton, Qt::NoButton);
    send(QEvent::MouseMove, {700, 5}, Qt::NoButton, Qt::NoButton);
    QCOMPARE(Window()->panelText(MainWindow::CoordinatesPanel), QString("Coordinates: [0,1]"));
}

void TestMainWindow::chartPictureOpensStatistics()
{
    Program program;
    QVERIFY(Program::ShowActive());
    ImageControl *chart = Window()->statisticsButton;
    QTest::mousePress(chart, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(chart->pos(), QPoint(577, 6));
    QVERIFY(!StatsWindow()->isVisible());
    QTest::mouseRelease(chart, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(chart->pos(), QPoint(576, 5));
    QVERIFY(StatsWindow()->isVisible());

    // A right press released outside the picture is not seen.
    StatsWindow()->hide();
    QTest::mousePress(chart, Qt::RightButton, {}, QPoint(10, 10));
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(-40, 10), chart->mapToGlobal(QPointF(-40, 10)),
                        Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(chart, &release);
    QCOMPARE(chart->pos(), QPoint(577, 6));
    QVERIFY(!StatsWindow()->isVisible());
}

void TestMainWindow::shortcutsReachMenuFirst()
{
    Program program;
    QVERIFY(Program::ShowActive());
    Window()->startButton->setFocus();
    QTest::keyClick(Window()->startButton, Qt::Key_Space);
    QVERIFY(Run().timer().isActive()); // started once, not started and paused
    QCOMPARE(Window()->startButton->text(), QString("Pause"));
    QTest::keyClick(Window()->startButton, Qt::Key_Space);
    QVERIFY(!Run().timer().isActive());

    Window()->stepButton->setFocus();
    QTest::keyClick(Window()->stepButton, Qt::Key_Return);
    QCOMPARE(int(Run().stepPending()), 1);
    QVERIFY(Run().timer().isActive());

    // R on the rule list scatters cells instead of searching the list.
    Window()->ruleList->setFocus();
    QTest::keyClick(Window()->ruleList, Qt::Key_R);
    QVERIFY(LiveCells(State().current) > 300);
    QVERIFY(!Run().timer().isActive());
    QCOMPARE(Window()->ruleList->currentIndex(), 0);

    // Arrow keys still reach the slider.
    Window()->speedSlider->setFocus();
    QTest::keyClick(Window()->speedSlider, Qt::Key_Right);
    QCOMPARE(Window()->speedSlider->value(), 5);
    QCOMPARE(Window()->panelText(MainWindow::IntervalPanel), QString("Time interval: 250ms"));

    QTest::keyClick(Window()->speedSlider, Qt::Key_Backspace);
    QCOMPARE(LiveCells(State().current), 0);
    QTest::keyClick(Window()->speedSlider, Qt::Key_Escape);
    QVERIFY(!Window()->isVisible());
}

void TestMainWindow::shortcutsWorkInStatisticsWindow()
{
    Program program;
    QVERIFY(Program::ShowActive());
    StatsWindow()->show();
    StatsWindow()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(StatsWindow()));
    QTest::keyClick(StatsWindow(), Qt::Key_Space);
    QVERIFY(Run().timer().isActive());
    QTest::keyClick(StatsWindow(), Qt::Key_Escape);
    QVERIFY(!Window()->isVisible());
}

void TestMainWindow::noShortcutsUnderModalWindow()
{
    Program program;
    QVERIFY(Program::ShowActive());
    bool active = true;
    QTimer::singleShot(0, [&] {
        QVERIFY(QTest::qWaitForWindowActive(AboutBox()));
        QTest::keyClick(AboutBox(), Qt::Key_Space);
        QTest::keyClick(AboutBox(), Qt::Key_R);
        active = Run().timer().isActive();
        AboutBox()->close();
    });
    Trigger("aboutAction");
    QVERIFY(!active);
    QCOMPARE(LiveCells(State().current), 0);
}

void TestMainWindow::ruleListByKeyboard()
{
    Program program;
    QVERIFY(Program::ShowActive());
    QCOMPARE(QApplication::focusWidget(), Window()->ruleList);
    QTest::keyClick(Window()->ruleList, Qt::Key_Down);
    QCOMPARE(Window()->ruleList->currentIndex(), 1);
    QCOMPARE(State().survive, PresetTable[1].survive);
    QTest::keyClick(Window()->ruleList, Qt::Key_Down);
    QCOMPARE(State().birth, PresetTable[2].birth);
    Window()->neighbourhoodList->setFocus();
    QTest::keyClick(Window()->neighbourhoodList, Qt::Key_Down);
    QCOMPARE(State().neighbourhood, FourCell);
    QCOMPARE(State().birth, PresetTable[2].birth);
}

// A rule from the list changes the counts only: the neighbourhood chosen
// stays.
void TestMainWindow::presetKeepsNeighbourhood()
{
    Program program;
    Window()->neighbourhoodList->setCurrentIndex(1);
    Window()->chooseNeighbourhood(1);
    Window()->ruleList->setCurrentIndex(4);
    Window()->chooseRule(4);
    QCOMPARE(State().neighbourhood, FourCell);
    QCOMPARE(Window()->neighbourhoodList->currentIndex(), 1);
    QCOMPARE(Window()->ruleList->currentText(), QString("Seeds [/2]"));
    QCOMPARE(TableText(State().birth), QString("001000000"));
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
