#include "ui/mainwindow.h"

#include "engine/boardstate.h"
#include "engine/presets.h"
#include "engine/step.h"
#include "patterns/extension.h"
#include "patterns/patternfile.h"
#include "ui/about.h"
#include "ui/artwork.h"
#include "ui/customselect.h"
#include "ui/filedialog.h"
#include "ui/formfont.h"
#include "ui/infoform.h"
#include "ui/messages.h"
#include "ui/population.h"
#include "ui/recentfiles.h"
#include "view/bitmapfile.h"
#include "view/boardpicture.h"

#include <QAbstractItemView>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLayout>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

TForm1 *Form1 = nullptr;
BoardState boardState;

namespace {

QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::string LocalPath(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

const QString RleFilter = QStringLiteral("RLE files (*.rle)");

Rule RuleInForce()
{
    return {boardState.birth, boardState.survive, boardState.neighbourhood};
}

// The rule list's entry for `rule`: the preset with the same counts, or
// CustomIndex. Only the counts a cell can have in the rule's neighbourhood
// are compared (0..4 with four neighbours), since RLE leaves the others out
// of a four-cell rule: a preset saved with four neighbours comes back as
// that preset.
int RuleListEntry(const Rule &rule)
{
    const int counts = rule.neighbourhood == FourCell ? 5 : 9;
    for (int i = 0; i < int(PresetTable.size()); ++i) {
        const Preset &preset = PresetTable[i];
        if (std::equal(rule.birth.begin(), rule.birth.begin() + counts, preset.birth.begin())
            && std::equal(rule.survive.begin(), rule.survive.begin() + counts, preset.survive.begin()))
            return i;
    }
    return CustomIndex;
}

// The first local file among the URLs a drag carries; empty when there is
// none or it is not a file (a folder, a missing name).
QString DraggedFile(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return {};
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            return FileExists(LocalPath(url.toLocalFile())) ? url.toLocalFile() : QString();
    }
    return {};
}

} // namespace

TForm1::TForm1(const QStringList &arguments, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                              | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                              | Qt::WindowCloseButtonHint)
{
    Form1 = this;
    boardState = BoardState{};
    setWindowTitle(QStringLiteral("Tessaly"));
    setFont(FormFont());

    auto *client = new QWidget(this);
    client->setFixedSize(619, 679);
    setCentralWidget(client);
    CreateControls(client);
    CreateMenus();
    ConnectHandlers();
    FitTexts(client);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    qApp->installEventFilter(this);
    setAcceptDrops(true);

    RunCommand([&] { FormCreate(arguments); });
}

void TForm1::CreateControls(QWidget *client)
{
    Start_Button = new QPushButton(QStringLiteral("Start"), client);
    Start_Button->setGeometry(8, 8, 49, 21);
    Step_Button = new QPushButton(QStringLiteral(">"), client);
    Step_Button->setGeometry(56, 8, 25, 21);

    ComboBox1 = new QComboBox(client);
    for (const Preset &preset : PresetTable)
        ComboBox1->addItem(ToQString(preset.caption));
    ComboBox1->addItem(ToQString(CustomCaption));
    ComboBox1->setMaxVisibleItems(9);
    ComboBox1->setGeometry(88, 8, 177, 21);

    ComboBox2 = new QComboBox(client);
    for (std::string_view caption : NeighbourhoodList)
        ComboBox2->addItem(ToQString(caption));
    ComboBox2->setGeometry(272, 8, 113, 21);

    Label1 = new QLabel(QStringLiteral("Speed"), client);
    Label1->move(392, 13);
    Label1->adjustSize();

    TrackBar = new QSlider(Qt::Horizontal, client);
    TrackBar->setGeometry(424, 8, 145, 25);
    TrackBar->setRange(1, 20);
    TrackBar->setValue(4);
    TrackBar->setPageStep(2);
    TrackBar->setTickPosition(QSlider::TicksBelow);
    TrackBar->setTickInterval(1);
    // Kept as the control's description; no tooltip is shown.
    TrackBar->setAccessibleDescription(QStringLiteral("Select time step value"));

    Chart_Button = new ImageControl(client);
    Chart_Button->setGeometry(576, 5, 32, 32);
    Chart_Button->picture = PieChartPixmap().toImage();

    Panel2 = new QFrame(client);
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel2->setGeometry(8, 40, 603, 2);

    Panel1 = new QFrame(client);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setGeometry(8, 48, 603, 603);
    Board = new ImageControl(Panel1);
    Board->setGeometry(1, 1, 600, 600);
    Board->setAttribute(Qt::WA_OpaquePaintEvent); // the picture covers it

    StatusBar = new QStatusBar(client);
    StatusBar->setSizeGripEnabled(false);
    StatusBar->setGeometry(0, 679 - 19, 619, 19);
    const struct {
        const char *text;
        int width; // 0: the rest
    } panels[] = {{"Coordinates:", 105}, {"Neighbours:", 75}, {"Step: 0", 100}, {"Time interval: 200 ms", 0}};
    for (int i = 0; i < 4; ++i) {
        auto *panel = new QLabel(QString::fromLatin1(panels[i].text));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (panels[i].width)
            panel->setFixedWidth(panels[i].width);
        StatusBar->addWidget(panel, panels[i].width ? 0 : 1);
        StatusPanels[i] = panel;
    }

    Timer = new QTimer(this);
    Timer->setTimerType(Qt::PreciseTimer);
    Timer->setInterval(200);

    UndoStack = new QUndoStack(this);
    UndoStack->setUndoLimit(UndoLimit);

    Open = new FileDialog(this, QFileDialog::AcceptOpen,
                          {QStringLiteral("Game of Life files (*.life)"), QStringLiteral("Text files (*.txt)"),
                           RleFilter, QStringLiteral("Plaintext files (*.cells)"),
                           QStringLiteral("Life 1.05 and 1.06 files (*.lif)"), QStringLiteral("All files (*)")},
                          QString());
    Save = new FileDialog(this, QFileDialog::AcceptSave, {QStringLiteral("Game of Life files (*.life)"), RleFilter},
                          QStringLiteral("Game of life"));
    SavePicture = new FileDialog(this, QFileDialog::AcceptSave, {QStringLiteral("Bitmap (*.bmp)")},
                                 QStringLiteral("Game of fife"));

    setTabOrder(ComboBox1, Start_Button);
    setTabOrder(Start_Button, ComboBox2);
    setTabOrder(ComboBox2, TrackBar);
    setTabOrder(TrackBar, Step_Button);
    ComboBox1->setFocus();
}

void TForm1::FitTexts(QWidget *client)
{
    // The stated sizes suit a narrow font; where the font in use needs more
    // room, a control grows to show its longest text whole and the controls
    // to its right move along. The slider gives up width so that the chart
    // picture keeps its place.
    auto growTo = [](QWidget *control, int width) {
        if (control->width() < width)
            control->resize(width, control->height());
    };
    for (QComboBox *list : {ComboBox1, ComboBox2}) {
        list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        growTo(list, list->sizeHint().width());
        list->view()->setMinimumWidth(list->view()->sizeHintForColumn(0) + 2 * list->view()->frameWidth());
    }
    ComboBox2->move(std::max(ComboBox2->x(), ComboBox1->geometry().right() + 8), ComboBox2->y());
    Label1->move(std::max(Label1->x(), ComboBox2->geometry().right() + 8), Label1->y());
    const int sliderRight = TrackBar->geometry().right();
    const int sliderLeft = std::max(TrackBar->x(), Label1->geometry().right() + 2);
    TrackBar->setGeometry(sliderLeft, TrackBar->y(), sliderRight - sliderLeft + 1, TrackBar->height());

    const QStringList longest = {QStringLiteral("Coordinates: [60,60]"), QStringLiteral("Neighbours: 8"),
                                 QStringLiteral("Step: 8888888888"), QStringLiteral("Time interval: 1000ms")};
    int needed = 0;
    for (int i = 0; i < 4; ++i) {
        QLabel *panel = StatusPanels[i];
        const QMargins frame = panel->contentsMargins();
        const int width = panel->fontMetrics().horizontalAdvance(longest[i]) + frame.left() + frame.right()
                          + 2 * panel->margin() + 4;
        if (i < 3 && panel->maximumWidth() < width)
            panel->setFixedWidth(width);
        else if (i == 3)
            panel->setMinimumWidth(width);
        needed += std::max(width, panel->minimumWidth()) + 6;
    }
    if (needed > client->width()) {
        client->setFixedWidth(needed);
        StatusBar->resize(needed, StatusBar->height());
    }
}

void TForm1::CreateMenus()
{
    // The text after the tab is what the menu shows for the key.
    auto item = [](QMenu *menu, const char *caption, const char *keyText, QList<QKeySequence> keys) {
        QString text = QString::fromLatin1(caption);
        if (*keyText)
            text += '\t' + QString::fromLatin1(keyText);
        QAction *action = menu->addAction(text);
        action->setShortcuts(keys);
        return action;
    };

    QMenu *file = menuBar()->addMenu(QStringLiteral("File"));
    Newgame1 = item(file, "New game", "Ctrl+N", {QKeySequence(Qt::CTRL | Qt::Key_N)});
    Newgame1->setIcon(MenuPixmap(MenuPicture::NewPage));
    Opengamefile1 = item(file, "Load game from file", "Ctrl+O", {QKeySequence(Qt::CTRL | Qt::Key_O)});
    Opengamefile1->setIcon(MenuPixmap(MenuPicture::Folder));
    RecentMenu = file->addMenu(QStringLiteral("Recent files"));
    connect(file, &QMenu::aboutToShow, this, &TForm1::RefreshRecentFiles);
    Savegamestate1 = item(file, "Save game to file", "Ctrl+S", {QKeySequence(Qt::CTRL | Qt::Key_S)});
    Savegamestate1->setIcon(MenuPixmap(MenuPicture::Floppy));
    file->addSeparator();
    Savegameasbmp1 = item(file, "Save game as bmp", "Shift+Ctrl+O", {QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_O)});
    Savegameasbmp1->setIcon(MenuPixmap(MenuPicture::Landscape));
    file->addSeparator();
    Quit1 = item(file, "Quit", "Esc", {QKeySequence(Qt::Key_Escape)});

    // Redo's key is shown the way "Save game as bmp" shows its own; Ctrl+Y,
    // the other key, is not shown.
    EditMenu = menuBar()->addMenu(QStringLiteral("Edit"));
    Undo1 = item(EditMenu, "Undo", "Ctrl+Z", {QKeySequence(Qt::CTRL | Qt::Key_Z)});
    Redo1 = item(EditMenu, "Redo", "Shift+Ctrl+Z",
                 {QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    Undo1->setEnabled(false);
    Redo1->setEnabled(false);
    EditMenu->addSeparator();
    Copy1 = item(EditMenu, "Copy", "Ctrl+C", {QKeySequence(Qt::CTRL | Qt::Key_C)});
    Paste1 = item(EditMenu, "Paste", "Ctrl+V", {QKeySequence(Qt::CTRL | Qt::Key_V)});

    QMenu *game = menuBar()->addMenu(QStringLiteral("Game"));
    Start1 = item(game, "Start", "Space", {QKeySequence(Qt::Key_Space)});
    Start1->setIcon(MenuPixmap(MenuPicture::StartDisc));
    Onestepforward1 = item(game, "One step forward", "Enter",
                           {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    Onestepforward1->setIcon(MenuPixmap(MenuPicture::StartDisc));
    Onestepback1 = item(game, "One step back", "Shift+Enter",
                        {QKeySequence(Qt::SHIFT | Qt::Key_Return), QKeySequence(Qt::SHIFT | Qt::Key_Enter)});
    Reset1 = item(game, "Reset", "BkSp", {QKeySequence(Qt::Key_Backspace)});
    game->addSeparator();
    Randomseed1 = item(game, "Random seed", "R", {QKeySequence(Qt::Key_R)});
    // No key of its own: Ctrl+N belongs to New game.
    Notify = item(game, "Notify about stable states", "", {});
    Notify->setCheckable(true);
    Notify->setChecked(true);
    // In a group of its own so that its check shows as a bullet; the group
    // still lets it be unchecked.
    auto *bullet = new QActionGroup(this);
    bullet->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    bullet->addAction(Notify);
    NotifyRepeat = item(game, "Notify about repeating states", "", {});
    NotifyRepeat->setCheckable(true);
    auto *repeatBullet = new QActionGroup(this);
    repeatBullet->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    repeatBullet->addAction(NotifyRepeat);
    game->addSeparator();
    Population1 = item(game, "Population", "P", {QKeySequence(Qt::Key_P)});

    QMenu *help = menuBar()->addMenu(QStringLiteral("Help"));
    About2 = item(help, "About", "", {});
}

void TForm1::ShareShortcutsWith(QWidget *window)
{
    for (QAction *action : {Newgame1, Opengamefile1, Savegamestate1, Savegameasbmp1, Quit1, Start1,
                            Onestepforward1, Onestepback1, Reset1, Randomseed1, Copy1, Paste1, Undo1,
                            Redo1, Population1})
        window->addAction(action);
}

void TForm1::ConnectHandlers()
{
    // Every handler runs as a command: an error it raises is shown in the
    // error box and the program goes on.
    auto command = [this](void (TForm1::*handler)()) {
        return [this, handler] { RunCommand([this, handler] { (this->*handler)(); }); };
    };
    // The same as one undoable step.
    auto undoable = [this](const char *text, void (TForm1::*handler)()) {
        return [this, text, handler] {
            RunCommand([this, text, handler] {
                Undoable(QString::fromLatin1(text), [this, handler] { (this->*handler)(); });
            });
        };
    };
    connect(Start_Button, &QPushButton::clicked, this, command(&TForm1::Start_ButtonClick));
    connect(Step_Button, &QPushButton::clicked, this, command(&TForm1::Step_ButtonClick));
    connect(ComboBox1, &QComboBox::activated, this, undoable("Rule", &TForm1::ComboBox1Change));
    connect(ComboBox2, &QComboBox::activated, this, undoable("Neighbourhood", &TForm1::ComboBox2Change));
    connect(TrackBar, &QSlider::valueChanged, this, command(&TForm1::TrackBarChange));
    connect(TrackBar, &QSlider::sliderReleased, this, command(&TForm1::TrackBarChange));
    connect(Timer, &QTimer::timeout, this, command(&TForm1::TimerTimer));
    connect(Board, &ImageControl::MouseDown, this, &TForm1::BoardMouseDown);
    connect(Board, &ImageControl::MouseMove, this, &TForm1::BoardMouseMove);
    connect(Board, &ImageControl::MouseUp, this, &TForm1::BoardMouseUp);
    connect(Chart_Button, &ImageControl::MouseDown, this, &TForm1::Chart_ButtonMouseDown);
    connect(Chart_Button, &ImageControl::MouseUp, this, &TForm1::Chart_ButtonMouseUp);

    connect(Newgame1, &QAction::triggered, this, undoable("New game", &TForm1::Newgame1Click));
    connect(Opengamefile1, &QAction::triggered, this, undoable("Load", &TForm1::Opengamefile1Click));
    connect(Savegamestate1, &QAction::triggered, this, command(&TForm1::Savegamestate1Click));
    connect(Savegameasbmp1, &QAction::triggered, this, command(&TForm1::Savegameasbmp1Click));
    connect(Quit1, &QAction::triggered, this, command(&TForm1::Quit1Click));
    connect(Start1, &QAction::triggered, this, command(&TForm1::Start_ButtonClick));
    connect(Onestepforward1, &QAction::triggered, this, command(&TForm1::Step_ButtonClick));
    connect(Onestepback1, &QAction::triggered, this, command(&TForm1::Onestepback1Click));
    connect(Reset1, &QAction::triggered, this, undoable("Reset", &TForm1::Reset1Click));
    connect(Randomseed1, &QAction::triggered, this, undoable("Random seed", &TForm1::Randomseed1Click));
    connect(Undo1, &QAction::triggered, this, command(&TForm1::Undo1Click));
    connect(Redo1, &QAction::triggered, this, command(&TForm1::Redo1Click));
    connect(UndoStack, &QUndoStack::canUndoChanged, Undo1, &QAction::setEnabled);
    connect(UndoStack, &QUndoStack::canRedoChanged, Redo1, &QAction::setEnabled);
    connect(About2, &QAction::triggered, this, command(&TForm1::About2Click));
    connect(Population1, &QAction::triggered, this, command(&TForm1::Population1Click));
    connect(Copy1, &QAction::triggered, this, command(&TForm1::Copy1Click));
    connect(Paste1, &QAction::triggered, this, undoable("Paste", &TForm1::Paste1Click));
}

void TForm1::SetPanel(int index, const QString &text)
{
    // Only a new text is laid out and repainted.
    if (StatusPanels[index]->text() != text)
        StatusPanels[index]->setText(text);
}

QString TForm1::PanelText(int index) const
{
    return StatusPanels[index]->text();
}

void TForm1::FormCreate(const QStringList &arguments)
{
    ClearGrid(boardState);
    SavePattern(boardState);
    PrepareBoardImage(*Board);
    PaintBackground(*Board);
    PaintCells(*Board, boardState.current);
    ApplyStartupDefaults(boardState);
    CountCells(boardState);
    LoadFromCommandLine(arguments);
}

void TForm1::LoadFromCommandLine(const QStringList &arguments)
{
    if (arguments.size() != 1 || arguments[0].isEmpty() || !FileExists(LocalPath(arguments[0])))
        return;
    OpenPatternFile(arguments[0]);
}

void TForm1::LoadPattern(const Pattern &pattern, const QString &shownName)
{
    ResetAll();
    boardState.current = pattern.grid;
    if (pattern.rule)
        ApplyRule(*pattern.rule);
    PaintCells(*Board, boardState.current);
    BoardChanged();
    ShowLoadedName(shownName);
    patternName_ = QFileInfo(shownName).completeBaseName();
}

void TForm1::OpenPatternFile(const QString &path)
{
    StopRun();
    // Read before loading, so that a file that cannot be read leaves the
    // board, the start pattern, the rule, the statistics and the caption as
    // they were.
    const Pattern pattern = ReadPatternAny(LocalPath(path));
    LoadPattern(pattern, QFileInfo(path).fileName());
    RememberRecentFile(path);
}

void TForm1::ApplyRule(const Rule &rule)
{
    const int entry = RuleListEntry(rule);
    if (entry == CustomIndex) {
        boardState.birth = rule.birth;
        boardState.survive = rule.survive;
    } else {
        // The same counts; the preset's own tables keep the list's entry
        // exactly what it says.
        ApplyPreset(boardState, entry);
    }
    ComboBox1->setCurrentIndex(entry);
    ruleShown_ = entry;
    const int neighbourhood = rule.neighbourhood == FourCell ? 1 : 0;
    ComboBox2->setCurrentIndex(neighbourhood);
    SelectNeighbourhood(boardState, neighbourhood);
    if (Custom_Select)
        Custom_Select->ShowRule(rule.birth, rule.survive);
}

void TForm1::RefreshRecentFiles()
{
    RecentMenu->clear();
    const QStringList files = RecentFiles();
    for (int i = 0; i < files.size(); ++i) {
        const QString path = files[i];
        QString shown = QDir::toNativeSeparators(path);
        shown.replace('&', QStringLiteral("&&"));
        QAction *entry = RecentMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
        entry->setEnabled(FileExists(LocalPath(path)));
        connect(entry, &QAction::triggered, this, [this, path] { OpenFileAsStep(path); });
    }
    RecentMenu->menuAction()->setEnabled(!files.isEmpty());
}

void TForm1::dragEnterEvent(QDragEnterEvent *event)
{
    if (!DraggedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent *event)
{
    const QString path = DraggedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    // Opened once the drop has ended: an error box must not keep the
    // program the file came from waiting for the drop's answer.
    QTimer::singleShot(0, this, [this, path] { OpenFileAsStep(path); });
}

void TForm1::OpenFileAsStep(const QString &path)
{
    RunCommand([&] { Undoable(QStringLiteral("Load"), [&] { OpenPatternFile(path); }); });
}

void TForm1::ShowLoadedName(const QString &path)
{
    QString caption = QStringLiteral("Tessaly - [") + QFileInfo(path).fileName() + ']';
    // "[*]" would be taken for the window's modified mark; doubled it is
    // literal. Doubled in the whole caption, since the name's own brackets
    // can form one with the caption's.
    caption.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(caption);
}

void TForm1::BoardChanged()
{
    ForgetGenerations();
    CountCells(boardState);
    RefreshStatistics();
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    // Accepting the override hands the key to the popup instead of a
    // shortcut; the event goes on, since a list picks its entry on Enter
    // while it sees the override.
    if (event->type() == QEvent::ShortcutOverride && QApplication::activePopupWidget())
        event->accept();
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::Start_ButtonClick()
{
    if (Timer->isActive()) {
        StopRun();
        return;
    }
    if (!boardState.started) {
        SavePattern(boardState);
        boardState.started = 1;
    }
    StartRun();
}

void TForm1::Step_ButtonClick()
{
    boardState.stepPending = 1;
    StartRun();
}

void TForm1::TimerTimer()
{
    if (!history_)
        history_ = std::make_unique<GenerationHistory>();
    // The board a generation starts from, the first time since the boards
    // were last forgotten.
    if (history_->Size() == 0)
        history_->Record(boardState.current, boardState.statistics);
    const int periodBefore = history_->Period();
    StepGeneration(boardState);
    history_->Record(boardState.current, boardState.statistics);
    PaintCells(*Board, boardState.current);
    RefreshStatistics();
    const Statistics &s = boardState.statistics;
    const int period = history_->Period();
    if (s.changes == 0 && Notify->isChecked()) {
        StopRun();
        ShowMessage(QMessageBox::Information, QStringLiteral("Information"),
                    s.alive != 0 ? QStringLiteral("That state is stable and there will be no futher changes.")
                                 : QStringLiteral("All cells are dead and there will be no futher changes."));
    } else if (period >= 2 && period != periodBefore && NotifyRepeat->isChecked()) {
        // Told once, when the repeat is found: a run started again goes on.
        StopRun();
        ShowMessage(QMessageBox::Information, QStringLiteral("Information"),
                    QStringLiteral("The pattern repeats every %1 generations.").arg(period));
    }
    if (boardState.stepPending) {
        StopRun();
        boardState.stepPending = 0;
    }
}

void TForm1::TrackBarChange()
{
    const int interval = TrackBar->value() * 50;
    // Setting an interval restarts a running timer: only a new one does.
    if (Timer->interval() != interval)
        Timer->setInterval(interval);
    SetPanel(3, QStringLiteral("Time interval: %1ms").arg(interval));
}

void TForm1::Reset1Click()
{
    ResetAll();
    RestorePattern(boardState);
    PaintBackground(*Board);
    PaintCells(*Board, boardState.current);
    BoardChanged();
    boardState.started = 0;
}

void TForm1::Newgame1Click()
{
    ResetAll();
    SavePattern(boardState);
}

void TForm1::Randomseed1Click()
{
    StopRun();
    RandomFill(boardState, randomSource);
    PaintBackground(*Board);
    PaintCells(*Board, boardState.current);
    BoardChanged();
}

void TForm1::ComboBox1Change()
{
    const int index = ComboBox1->currentIndex();
    if (index == CustomIndex) {
        // Closed without Done: the earlier rule stays, and so does its entry.
        if (Custom_Select->exec() != QDialog::Accepted) {
            ComboBox1->setCurrentIndex(ruleShown_);
            return;
        }
    } else {
        ApplyPreset(boardState, index);
    }
    ruleShown_ = index;
    RuleChanged();
}

void TForm1::ComboBox2Change()
{
    SelectNeighbourhood(boardState, ComboBox2->currentIndex());
    RuleChanged();
}

void TForm1::RuleChanged()
{
    ForgetGenerations();
    RefreshStatistics();
}

void TForm1::Quit1Click()
{
    close();
}

void TForm1::About2Click()
{
    About->exec();
}

void TForm1::Population1Click()
{
    if (!Population_Form) {
        new TPopulation_Form(populationSeries);
        Population_Form->PlaceUnder(Info_Form->geometry());
        ShareShortcutsWith(Population_Form);
    }
    Population_Form->show();
    Population_Form->raise();
    Population_Form->activateWindow();
}

// Any button's press flips the cell under the pointer. The left button's
// starts a stroke, which paints until its release and is one undoable step;
// another button's press is a step of its own, or part of the stroke going.
void TForm1::BoardMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y)
{
    const QPoint cell = CellFromPixel(x, y);
    if (button == Qt::LeftButton) {
        FinishStroke();
        strokeBefore_ = Snapshot();
        stroke_.Start(boardState, cell.x(), cell.y());
        // The stroke is a step to undo from here on, and it ends what there
        // was to redo.
        Undo1->setEnabled(true);
        Redo1->setEnabled(false);
    } else if (strokeBefore_) {
        ToggleCell(boardState, cell.x(), cell.y());
    } else {
        Undoable(QStringLiteral("Draw"), [&] { ToggleCell(boardState, cell.x(), cell.y()); });
    }
    PaintCells(*Board, boardState.current);
    BoardChanged();
}

void TForm1::BoardMouseMove(Qt::KeyboardModifiers, int x, int y)
{
    const QPoint passed = PointerCell(x, y);
    if (stroke_.MoveTo(boardState, passed.x(), passed.y())) {
        PaintCells(*Board, boardState.current);
        BoardChanged();
    }
    const QPoint cell = CellFromPixel(x, y);
    const int count = CountNeighbours(boardState, cell.x(), cell.y());
    SetPanel(0, QStringLiteral("Coordinates: [%1,%2]").arg(cell.x() + 1).arg(cell.y() + 1));
    SetPanel(1, QStringLiteral("Neighbours: %1").arg(count));
}

void TForm1::BoardMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers, int, int)
{
    if (button == Qt::LeftButton)
        FinishStroke();
}

void TForm1::Chart_ButtonMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int, int)
{
    Chart_Button->move(Chart_Button->pos() + QPoint(1, 1));
}

void TForm1::Chart_ButtonMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int)
{
    Chart_Button->move(Chart_Button->pos() - QPoint(1, 1));
    Info_Form->show();
    Info_Form->raise();
    Info_Form->activateWindow();
}

void TForm1::Opengamefile1Click()
{
    if (!Open->Execute())
        return;
    const QString name = Open->fileName;
    if (name.isEmpty() || !FileExists(LocalPath(name)))
        return;
    OpenPatternFile(name);
}

void TForm1::Savegamestate1Click()
{
    if (!Save->Execute() || Save->fileName.isEmpty())
        return;
    StopRun();
    const bool rle = Save->chosenFilter == RleFilter;
    const std::string path = WithExtension(LocalPath(Save->fileName), rle ? ".rle" : ".life");
    const QString saved = QFile::decodeName(QByteArray::fromStdString(path));
    if (rle)
        WriteFileText(path, EncodeRle(boardState.current, RuleInForce(), QFileInfo(saved).completeBaseName().toStdString()));
    else
        WritePattern(boardState, path);
    RememberRecentFile(saved);
}

void TForm1::Savegameasbmp1Click()
{
    StopRun();
    if (!SavePicture->Execute())
        return;
    const std::string path = WithExtension(LocalPath(SavePicture->fileName), ".bmp");
    WriteBitmapFile(QFile::decodeName(QByteArray::fromStdString(path)), Board->picture);
}

void TForm1::Copy1Click()
{
    QGuiApplication::clipboard()->setText(ToQString(EncodeRle(boardState.current, RuleInForce(), patternName_.toStdString())));
}

void TForm1::Paste1Click()
{
    const QByteArray text = QGuiApplication::clipboard()->text().toUtf8();
    // Nothing copied: read leniently it would clear the board.
    if (text.trimmed().isEmpty())
        throw FileError("The clipboard holds no pattern");
    const std::string_view bytes(text.constData(), std::size_t(text.size()));
    LoadPattern(DecodePatternAs(bytes, DetectPastedFormat(bytes)), QStringLiteral("clipboard"));
}

void TForm1::Onestepback1Click()
{
    FinishStroke();
    StopRun();
    if (!history_ || !history_->StepBack(boardState.current, boardState.statistics))
        return;
    PaintCells(*Board, boardState.current);
    RefreshStatistics();
}

void TForm1::ForgetGenerations()
{
    if (history_)
        history_->Clear();
}

void TForm1::Undo1Click()
{
    FinishStroke();
    StopRun();
    UndoStack->undo();
}

void TForm1::Redo1Click()
{
    FinishStroke();
    StopRun();
    UndoStack->redo();
}

UndoSnapshot TForm1::Snapshot() const
{
    return TakeSnapshot(boardState, ruleShown_, windowTitle());
}

void TForm1::Restore(const UndoSnapshot &snapshot)
{
    PutBack(snapshot, boardState);
    ruleShown_ = snapshot.ruleEntry;
    ComboBox1->setCurrentIndex(ruleShown_);
    ComboBox2->setCurrentIndex(boardState.neighbourhood == FourCell ? 1 : 0);
    setWindowTitle(snapshot.caption);
    PaintCells(*Board, boardState.current);
    BoardChanged();
}

void TForm1::PushStep(const QString &text, UndoSnapshot before)
{
    UndoSnapshot after = Snapshot();
    if (SameSnapshot(before, after))
        return;
    UndoStack->push(new UndoStep(text, std::move(before), std::move(after),
                                 [this](const UndoSnapshot &snapshot) { Restore(snapshot); }));
}

void TForm1::FinishStroke()
{
    stroke_.Finish();
    if (!strokeBefore_)
        return;
    UndoSnapshot before = std::move(*strokeBefore_);
    strokeBefore_.reset();
    PushStep(QStringLiteral("Draw"), std::move(before));
    Undo1->setEnabled(UndoStack->canUndo());
    Redo1->setEnabled(UndoStack->canRedo());
}

void TForm1::StopRun()
{
    Timer->stop();
    // A single step must not wait past a stop that is not its own tick, or
    // the next Start would run one generation only.
    boardState.stepPending = 0;
    Start_Button->setText(QStringLiteral("Start"));
}

void TForm1::StartRun()
{
    if (!Timer->isActive())
        Timer->start();
    Start_Button->setText(QStringLiteral("Pause"));
}

void TForm1::ResetAll()
{
    StopRun();
    ClearGrid(boardState);
    PaintBackground(*Board);
    PaintCells(*Board, boardState.current);
    ResetStatistics(boardState);
    ForgetGenerations();
    RefreshStatistics();
    boardState.started = 0;
}

void TForm1::RefreshStatistics()
{
    if (Info_Form)
        Info_Form->ShowStatistics(boardState.statistics, history_ ? history_->Period() : 0);
    SetPanel(2, QStringLiteral("Step: %1").arg(boardState.statistics.steps));
    Onestepback1->setEnabled(history_ && history_->CanStepBack());
    FollowPopulation(boardState.statistics);
}
