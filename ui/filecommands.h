// The File and Edit commands that read or write patterns: the three file
// dialogs, opening (the dialog, a recent file, a drop, the command line),
// the examples, saving, the picture and animation exports, Copy and Paste. Each load is one
// undoable step of the model. The commands raise their errors for the
// window to show, and know nothing of the run: the window pauses it where it
// connects them, after the dialogs that the run goes on behind.
#pragma once

#include "patterns/formats.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class AnimationDialog;
struct Example;
class FileDialog;
class QWidget;
class Simulation;

class FileCommands : public QObject {
    Q_OBJECT

public:
    // `window` owns the dialogs; `exportScale` gives the pixels a cell of
    // the exported picture.
    FileCommands(Simulation &simulation, QWidget *window, std::function<int()> exportScale);

    // "Load game from file" asks for a file, which is opened once it exists.
    std::optional<QString> chooseFileToOpen();
    // A file chosen, recent or dropped. A pattern larger than the board
    // asks to enlarge it; No raises Declined.
    void openFile(const QString &path);
    // A single argument naming a file that exists is opened as the state
    // the program starts in; any other command line opens nothing.
    void openFromCommandLine(const QStringList &arguments);
    // One of File → Examples, loaded as a file is, with its name in the
    // caption; it is no file of the user's, so neither the recent files nor
    // the dialogs' names learn of it, and Save asks for a name as ever.
    void openExample(const Example &example);
    // "Save game to file": the program's own format, or RLE with its filter.
    struct SaveChoice {
        QString name;
        bool rle = false;
    };
    std::optional<SaveChoice> chooseFileToSave();
    void saveAs(const SaveChoice &choice);
    // "Save game as bmp": the whole board at the export scale as a bitmap,
    // or as PNG with its filter (the same pixels), at most
    // MaxPictureSide pixels a side (a smaller scale, with a note, where it
    // would be more).
    void exportPicture();
    static constexpr int MaxPictureSide = 16384;
    // "Export animation...": asks for the generations, the frames, the
    // delay (`delay` hundredths of a second at first), the scale (the
    // export scale at first, at most MaxPictureSide pixels a side) and the
    // loop, then for a name (".gif" added as ".bmp" is), and writes the
    // animated GIF of the run from the board shown (patterns/animation.h),
    // computed on a copy: the board, its run and its steps to undo stay as
    // they were. A progress dialog shows for a run longer than
    // ProgressAfter milliseconds; its Cancel writes nothing.
    void exportAnimation(int delay);
    static constexpr int ProgressAfter = 500;
    // The board kept at quit (patterns/lastboard.h), in
    // $XDG_STATE_HOME/Tessaly, or ~/.local/state/Tessaly where that is unset
    // or not an absolute path; the earlier boards kept beside it.
    static QString LastBoardPath();
    static QString KeptBoardPath(int age);
    static bool HasLastBoard();
    // Keeps the board there when this run of the program changed something
    // the kept board holds (cells, start pattern, rule, neighbourhood,
    // size, edges) or opened a file or an example, and the newest board
    // kept is another; a failure is told on the standard error and never
    // stops the quit.
    void keepLastBoard() noexcept;
    // "Reopen last board": one step, like a load.
    void reopenLastBoard();
    static const QString LastBoardName;
    // File → "Earlier boards": the boards kept before the last one, newest
    // first, with the time each was kept and its board (none where the file
    // cannot be read); reopening one is a step like a load.
    struct KeptBoard {
        int age = 1;
        QDateTime kept;
        std::optional<Topology> board;
    };
    static std::vector<KeptBoard> EarlierBoards();
    void reopenEarlierBoard(int age);
    static const QString EarlierBoardName;
    // The selection's cells, or the whole board without one, as RLE text on
    // the clipboard; Cut then clears them, as one edit.
    void copyCells();
    void cutCells();
    // The clipboard's pattern at its own size, to float over the board
    // until placed; none when the board has no live cells or the pattern
    // is as large as the board or larger, where Paste takes the pattern's
    // board as paste() does. Refused as readClipboard() refuses.
    std::optional<Pattern> readPatternToPlace() const;
    // Paste, in two halves: the clipboard's pattern read for the board
    // shown (refused when the clipboard holds none or no pattern), then
    // loaded as one step; a pattern larger than the board is read again
    // once the user has agreed to enlarge it (No raises Declined).
    struct ClipboardPattern {
        QByteArray text;
        std::optional<Pattern> fits; // none when larger than the board
    };
    ClipboardPattern readClipboard() const;
    void paste(const ClipboardPattern &pattern);

    FileDialog *openDialog;
    FileDialog *saveDialog;
    FileDialog *pictureDialog;
    FileDialog *animationFileDialog;

    static const QString RleFilter;
    static const QString PngFilter;
    static const QString GifFilter;

private:
    // The board a pattern read now is placed on: the one shown.
    Placement placement() const;
    // A pattern larger than the board: asks whether to enlarge the board,
    // and reads it again fitted if so; raises Declined if not.
    template <typename Read>
    Pattern readAskingToEnlarge(const Read &read);

    // Loads the kept board of `age`, shown as `name`.
    void reopenKeptBoard(int age, const QString &name);

    Simulation &simulation_;
    std::function<int()> exportScale_;
    // What the kept board would hold at start-up, and whether this run
    // opened a file or an example since.
    std::string startUpBoard_;
    bool opened_ = false;
    AnimationDialog *animationDialog_ = nullptr; // built when first used
};
