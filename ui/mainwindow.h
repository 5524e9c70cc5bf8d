// The main window: the board, the run controls, the rule and neighbourhood
// lists, the speed slider, the status bar and the menus.
#pragma once

#include "engine/boardstate.h"
#include "engine/history.h"
#include "engine/random.h"
#include "engine/stroke.h"
#include "patterns/formats.h"
#include "ui/undostep.h"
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
#include <QTimer>
#include <QUndoStack>

#include <array>
#include <memory>
#include <optional>

class FileDialog;

// The board the window shows and runs.
extern BoardState boardState;

class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    // `arguments`: the command line without the program's name. The window
    // starts the board state afresh (all zero, as at process start).
    explicit TForm1(const QStringList &arguments, QWidget *parent = nullptr);

    // Run control. StopRun disables the step timer, cancels a pending single
    // step and captions the Start button "Start"; StartRun enables the timer
    // (an already running one keeps its countdown) and captions it "Pause";
    // ResetAll, shared by New game, Reset and Load, stops the run, clears and
    // repaints the board, resets the statistics and their display, and
    // forgets that the start pattern was remembered.
    void StopRun();
    void StartRun();
    void ResetAll();
    // Copies the statistics into the statistics window and the generation
    // number into the status bar, greys out One step back when no earlier
    // generation is remembered, and follows the statistics in the population
    // series.
    void RefreshStatistics();

    // Makes the menu's keys work while `window` is the active window too.
    void ShareShortcutsWith(QWidget *window);

    void SetPanel(int index, const QString &text);
    QString PanelText(int index) const;

    QPushButton *Start_Button;
    QPushButton *Step_Button;
    QComboBox *ComboBox1; // rule
    QComboBox *ComboBox2; // neighbourhood
    QLabel *Label1;
    QSlider *TrackBar;
    ImageControl *Chart_Button;
    QFrame *Panel2;
    QFrame *Panel1;
    ImageControl *Board;
    QStatusBar *StatusBar;
    std::array<QLabel *, 4> StatusPanels;
    QTimer *Timer;
    FileDialog *Open;
    FileDialog *Save;
    FileDialog *SavePicture;
    RandomSource randomSource; // behind Random seed; seeded once
    // The undoable steps, at most UndoLimit of them (about 2.2 KiB each).
    QUndoStack *UndoStack;
    static constexpr int UndoLimit = 1000;

    QAction *Newgame1;
    QAction *Opengamefile1;
    QAction *Savegamestate1;
    QAction *Savegameasbmp1;
    QAction *Quit1;
    QMenu *RecentMenu; // File → "Recent files"
    QMenu *EditMenu;
    QAction *Copy1;
    QAction *Paste1;
    QAction *Undo1;
    QAction *Redo1;
    QAction *Start1;
    QAction *Onestepforward1;
    QAction *Onestepback1;
    QAction *Reset1;
    QAction *Randomseed1;
    QAction *Population1;
    QAction *Notify;
    QAction *NotifyRepeat; // unchecked at start-up
    QAction *About2;

    // Handlers.
    void FormCreate(const QStringList &arguments);
    void LoadFromCommandLine(const QStringList &arguments);
    void Start_ButtonClick();
    void Step_ButtonClick();
    void TimerTimer();
    void TrackBarChange();
    void Reset1Click();
    void Newgame1Click();
    void Randomseed1Click();
    void ComboBox1Change();
    void ComboBox2Change();
    void Quit1Click();
    void About2Click();
    // Opens the population window (created on first use) or brings it to the
    // front.
    void Population1Click();
    void BoardMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void BoardMouseMove(Qt::KeyboardModifiers shift, int x, int y);
    void BoardMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void Chart_ButtonMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void Chart_ButtonMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void Opengamefile1Click();
    void Savegamestate1Click();
    void Savegameasbmp1Click();
    void Copy1Click();
    void Paste1Click();

    // Every load of a pattern (a file, the command line, a drop, the
    // clipboard) ends here: the run stops, the board and the statistics are
    // reset (as by ResetAll), the pattern's cells fill the board, its rule,
    // when it names one, becomes the rule in force and the lists and the
    // custom rule's boxes show it, and the caption shows `shownName`. The
    // start pattern stays as it was until the next Start.
    void LoadPattern(const Pattern &pattern, const QString &shownName);
    // Reads the pattern file at `path` in any of the formats read
    // (patterns/formats.h), loads it and puts it first among the recent
    // files. A file that cannot be read raises FileError and changes nothing
    // but stopping the run.
    void OpenPatternFile(const QString &path);
    // Rebuilds the "Recent files" submenu from the settings: one entry per
    // file, greyed out where the file is missing; the submenu itself is
    // greyed out while there is none. Runs whenever the File menu opens.
    void RefreshRecentFiles();
    // Stops the run and puts back the board of the generation before the one
    // shown, with the run's counters as they were then.
    void Onestepback1Click();
    // Undo and Redo stop a run first, and finish a stroke still going.
    void Undo1Click();
    void Redo1Click();

    // Runs `change` as one undoable step called `text`: what the window shows
    // before and after it is kept, and a step is pushed only when something
    // changed, also when `change` ends in an exception. A stroke still going
    // is finished first, as a step of its own. Run within another step's
    // change, `change` is part of that step.
    template <typename Change>
    void Undoable(const QString &text, Change &&change);

protected:
    // While a list, a menu or another popup is open, its keys belong to it:
    // the commands' keys work again once it has closed.
    bool eventFilter(QObject *watched, QEvent *event) override;
    // A file dropped onto the window is opened as by OpenPatternFile.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void CreateControls(QWidget *client);
    void FitTexts(QWidget *client);
    // After a change of the board other than a generation: the statistics
    // window's cell counts follow the board.
    void BoardChanged();
    void CreateMenus();
    void ConnectHandlers();
    void ShowLoadedName(const QString &path);
    // Makes `rule` the rule in force, shown by both lists and the custom
    // rule's boxes.
    void ApplyRule(const Rule &rule);

    int ruleShown_ = 0; // the rule list's entry for the rule in force
    // The name of the pattern last loaded, without its extension ("glider"
    // for "glider.rle"): Copy gives it to the RLE it writes.
    QString patternName_;
    UndoSnapshot Snapshot() const;
    // Puts back what the snapshot holds, with the lists' entries, the
    // caption and the picture, and lets the statistics follow the board.
    void Restore(const UndoSnapshot &snapshot);
    void PushStep(const QString &text, UndoSnapshot before);
    // Pushes the step of the stroke going since the left button's press.
    void FinishStroke();

    // The boards remembered no longer lead to the board shown: after any
    // change of the board other than a generation, and of the rule.
    void ForgetGenerations();
    // After a change of rule or neighbourhood from the lists.
    void RuleChanged();
    // Opens a recent or dropped file as one undoable step.
    void OpenFileAsStep(const QString &path);
    // The latest generations, for their period and to step back; made by the
    // first generation computed.
    std::unique_ptr<GenerationHistory> history_;

    Stroke stroke_;
    std::optional<UndoSnapshot> strokeBefore_; // set from a left press on the board to its release
    bool stepOpen_ = false; // an Undoable change is running
};

template <typename Change>
void TForm1::Undoable(const QString &text, Change &&change)
{
    if (stepOpen_) {
        change();
        return;
    }
    FinishStroke();
    UndoSnapshot before = Snapshot();
    stepOpen_ = true;
    try {
        change();
    } catch (...) {
        stepOpen_ = false;
        PushStep(text, std::move(before));
        throw;
    }
    stepOpen_ = false;
    PushStep(text, std::move(before));
}

extern TForm1 *Form1;
