// The Edit menu's pattern editor: Cut, Copy, the Paste that floats under
// the pointer until a click places it, the selection and the commands on it,
// the paste's location and mode and the cursor modes. The commands act on
// the model; the board view shows the selection and the floating paste and
// tells the pointer's gestures, which are connected here.
#pragma once

#include "engine/edits.h"
#include "view/boardview.h"

#include <QAction>
#include <QMenu>
#include <QObject>

#include <array>

class FileCommands;
class RunController;
class Simulation;

class EditingCommands : public QObject {
    Q_OBJECT

public:
    // Adds the items to `edit` after its Undo and Redo.
    EditingCommands(Simulation &simulation, BoardView &view, FileCommands &files, RunController &run, QMenu *edit);

    QAction *cutAction;
    QAction *copyAction;
    QAction *copyCodeAction; // the apgcode of the pattern, once known
    QAction *pasteAction;
    QAction *pasteNewAction; // Paste as new pattern: the pattern's own board and rule
    QMenu *pasteLocationMenu;
    std::array<QAction *, 5> locationActions; // by PasteLocation
    QMenu *pasteModeMenu;
    std::array<QAction *, 3> modeActions; // by PasteMode
    QAction *selectAllAction;
    QAction *removeSelectionAction;
    QAction *shrinkSelectionAction;
    QAction *clearAction;
    QAction *clearOutsideAction;
    QAction *randomFillAction;
    QAction *densityAction;
    QAction *flipLeftRightAction;
    QAction *flipTopBottomAction;
    QAction *rotateClockwiseAction;
    QAction *rotateAnticlockwiseAction;
    QMenu *cursorModeMenu;
    std::array<QAction *, 3> cursorActions; // by CursorMode

    // Esc: drops a floating paste, or else removes the selection; false
    // when there was neither.
    bool escape();
    PasteMode pasteMode() const { return mode_; }
    // Edit → "Random fill density...": asks for the percentage and keeps it
    // in the settings.
    void chooseDensity();

signals:
    // A note for the status bar: why a command did nothing, or what the
    // paste will do differently from what its text says.
    void note(const QString &text);

private:
    void createItems(QMenu *edit);
    void connectItems();
    void paste();
    void flipSelectionOrPaste(bool leftRight);
    void rotateSelectionOrPaste(bool clockwise);
    // The commands on the selection are greyed without one (the flips and
    // turns stay while a paste floats, which they then act on).
    void showSelectionState();

    Simulation &simulation_;
    BoardView &view_;
    FileCommands &files_;
    RunController &run_;
    PasteMode mode_ = PasteMode::Or;
};
