// The main window: the board, the run controls, the rule and neighbourhood
// lists, the speed slider, the status bar and the menus. It shows what the
// model and the run signal and passes the user's gestures on to them.
#pragma once

#include "ui/runcontroller.h"
#include "view/boardpicture.h"
#include "view/boardview.h"
#include "view/imagecontrol.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>

#include <array>

struct Example;
class EditingCommands;
class FileCommands;
class Simulation;

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // The status bar's panels, left to right.
    // The size panel shows only while the board is not 60 x 60 bounded,
    // the selection's while there is one.
    enum StatusPanel { CoordinatesPanel, NeighboursPanel, StepPanel, IntervalPanel, SizePanel, SelectionPanel };

    MainWindow(Simulation &simulation, RunController &run, QWidget *parent = nullptr);

    // Makes the menu's keys work while `window` is the active window too.
    void shareShortcutsWith(QWidget *window);
    QString panelText(StatusPanel panel) const;

    FileCommands *fileCommands;
    EditingCommands *editing; // the pattern editor's items of the Edit menu

    QPushButton *startButton;
    QPushButton *stepButton;
    QComboBox *ruleList;
    QComboBox *neighbourhoodList;
    QLabel *speedLabel;
    QSlider *speedSlider;
    ImageControl *statisticsButton; // the pie chart
    QFrame *separator;
    QFrame *boardFrame;
    BoardView *boardView;
    ImageControl *board; // boardView's picture
    QStatusBar *statusArea;
    std::array<QLabel *, 6> statusPanels; // by StatusPanel

    QAction *newGameAction;
    QAction *openAction;
    QMenu *recentMenu; // File → "Recent files"
    QAction *reopenLastBoardAction; // greyed while no board was kept
    // File → "Earlier boards": one item per board kept before the last,
    // greyed out while there is none.
    QMenu *earlierBoardsMenu;
    // File → "Examples", a submenu for each kind of example; each item's
    // object name is its Example's. Empty until it first opens.
    QMenu *examplesMenu;
    QAction *saveAction;
    QAction *exportAction;
    QAction *exportAnimationAction;
    QAction *quitAction;
    // Esc: drops a floating paste, else removes the selection, else quits.
    QAction *escapeAction;
    QMenu *editMenu;
    QAction *undoAction;
    QAction *redoAction;
    QAction *copyAction;
    QAction *pasteAction;
    QAction *startAction;
    QAction *stepAction;
    QAction *stepBackAction;
    QAction *resetAction;
    // One step faster or slower along the slider, then in generations a
    // tick (RunSpeed).
    QAction *fasterAction;
    QAction *slowerAction;
    QAction *randomSeedAction;
    QAction *notifyStableAction;
    QAction *notifyRepeatAction; // unchecked at start-up
    QAction *populationAction;
    QAction *setRuleAction;
    QAction *boardSizeAction;
    QAction *wrapAction; // unchecked at start-up
    QAction *zoomInAction;
    QAction *zoomOutAction;
    QAction *fitBoardAction;
    QAction *aboutAction;

    // The gestures, passed on to the model and the run. `entry` is the
    // list's; x and y are the board's pixels, the pointer's gestures told
    // to the board view as the picture tells them.
    void chooseRule(int entry);
    void chooseNeighbourhood(int entry);
    void changeSpeed();
    RunSpeed speed() const;
    void setSpeed(RunSpeed speed);
    void pressBoard(Qt::MouseButton button, int x, int y);
    void moveOverBoard(int x, int y);
    void releaseBoard(Qt::MouseButton button);
    // The pixels a cell of the exported picture takes: the scale the board
    // fits the area at, at least 1.
    int exportScale() const;
    // Rebuilds "Recent files": one entry per file, greyed out where the file
    // is missing; the submenu is greyed out while there is none. Runs
    // whenever the File menu opens and whenever the submenu does.
    void refreshRecentFiles();
    // Rebuilds "Earlier boards" whenever the File menu opens: "kept
    // 2026-12-18 08:40:12, 60 × 60" (", wrapping" for a torus), newest first.
    void refreshEarlierBoards();
    // Fills File → "Examples" when it first opens; does nothing after.
    void buildExampleMenus();
    // Loads the example and shows its description in the status bar until
    // the board next changes.
    void openExample(const Example &example);
    // A recent or dropped file.
    void openFile(const QString &path);

signals:
    // The pie chart was clicked, Population or About chosen.
    void statisticsRequested();
    void populationRequested();
    void aboutRequested();
    // "Custom..." was chosen: the slot asks for a rule and sets it.
    void customRuleRequested();
    // "Board size..." was chosen: the slot asks for a size and sets it.
    void boardSizeRequested();
    // "Set rule..." was chosen: the slot asks for a rule as text and sets it.
    void setRuleRequested();

protected:
    // While a list, a menu or another popup is open, its keys belong to it:
    // the commands' keys work again once it has closed.
    bool eventFilter(QObject *watched, QEvent *event) override;
    // However the window is closed (Esc, the menu, its close box, the end of
    // the desktop session), the board is kept to be reopened.
    void closeEvent(QCloseEvent *event) override;
    // A file dropped onto the window is opened as a recent file would be.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void createControls(QWidget *client);
    void fitTexts(QWidget *client);
    void createMenus();
    void connectControls();
    void connectModel();

    void showPanel(StatusPanel panel, const QString &text);
    // The lists' entries for the rule in force.
    void showRule();
    void showStatistics();
    void showCaption(const QString &caption);
    void showRunning(bool running);
    // The interval panel: the interval, the generations a tick, the rate.
    void showInterval();
    // The board's size and edges: the size panel, the wrap item, whether
    // the window may be resized, the board drawn afresh.
    void showTopology();
    void showZoom();
    // The coordinates and neighbours of the cell under the pointer.
    void showPointerCell(QPoint cell);
    void showSelectionSize();
    // The client area's size for the board's size and the status bar's
    // panels: fixed at 60 x 60 (wider only where the panels need it),
    // resizable otherwise.
    void fitClient();
    // Places the board frame and the status bar in a client area that may
    // have been resized.
    void layoutClient();
    // The frame's maximise button and the window manager's maximise, for a
    // window that may be resized (a maximised window given a fixed size is
    // shown normal by Qt).
    void allowMaximise(bool allowed);

    Simulation &simulation_;
    RunController &run_;
    QWidget *client_;
    QSize startUpClient_;   // the client area's fixed size at 60 x 60
    int coordinatesWidth_ = 0; // the coordinates panel's at 60 x 60
    bool intervalWidened_ = false; // the interval panel holds the longest texts
};
