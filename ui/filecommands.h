// The File and Edit commands that read or write patterns: the three file
// dialogs, opening (the dialog, a recent file, a drop, the command line),
// the examples, saving, the picture export, Copy and Paste. Each load is one undoable step
// of the model; every error goes to the error box.
#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

struct Example;
struct Placement;
class FileDialog;
class QWidget;
class RunController;
class Simulation;
struct Pattern;

class FileCommands : public QObject {
    Q_OBJECT

public:
    // `window` owns the dialogs; `exportScale` gives the pixels a cell of
    // the exported picture.
    FileCommands(Simulation &simulation, RunController &run, QWidget *window, std::function<int()> exportScale);

    // "Load game from file": asks for a file, and opens it once it exists.
    void open();
    // A recent or dropped file.
    void openFile(const QString &path);
    // A single argument naming a file that exists is opened as the state
    // the program starts in; any other command line opens nothing.
    void openFromCommandLine(const QStringList &arguments);
    // One of File → Examples, loaded as a file is, with its name in the
    // caption; it is no file of the user's, so neither the recent files nor
    // the dialogs' names learn of it, and Save asks for a name as ever.
    // True once it is loaded.
    bool openExample(const Example &example);
    // "Save game to file": the program's own format, or RLE with its filter.
    void save();
    // "Save game as bmp": the whole board at the export scale as a bitmap,
    // or as PNG with its filter (the same pixels), at most
    // MaxPictureSide pixels a side (a smaller scale, with a note, where it
    // would be more).
    void exportPicture();
    static constexpr int MaxPictureSide = 16384;
    // The board kept at quit (patterns/lastboard.h), in
    // $XDG_STATE_HOME/Tessaly, or ~/.local/state/Tessaly where that is unset
    // or not an absolute path.
    static QString LastBoardPath();
    static bool HasLastBoard();
    // Writes the board there; a failure is told on the standard error and
    // never stops the quit.
    void keepLastBoard() noexcept;
    // "Reopen last board": one step, like a load.
    void reopenLastBoard();
    static const QString LastBoardName;
    // The board as RLE text on the clipboard, and a pattern from it.
    void copy();
    void paste();

    FileDialog *openDialog;
    FileDialog *saveDialog;
    FileDialog *pictureDialog;

    static const QString RleFilter;
    static const QString PngFilter;

private:
    // The board a pattern read now is placed on: the one shown.
    Placement placement() const;
    // Stops the run and reads the file; a file that cannot be read raises
    // FileError and changes nothing else.
    Pattern readFile(const QString &path);
    // Reads and loads the file as one step, and puts it first among the
    // recent files.
    void openAsStep(const QString &path);
    // A pattern larger than the board: asks whether to enlarge the board,
    // and reads it again fitted if so; rethrows the error if not.
    template <typename Read>
    Pattern readAskingToEnlarge(const Read &read);

    Simulation &simulation_;
    RunController &run_;
    std::function<int()> exportScale_;
};
