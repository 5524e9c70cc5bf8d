#include "ui/filecommands.h"

#include "model/simulation.h"
#include "patterns/extension.h"
#include "patterns/formats.h"
#include "patterns/lastboard.h"
#include "patterns/patternfile.h"
#include "ui/animationdialog.h"
#include "ui/examples.h"
#include "ui/filedialog.h"
#include "ui/messages.h"
#include "ui/recentfiles.h"
#include "view/bitmapfile.h"
#include "view/boardpicture.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QProgressDialog>

#include <algorithm>
#include <iostream>
#include <string>
#include <string_view>

const QString FileCommands::RleFilter = QStringLiteral("RLE files (*.rle)");
const QString FileCommands::PngFilter = QStringLiteral("PNG images (*.png)");
const QString FileCommands::GifFilter = QStringLiteral("GIF animations (*.gif)");
const QString FileCommands::LastBoardName = QStringLiteral("last board");
const QString FileCommands::EarlierBoardName = QStringLiteral("earlier board");

namespace {

std::string LocalPath(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

QString FromLocalPath(const std::string &path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// The most pixels a cell that keeps a board's picture within `side` pixels.
int MostPixels(const Grid &cells, int side)
{
    return std::max(1, (side - 1) / std::max(cells.Width(), cells.Height()));
}

} // namespace

FileCommands::FileCommands(Simulation &simulation, QWidget *window, std::function<int()> exportScale)
    : QObject(window), simulation_(simulation), exportScale_(std::move(exportScale)),
      startUpBoard_(EncodeLastBoard(simulation.state()))
{
    openDialog = new FileDialog(window, QFileDialog::AcceptOpen,
                                {QStringLiteral("Game of Life files (*.life)"), QStringLiteral("Text files (*.txt)"),
                                 RleFilter, QStringLiteral("Plaintext files (*.cells)"),
                                 QStringLiteral("Life 1.05 and 1.06 files (*.lif)"),
                                 QStringLiteral("Macrocell files (*.mc)"), QStringLiteral("All files (*)")},
                                QString());
    saveDialog = new FileDialog(window, QFileDialog::AcceptSave,
                                {QStringLiteral("Game of Life files (*.life)"), RleFilter},
                                QStringLiteral("Game of life"));
    pictureDialog = new FileDialog(window, QFileDialog::AcceptSave, {QStringLiteral("Bitmap (*.bmp)"), PngFilter},
                                   QStringLiteral("Game of fife"));
    animationFileDialog = new FileDialog(window, QFileDialog::AcceptSave, {GifFilter}, QStringLiteral("Game of life"));
}

Placement FileCommands::placement() const
{
    const Topology board = simulation_.topology();
    return {board.width, board.height};
}

template <typename Read>
Pattern FileCommands::readAskingToEnlarge(const Read &read)
{
    try {
        return read(placement());
    } catch (const PatternSizeError &tooLarge) {
        Placement fitted = placement();
        fitted.fit = true;
        // Read again to learn the size it needs; a pattern larger than the
        // largest board fails here with its own message.
        Pattern pattern = read(fitted);
        const QString question = QString::fromUtf8(tooLarge.what())
            + QStringLiteral(" Enlarge the board to %1 × %2?").arg(pattern.grid.Width()).arg(pattern.grid.Height());
        // After No the run paused for the command goes on.
        if (!AskYesNo(QStringLiteral("Tessaly"), question))
            throw Declined(tooLarge.what());
        return pattern;
    }
}

std::optional<QString> FileCommands::chooseFileToOpen()
{
    if (!openDialog->execute())
        return std::nullopt;
    const QString name = openDialog->fileName;
    if (name.isEmpty() || !FileExists(LocalPath(name)))
        return std::nullopt;
    return name;
}

void FileCommands::openFile(const QString &path)
{
    const Pattern pattern
        = readAskingToEnlarge([&](const Placement &on) { return ReadPatternAny(LocalPath(path), on); });
    simulation_.loadPattern(pattern, path);
    opened_ = true;
    RememberRecentFile(path);
}

void FileCommands::openFromCommandLine(const QStringList &arguments)
{
    if (arguments.size() != 1 || arguments[0].isEmpty() || !FileExists(LocalPath(arguments[0])))
        return;
    RunCommand([&] {
        // Named when starting the program: opened on a board that holds it.
        simulation_.startWith(ReadPatternAny(LocalPath(arguments[0]), {BoardSize, BoardSize, true}), arguments[0]);
        opened_ = true;
        RememberRecentFile(arguments[0]);
    });
}

void FileCommands::openExample(const Example &example)
{
    QFile file(example.path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError("The example \"" + example.name.toStdString() + "\" is missing from the program.");
    const QByteArray bytes = file.readAll();
    const std::string_view text(bytes.constData(), std::size_t(bytes.size()));
    // Every example names its board, which it brings whatever the board shown.
    simulation_.loadPattern(DecodePatternAs(text, PatternFormat::Rle, placement()), example.name);
    opened_ = true;
}

std::optional<FileCommands::SaveChoice> FileCommands::chooseFileToSave()
{
    if (!saveDialog->execute() || saveDialog->fileName.isEmpty())
        return std::nullopt;
    return SaveChoice{saveDialog->fileName, saveDialog->chosenFilter == RleFilter};
}

void FileCommands::saveAs(const SaveChoice &choice)
{
    const std::string path = WithExtension(LocalPath(choice.name), choice.rle ? ".rle" : ".life");
    const QString saved = FromLocalPath(path);
    if (choice.rle)
        WriteFileText(path, EncodeRle(simulation_.state().current, simulation_.rule(),
                                      QFileInfo(saved).completeBaseName().toStdString(), simulation_.state().wrap));
    else
        WritePattern(simulation_.state(), path);
    RememberRecentFile(saved);
}

void FileCommands::exportPicture()
{
    if (!pictureDialog->execute())
        return;
    const bool png = pictureDialog->chosenFilter == PngFilter;
    const std::string path = WithExtension(LocalPath(pictureDialog->fileName), png ? ".png" : ".bmp");
    const Grid &cells = simulation_.state().current;
    int pixels = exportScale_();
    const int fits = MostPixels(cells, MaxPictureSide);
    const QImage picture = WholeBoardPicture(cells, std::min(pixels, fits));
    if (png)
        WritePngFile(FromLocalPath(path), picture);
    else
        WriteBitmapFile(FromLocalPath(path), picture);
    if (pixels > fits)
        ShowMessage(QMessageBox::Information, QStringLiteral("Information"),
                    QStringLiteral("The picture was drawn at %1 pixels a cell, the most that keeps it within "
                                   "%2 pixels a side.")
                        .arg(fits)
                        .arg(MaxPictureSide));
}

void FileCommands::exportAnimation(int delay)
{
    auto *window = static_cast<QWidget *>(parent());
    if (!animationDialog_)
        animationDialog_ = new AnimationDialog(window);
    const Grid &cells = simulation_.state().current;
    const int most = MostPixels(cells, MaxPictureSide);
    const std::optional<AnimationChoice> choice
        = animationDialog_->chooseAnimation(delay, std::min(exportScale_(), most), most);
    if (!choice || !animationFileDialog->execute())
        return;
    const std::string path = WithExtension(LocalPath(animationFileDialog->fileName), ".gif");
    const int frames = choice->generations / choice->every + 1;
    QProgressDialog progress(QStringLiteral("Drawing the animation..."), QStringLiteral("Cancel"), 0, frames, window);
    progress.setObjectName(QStringLiteral("animationProgress"));
    progress.setWindowTitle(QStringLiteral("Export animation"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(ProgressAfter);
    progress.setAutoReset(false);
    // Wide enough for the longest label and for the caption in a window
    // manager's title bar, beside its buttons.
    const QFontMetrics metrics(progress.font());
    const int label = metrics.horizontalAdvance(QStringLiteral("Drawing frame %1 of %1...").arg(frames));
    const int caption = 2 * metrics.horizontalAdvance(progress.windowTitle()) + 6 * metrics.height();
    progress.setMinimumWidth(std::max(label, caption) + 4 * metrics.height());
    const std::optional<std::string> bytes = EncodeRunAnimation(
        ToBits(cells), simulation_.rule(), simulation_.state().wrap, choice->generations, choice->every,
        choice->settings, [&](int done, int) {
            progress.setLabelText(QStringLiteral("Drawing frame %1 of %2...").arg(done).arg(frames));
            progress.setValue(done);
            return !progress.wasCanceled();
        });
    progress.close();
    if (bytes)
        WriteAnimationFile(FromLocalPath(path), *bytes);
}

QString FileCommands::LastBoardPath()
{
    return KeptBoardPath(0);
}

QString FileCommands::KeptBoardPath(int age)
{
    QString folder = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(folder))
        folder = QDir::homePath() + QStringLiteral("/.local/state");
    return folder + QStringLiteral("/Tessaly/") + FromLocalPath(KeptBoardName(age));
}

bool FileCommands::HasLastBoard()
{
    return FileExists(LocalPath(LastBoardPath()));
}

void FileCommands::keepLastBoard() noexcept
{
    const QString path = LastBoardPath();
    try {
        simulation_.finishStroke();
        const std::string board = EncodeLastBoard(simulation_.state());
        if (!opened_ && board == startUpBoard_)
            return;
        QDir().mkpath(QFileInfo(path).path());
        KeepBoard(LocalPath(QFileInfo(path).path()), board);
    } catch (const std::exception &error) {
        std::cerr << "Tessaly: the board could not be kept in " << LocalPath(path) << ": " << error.what() << '\n';
    }
}

namespace {

// The kept board of that file.
LastBoard ReadKeptBoard(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(file.errorString().toStdString());
    // The most a 4096 x 4096 board's RLE takes is about 17 MB.
    const QByteArray bytes = file.read(qint64{64} << 20);
    return DecodeLastBoard(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

} // namespace

void FileCommands::reopenKeptBoard(int age, const QString &name)
{
    const QString path = KeptBoardPath(age);
    if (!FileExists(LocalPath(path)))
        throw FileError(age == 0 ? "No board was kept at the last quit." : "That board is no longer kept.");
    simulation_.loadLastBoard(ReadKeptBoard(path), name);
}

void FileCommands::reopenLastBoard()
{
    reopenKeptBoard(0, LastBoardName);
}

void FileCommands::reopenEarlierBoard(int age)
{
    reopenKeptBoard(age, EarlierBoardName);
}

std::vector<FileCommands::KeptBoard> FileCommands::EarlierBoards()
{
    std::vector<KeptBoard> boards;
    for (int age = 1; age < KeptBoards; ++age) {
        const QString path = KeptBoardPath(age);
        if (!FileExists(LocalPath(path)))
            continue;
        KeptBoard board{age, QFileInfo(path).lastModified(), std::nullopt};
        try {
            board.board = ReadKeptBoard(path).board.topology;
        } catch (const FileError &) {
            // Listed without its size; reopening it says what is wrong.
        }
        boards.push_back(board);
    }
    return boards;
}

void FileCommands::copyCells()
{
    const std::string name = simulation_.patternName().toStdString();
    const std::string rle = simulation_.selection()
        ? EncodeRleCells(simulation_.selectedCells(), simulation_.rule(), name)
        : EncodeRle(simulation_.state().current, simulation_.rule(), name, simulation_.state().wrap);
    QGuiApplication::clipboard()->setText(QString::fromStdString(rle));
}

void FileCommands::cutCells()
{
    copyCells();
    if (simulation_.selection()) {
        simulation_.asOneEdit(QStringLiteral("Cut"), [&] { simulation_.clearSelection(); });
    } else {
        simulation_.asOneEdit(QStringLiteral("Cut"), [&] {
            simulation_.selectAll();
            simulation_.clearSelection();
            simulation_.removeSelection();
        });
    }
}

namespace {

// Text from the clipboard as the pattern in it, in whatever format it is.
Pattern DecodePasted(const QByteArray &text, const Placement &on)
{
    const std::string_view bytes(text.constData(), std::size_t(text.size()));
    return DecodePatternAs(bytes, DetectPastedFormat(bytes), on);
}

} // namespace

FileCommands::ClipboardPattern FileCommands::readClipboard() const
{
    ClipboardPattern read{QGuiApplication::clipboard()->text().toUtf8(), std::nullopt};
    // Nothing copied: read leniently it would clear the board.
    if (read.text.trimmed().isEmpty())
        throw FileError("The clipboard holds no pattern");
    try {
        read.fits = DecodePasted(read.text, placement());
    } catch (const PatternSizeError &) {
        // Asked about when it is pasted.
    }
    return read;
}

std::optional<Pattern> FileCommands::readPatternToPlace() const
{
    const QByteArray text = QGuiApplication::clipboard()->text().toUtf8();
    if (text.trimmed().isEmpty())
        throw FileError("The clipboard holds no pattern");
    if (simulation_.state().statistics.alive == 0)
        return std::nullopt;
    Placement own = placement();
    own.ownBox = true;
    Pattern pattern = DecodePasted(text, own);
    // A pattern the board's size (a whole board copied) has one place to go
    // and takes the board as ever.
    const Grid &board = simulation_.state().current;
    if (pattern.grid.Width() > board.Width() || pattern.grid.Height() > board.Height()
        || (pattern.grid.Width() == board.Width() && pattern.grid.Height() == board.Height()))
        return std::nullopt;
    return pattern;
}

void FileCommands::paste(const ClipboardPattern &read)
{
    const Pattern pattern = read.fits
        ? *read.fits
        : readAskingToEnlarge([&](const Placement &on) { return DecodePasted(read.text, on); });
    simulation_.asOneEdit(QStringLiteral("Paste"),
                          [&] { simulation_.loadPattern(pattern, QStringLiteral("clipboard")); });
}
