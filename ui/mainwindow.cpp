#include "ui/mainwindow.h"

#include "engine/presets.h"
#include "engine/step.h"
#include "model/simulation.h"
#include "patterns/patternfile.h"
#include "patterns/rule.h"
#include "ui/artwork.h"
#include "ui/editingcommands.h"
#include "ui/examples.h"
#include "ui/filecommands.h"
#include "ui/formfont.h"
#include "ui/menuitem.h"
#include "ui/messages.h"
#include "ui/recentfiles.h"
#include "ui/runcontroller.h"
#include "view/boardpicture.h"

#include <QAbstractItemView>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLayout>
#include <QMenuBar>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <algorithm>

namespace {

QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

bool LocalFileExists(const QString &path)
{
    return FileExists(QFile::encodeName(path).toStdString());
}

// The neighbourhood list's entries, in order.
constexpr Neighbourhood NeighbourhoodEntries[] = {EightCell, FourCell};

// The first local file among the URLs a drag carries; empty when there is
// none or it is not a file (a folder, a missing name).
QString DraggedFile(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return {};
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            return LocalFileExists(url.toLocalFile()) ? url.toLocalFile() : QString();
    }
    return {};
}

// The width a status bar panel needs to show `text` whole.
int PanelWidth(const QLabel *panel, const QString &text)
{
    const QMargins frame = panel->contentsMargins();
    return panel->fontMetrics().horizontalAdvance(text) + frame.left() + frame.right() + 2 * panel->margin() + 4;
}

// An option shown with a bullet: in a group of its own, which still lets it
// be unchecked.
void ShowCheckAsBullet(QAction *action)
{
    auto *group = new QActionGroup(action);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    group->addAction(action);
}

} // namespace

MainWindow::MainWindow(Simulation &simulation, RunController &run, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      simulation_(simulation), run_(run)
{
    setWindowTitle(QStringLiteral("Tessaly"));
    setFont(FormFont());

    auto *client = new QWidget(this);
    client_ = client;
    client->setFixedSize(619, 679);
    setCentralWidget(client);
    createControls(client);
    fileCommands = new FileCommands(simulation_, this, [this] { return exportScale(); });
    createMenus();
    connectControls();
    connectModel();
    fitTexts(client);
    startUpClient_ = client->size();
    coordinatesWidth_ = statusPanels[CoordinatesPanel]->maximumWidth();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    qApp->installEventFilter(this);
    setAcceptDrops(true);

    PrepareBoardImage(*board);
    boardView->showBoard(simulation_.state().current);
    showZoom();
}

void MainWindow::createControls(QWidget *client)
{
    startButton = new QPushButton(QStringLiteral("Start"), client);
    startButton->setObjectName(QStringLiteral("startButton"));
    startButton->setGeometry(8, 8, 49, 21);
    stepButton = new QPushButton(QStringLiteral(">"), client);
    stepButton->setObjectName(QStringLiteral("stepButton"));
    stepButton->setGeometry(56, 8, 25, 21);

    ruleList = new QComboBox(client);
    ruleList->setObjectName(QStringLiteral("ruleList"));
    for (const Preset &preset : PresetTable)
        ruleList->addItem(ToQString(preset.caption));
    ruleList->addItem(ToQString(CustomCaption));
    ruleList->setMaxVisibleItems(9);
    ruleList->setGeometry(88, 8, 177, 21);

    neighbourhoodList = new QComboBox(client);
    neighbourhoodList->setObjectName(QStringLiteral("neighbourhoodList"));
    for (std::string_view caption : NeighbourhoodList)
        neighbourhoodList->addItem(ToQString(caption));
    neighbourhoodList->setGeometry(272, 8, 113, 21);

    speedLabel = new QLabel(QStringLiteral("Speed"), client);
    speedLabel->move(392, 13);
    speedLabel->adjustSize();

    speedSlider = new QSlider(Qt::Horizontal, client);
    speedSlider->setObjectName(QStringLiteral("speedSlider"));
    speedSlider->setGeometry(424, 8, 145, 25);
    speedSlider->setRange(1, 20);
    speedSlider->setValue(RunController::StartInterval / 50);
    speedSlider->setPageStep(2);
    speedSlider->setTickPosition(QSlider::TicksBelow);
    speedSlider->setTickInterval(1);
    // Kept as the control's description; no tooltip is shown.
    speedSlider->setAccessibleDescription(QStringLiteral("Select time step value"));

    statisticsButton = new ImageControl(client);
    statisticsButton->setObjectName(QStringLiteral("statisticsButton"));
    statisticsButton->setGeometry(576, 5, 32, 32);
    statisticsButton->picture = PieChartPixmap().toImage();

    separator = new QFrame(client);
    separator->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    separator->setGeometry(8, 40, 603, 2);

    boardFrame = new QFrame(client);
    boardFrame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    boardFrame->setGeometry(8, 48, 603, 603);
    boardView = new BoardView(boardFrame);
    boardView->setArea(QRect(1, 1, 600, 600));
    board = boardView->board;

    statusArea = new QStatusBar(client);
    statusArea->setSizeGripEnabled(false);
    statusArea->setGeometry(0, 679 - 19, 619, 19);
    const struct {
        const char *text;
        int width; // 0: the rest
    } texts[] = {{"Coordinates:", 105}, {"Neighbours:", 75}, {"Step: 0", 100}, {"Time interval: 200 ms", 0},
                 {"", 0}, {"", 0}};
    for (int i = 0; i < int(std::size(texts)); ++i) {
        auto *panel = new QLabel(QString::fromLatin1(texts[i].text));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (texts[i].width)
            panel->setFixedWidth(texts[i].width);
        statusArea->addWidget(panel, texts[i].width ? 0 : 1);
        statusPanels[i] = panel;
    }
    statusPanels[SizePanel]->hide();
    statusPanels[SelectionPanel]->hide();

    setTabOrder(ruleList, startButton);
    setTabOrder(startButton, neighbourhoodList);
    setTabOrder(neighbourhoodList, speedSlider);
    setTabOrder(speedSlider, stepButton);
    ruleList->setFocus();
}

void MainWindow::fitTexts(QWidget *client)
{
    // The stated sizes suit a narrow font; where the font in use needs more
    // room, a control grows to show its longest text whole and the controls
    // to its right move along. The slider gives up width so that the chart
    // picture keeps its place.
    auto growTo = [](QWidget *control, int width) {
        if (control->width() < width)
            control->resize(width, control->height());
    };
    for (QComboBox *list : {ruleList, neighbourhoodList}) {
        list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        growTo(list, list->sizeHint().width());
        list->view()->setMinimumWidth(list->view()->sizeHintForColumn(0) + 2 * list->view()->frameWidth());
    }
    neighbourhoodList->move(std::max(neighbourhoodList->x(), ruleList->geometry().right() + 8),
                            neighbourhoodList->y());
    speedLabel->move(std::max(speedLabel->x(), neighbourhoodList->geometry().right() + 8), speedLabel->y());
    const int sliderRight = speedSlider->geometry().right();
    const int sliderLeft = std::max(speedSlider->x(), speedLabel->geometry().right() + 2);
    speedSlider->setGeometry(sliderLeft, speedSlider->y(), sliderRight - sliderLeft + 1, speedSlider->height());

    const QStringList longest = {QStringLiteral("Coordinates: [60,60]"), QStringLiteral("Neighbours: 8"),
                                 QStringLiteral("Step: 8888888888"), QStringLiteral("Time interval: 1000ms")};
    int needed = 0;
    for (int i = 0; i < 4; ++i) {
        QLabel *panel = statusPanels[i];
        const int width = PanelWidth(panel, longest[i]);
        if (i != IntervalPanel && panel->maximumWidth() < width)
            panel->setFixedWidth(width);
        else if (i == IntervalPanel)
            panel->setMinimumWidth(width);
        needed += std::max(width, panel->minimumWidth()) + 6;
    }
    if (needed > client->width()) {
        client->setFixedWidth(needed);
        statusArea->resize(needed, statusArea->height());
    }
}

void MainWindow::createMenus()
{
    // The text after the tab is what the menu shows for the key.
    const auto item = AddMenuItem;

    QMenu *file = menuBar()->addMenu(QStringLiteral("File"));
    newGameAction = item(file, "newGameAction", "New game", "Ctrl+N", {QKeySequence(Qt::CTRL | Qt::Key_N)});
    newGameAction->setIcon(MenuPixmap(MenuPicture::NewPage));
    openAction = item(file, "openAction", "Load game from file", "Ctrl+O", {QKeySequence(Qt::CTRL | Qt::Key_O)});
    openAction->setIcon(MenuPixmap(MenuPicture::Folder));
    recentMenu = file->addMenu(QStringLiteral("Recent files"));
    recentMenu->setObjectName(QStringLiteral("recentMenu"));
    // The File menu decides whether the submenu is greyed out; the submenu
    // which of its files still exist, when it is shown.
    connect(file, &QMenu::aboutToShow, this, &MainWindow::refreshRecentFiles);
    connect(recentMenu, &QMenu::aboutToShow, this, &MainWindow::refreshRecentFiles);
    reopenLastBoardAction = item(file, "reopenLastBoardAction", "Reopen last board", "", {});
    reopenLastBoardAction->setEnabled(FileCommands::HasLastBoard());
    connect(file, &QMenu::aboutToShow, this,
            [this] { reopenLastBoardAction->setEnabled(FileCommands::HasLastBoard()); });
    earlierBoardsMenu = file->addMenu(QStringLiteral("Earlier boards"));
    earlierBoardsMenu->setObjectName(QStringLiteral("earlierBoardsMenu"));
    earlierBoardsMenu->menuAction()->setEnabled(false);
    connect(file, &QMenu::aboutToShow, this, &MainWindow::refreshEarlierBoards);
    examplesMenu = file->addMenu(QStringLiteral("Examples"));
    examplesMenu->setObjectName(QStringLiteral("examplesMenu"));
    // Filled when first opened: nothing of the examples is read at start-up.
    connect(examplesMenu, &QMenu::aboutToShow, this, &MainWindow::buildExampleMenus);
    saveAction = item(file, "saveAction", "Save game to file", "Ctrl+S", {QKeySequence(Qt::CTRL | Qt::Key_S)});
    saveAction->setIcon(MenuPixmap(MenuPicture::Floppy));
    file->addSeparator();
    exportAction = item(file, "exportAction", "Save game as bmp", "Shift+Ctrl+O",
                        {QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_O)});
    exportAction->setIcon(MenuPixmap(MenuPicture::Landscape));
    exportAnimationAction = item(file, "exportAnimationAction", "Export animation...", "", {});
    file->addSeparator();
    quitAction = item(file, "quitAction", "Quit", "Esc", {QKeySequence(Qt::Key_Escape)});
    // The key itself belongs to escapeAction, which quits only when there
    // is no floating paste to drop and no selection to remove; the item
    // quits.
    quitAction->setShortcutContext(Qt::WidgetShortcut);
    escapeAction = new QAction(this);
    escapeAction->setObjectName(QStringLiteral("escapeAction"));
    escapeAction->setShortcut(QKeySequence(Qt::Key_Escape));
    addAction(escapeAction);

    // Redo's key is shown the way "Save game as bmp" shows its own; Ctrl+Y,
    // the other key, is not shown.
    editMenu = menuBar()->addMenu(QStringLiteral("Edit"));
    undoAction = item(editMenu, "undoAction", "Undo", "Ctrl+Z", {QKeySequence(Qt::CTRL | Qt::Key_Z)});
    redoAction = item(editMenu, "redoAction", "Redo", "Shift+Ctrl+Z",
                      {QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    undoAction->setEnabled(false);
    redoAction->setEnabled(false);
    editMenu->addSeparator();
    editing = new EditingCommands(simulation_, *boardView, *fileCommands, run_, editMenu);
    copyAction = editing->copyAction;
    pasteAction = editing->pasteAction;

    QMenu *game = menuBar()->addMenu(QStringLiteral("Game"));
    startAction = item(game, "startAction", "Start", "Space", {QKeySequence(Qt::Key_Space)});
    startAction->setIcon(MenuPixmap(MenuPicture::StartDisc));
    stepAction = item(game, "stepAction", "One step forward", "Enter",
                      {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    stepAction->setIcon(MenuPixmap(MenuPicture::StartDisc));
    stepBackAction = item(game, "stepBackAction", "One step back", "Shift+Enter",
                          {QKeySequence(Qt::SHIFT | Qt::Key_Return), QKeySequence(Qt::SHIFT | Qt::Key_Enter)});
    stepBackAction->setEnabled(false);
    resetAction = item(game, "resetAction", "Reset", "BkSp", {QKeySequence(Qt::Key_Backspace)});
    game->addSeparator();
    fasterAction = item(game, "fasterAction", "Faster", "+",
                        {QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal),
                         QKeySequence(Qt::KeypadModifier | Qt::Key_Plus)});
    slowerAction = item(game, "slowerAction", "Slower", "-",
                        {QKeySequence(Qt::Key_Minus), QKeySequence(Qt::KeypadModifier | Qt::Key_Minus)});
    game->addSeparator();
    randomSeedAction = item(game, "randomSeedAction", "Random seed", "R", {QKeySequence(Qt::Key_R)});
    // No key of its own: Ctrl+N belongs to New game.
    notifyStableAction = item(game, "notifyStableAction", "Notify about stable states", "", {});
    notifyStableAction->setCheckable(true);
    notifyStableAction->setChecked(run_.notifiesStable());
    ShowCheckAsBullet(notifyStableAction);
    notifyRepeatAction = item(game, "notifyRepeatAction", "Notify about repeating states", "", {});
    notifyRepeatAction->setCheckable(true);
    notifyRepeatAction->setChecked(run_.notifiesRepeat());
    ShowCheckAsBullet(notifyRepeatAction);
    game->addSeparator();
    populationAction = item(game, "populationAction", "Population", "P", {QKeySequence(Qt::Key_P)});
    game->addSeparator();
    setRuleAction = item(game, "setRuleAction", "Set rule...", "Shift+Ctrl+R",
                         {QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_R)});
    boardSizeAction = item(game, "boardSizeAction", "Board size...", "", {});
    wrapAction = item(game, "wrapAction", "Wrap around the edges", "", {});
    wrapAction->setCheckable(true);

    QMenu *view = menuBar()->addMenu(QStringLiteral("View"));
    zoomInAction = item(view, "zoomInAction", "Zoom in", "Ctrl++",
                        {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    zoomOutAction = item(view, "zoomOutAction", "Zoom out", "Ctrl+-", {QKeySequence(Qt::CTRL | Qt::Key_Minus)});
    fitBoardAction = item(view, "fitBoardAction", "Fit board", "Ctrl+0", {QKeySequence(Qt::CTRL | Qt::Key_0)});

    QMenu *help = menuBar()->addMenu(QStringLiteral("Help"));
    aboutAction = item(help, "aboutAction", "About", "", {});
}

void MainWindow::shareShortcutsWith(QWidget *window)
{
    for (QAction *action : {newGameAction, openAction, saveAction, exportAction, escapeAction, startAction, stepAction,
                            stepBackAction, resetAction, fasterAction, slowerAction, randomSeedAction, copyAction,
                            pasteAction, undoAction, redoAction, populationAction})
        window->addAction(action);
}

void MainWindow::connectControls()
{
    // Every gesture runs as a command: an error it raises is shown in the
    // error box and the program goes on. A command that works on a paused
    // board pauses the run first (only after its dialog, for the dialogs
    // the run goes on behind).
    auto command = [](auto &&handler) {
        return [handler] { RunCommand(handler); };
    };
    auto paused = [this, command](auto &&handler) { return command(run_.pausing(handler)); };
    RunController *run = &run_;
    Simulation *model = &simulation_;
    FileCommands *files = fileCommands;
    connect(startButton, &QPushButton::clicked, this, command([run] { run->toggleRun(); }));
    connect(stepButton, &QPushButton::clicked, this, command([run] { run->stepOnce(); }));
    connect(ruleList, &QComboBox::activated, this, &MainWindow::chooseRule);
    connect(neighbourhoodList, &QComboBox::activated, this, &MainWindow::chooseNeighbourhood);
    connect(speedSlider, &QSlider::valueChanged, this, &MainWindow::changeSpeed);
    connect(speedSlider, &QSlider::sliderReleased, this, &MainWindow::changeSpeed);
    connect(boardView, &BoardView::pointerOverCell, this, &MainWindow::showPointerCell);
    connect(boardView, &BoardView::pointerOffBoard, this, [this] {
        showPanel(CoordinatesPanel, QStringLiteral("Coordinates:"));
        showPanel(NeighboursPanel, QStringLiteral("Neighbours:"));
    });
    // The picture sinks by a pixel while pressed, and the window opens on
    // the release.
    connect(statisticsButton, &ImageControl::MouseDown, this,
            [this] { statisticsButton->move(statisticsButton->pos() + QPoint(1, 1)); });
    connect(statisticsButton, &ImageControl::MouseUp, this, [this] {
        statisticsButton->move(statisticsButton->pos() - QPoint(1, 1));
        emit statisticsRequested();
    });

    connect(newGameAction, &QAction::triggered, this, paused([model] { model->newGame(); }));
    connect(openAction, &QAction::triggered, this, command([this, files] {
        if (const std::optional<QString> path = files->chooseFileToOpen())
            run_.pausing([&] { files->openFile(*path); })();
    }));
    connect(saveAction, &QAction::triggered, this, command([this, files] {
        if (const std::optional<FileCommands::SaveChoice> choice = files->chooseFileToSave())
            run_.pausing([&] { files->saveAs(*choice); })();
    }));
    connect(exportAction, &QAction::triggered, this, paused([files] { files->exportPicture(); }));
    // The frames are as far apart as the run's ticks, in GIF's hundredths.
    connect(exportAnimationAction, &QAction::triggered, this,
            paused([this, files] { files->exportAnimation(run_.timer().interval() / 10); }));
    connect(reopenLastBoardAction, &QAction::triggered, this, paused([files] { files->reopenLastBoard(); }));
    connect(quitAction, &QAction::triggered, this, &QWidget::close);
    connect(escapeAction, &QAction::triggered, this, [this] {
        if (!editing->escape())
            close();
    });
    connect(editing, &EditingCommands::note, this, [this](const QString &text) { statusArea->showMessage(text, 10000); });
    connect(undoAction, &QAction::triggered, this, paused([model] { model->undo(); }));
    connect(redoAction, &QAction::triggered, this, paused([model] { model->redo(); }));
    connect(startAction, &QAction::triggered, this, command([run] { run->toggleRun(); }));
    connect(stepAction, &QAction::triggered, this, command([run] { run->stepOnce(); }));
    connect(stepBackAction, &QAction::triggered, this, paused([model] { model->stepBack(); }));
    connect(resetAction, &QAction::triggered, this, paused([model] { model->reset(); }));
    connect(randomSeedAction, &QAction::triggered, this, paused([model] { model->randomSeed(); }));
    connect(fasterAction, &QAction::triggered, this, [this] { setSpeed(Faster(speed())); });
    connect(slowerAction, &QAction::triggered, this, [this] { setSpeed(Slower(speed())); });
    connect(notifyStableAction, &QAction::toggled, &run_, &RunController::setNotifyStable);
    connect(notifyRepeatAction, &QAction::toggled, &run_, &RunController::setNotifyRepeat);
    connect(populationAction, &QAction::triggered, this, &MainWindow::populationRequested);
    connect(aboutAction, &QAction::triggered, this, &MainWindow::aboutRequested);
    connect(boardSizeAction, &QAction::triggered, this, &MainWindow::boardSizeRequested);
    connect(setRuleAction, &QAction::triggered, this, &MainWindow::setRuleRequested);
    // Its check follows the model; a click asks the model to change.
    connect(wrapAction, &QAction::triggered, this, [this, paused](bool wrap) {
        wrapAction->setChecked(simulation_.topology().wrap);
        paused([&] {
            Topology topology = simulation_.topology();
            topology.wrap = wrap;
            simulation_.setTopology(topology);
        })();
    });
    connect(zoomInAction, &QAction::triggered, boardView, qOverload<>(&BoardView::zoomIn));
    connect(zoomOutAction, &QAction::triggered, boardView, qOverload<>(&BoardView::zoomOut));
    connect(fitBoardAction, &QAction::triggered, boardView, &BoardView::fitBoard);
    connect(boardView, &BoardView::layoutChanged, this, &MainWindow::showZoom);
}

void MainWindow::connectModel()
{
    connect(&simulation_, &Simulation::boardChanged, boardView, &BoardView::paintChanges);
    // An example's description gives way to the panels once the board moves on.
    connect(&simulation_, &Simulation::boardChanged, statusArea, &QStatusBar::clearMessage);
    connect(&simulation_, &Simulation::topologyChanged, this, &MainWindow::showTopology);
    connect(&simulation_, &Simulation::selectionChanged, this, &MainWindow::showSelectionSize);
    connect(&simulation_, &Simulation::statisticsChanged, this, &MainWindow::showStatistics);
    connect(&simulation_, &Simulation::ruleChanged, this, &MainWindow::showRule);
    connect(&simulation_, &Simulation::captionChanged, this, &MainWindow::showCaption);
    connect(&simulation_, &Simulation::canStepBackChanged, stepBackAction, &QAction::setEnabled);
    connect(&simulation_, &Simulation::canUndoChanged, undoAction, &QAction::setEnabled);
    connect(&simulation_, &Simulation::canRedoChanged, redoAction, &QAction::setEnabled);
    connect(&run_, &RunController::runningChanged, this, &MainWindow::showRunning);
    connect(&run_, &RunController::rateChanged, this, &MainWindow::showInterval);
    connect(&run_, &RunController::notice, this,
            [](const QString &text) { ShowMessage(QMessageBox::Information, QStringLiteral("Information"), text); });
    showCaption(simulation_.caption());
    showRule();
}

QString MainWindow::panelText(StatusPanel panel) const
{
    return statusPanels[panel]->text();
}

void MainWindow::showPanel(StatusPanel panel, const QString &text)
{
    // Only a new text is laid out and repainted.
    if (statusPanels[panel]->text() != text)
        statusPanels[panel]->setText(text);
}

void MainWindow::showRule()
{
    const Rule rule = simulation_.rule();
    const std::optional<int> preset = PresetIndexOf(rule);
    ruleList->setCurrentIndex(preset.value_or(CustomIndex));
    // The counts in force, also behind "Custom...": "B36/S23, eight
    // neighbours".
    QString counts = QString::fromStdString(RuleText(rule));
    if (rule.neighbourhood == FourCell)
        counts.chop(1); // the "V" that names the neighbourhood
    ruleList->setToolTip(counts + (rule.neighbourhood == EightCell ? QStringLiteral(", eight neighbours")
                                                                   : QStringLiteral(", four neighbours")));
    const Neighbourhood neighbourhood = simulation_.state().neighbourhood;
    neighbourhoodList->setCurrentIndex(int(std::find(std::begin(NeighbourhoodEntries), std::end(NeighbourhoodEntries),
                                                     neighbourhood)
                                           - std::begin(NeighbourhoodEntries)));
}

void MainWindow::showStatistics()
{
    showPanel(StepPanel, QStringLiteral("Step: %1").arg(simulation_.state().statistics.steps));
}

void MainWindow::showCaption(const QString &caption)
{
    // "[*]" would be taken for the window's modified mark; doubled it is
    // literal. Doubled in the whole caption, since the name's own brackets
    // can form one with the caption's.
    setWindowTitle(QString(caption).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")));
}

void MainWindow::showRunning(bool running)
{
    startButton->setText(running ? QStringLiteral("Pause") : QStringLiteral("Start"));
}

void MainWindow::showTopology()
{
    const Topology topology = simulation_.topology();
    wrapAction->setChecked(topology.wrap);
    if (topology == Topology{}) {
        statusPanels[SizePanel]->hide();
    statusPanels[SelectionPanel]->hide();
    } else {
        showPanel(SizePanel, QStringLiteral("Board: %1 × %2%3")
                                 .arg(topology.width)
                                 .arg(topology.height)
                                 .arg(topology.wrap ? QStringLiteral(", wrapping") : QString()));
        statusPanels[SizePanel]->show();
    }
    // The coordinates' panel holds the largest ones whole.
    const QString widest = QStringLiteral("Coordinates: [%1,%2]")
                               .arg(std::max(topology.width, BoardSize))
                               .arg(std::max(topology.height, BoardSize));
    QLabel *coordinates = statusPanels[CoordinatesPanel];
    coordinates->setFixedWidth(std::max(PanelWidth(coordinates, widest), coordinatesWidth_));

    fitClient();
    boardView->showBoard(simulation_.state().current, topology.wrap);
}

void MainWindow::fitClient()
{
    const Topology topology = simulation_.topology();
    const bool startUpSize = topology.width == BoardSize && topology.height == BoardSize;
    // The start-up size keeps the window's stated size; any other may be
    // resized, the board area growing with it.
    // The status bar's panels, the size panel too, fit side by side.
    int panels = 0;
    for (QLabel *panel : statusPanels)
        if (!panel->isHidden())
            panels += std::max(panel->minimumWidth(), panel->sizeHint().width()) + 6;
    panels = std::max(panels, statusArea->minimumSizeHint().width());
    const QSize smallest(std::max(startUpClient_.width(), panels), startUpClient_.height());
    allowMaximise(!startUpSize);
    if (startUpSize && topology == Topology{} && !intervalWidened_) {
        client_->setFixedSize(startUpClient_);
    } else if (startUpSize) {
        client_->setFixedSize(smallest);
    } else {
        client_->setMinimumSize(smallest);
        client_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    layoutClient();
    layout()->setSizeConstraint(startUpSize ? QLayout::SetFixedSize : QLayout::SetDefaultConstraint);
    if (!startUpSize)
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    layout()->activate();
    if (!startUpSize) {
        const QSize least = minimumSizeHint();
        if (width() < least.width() || height() < least.height())
            resize(std::max(width(), least.width()), std::max(height(), least.height()));
    }
}

void MainWindow::allowMaximise(bool allowed)
{
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowMaximizeButtonHint, allowed);
    if (flags == windowFlags())
        return;
    // Told to the native window as it is: setWindowFlags would hide it.
    overrideWindowFlags(flags);
    if (QWindow *native = windowHandle())
        native->setFlags(flags);
}

void MainWindow::showZoom()
{
    zoomInAction->setEnabled(boardView->canZoomIn());
    zoomOutAction->setEnabled(boardView->canZoomOut());
    fitBoardAction->setEnabled(!boardView->fitted());
}

void MainWindow::layoutClient()
{
    const QSize size = client_->size();
    const int statusHeight = statusArea->height();
    statusArea->setGeometry(0, size.height() - statusHeight, size.width(), statusHeight);
    separator->resize(size.width() - 16, separator->height());
    // The frame keeps its margins: 8 pixels left and right, 8 above the
    // status bar, as at the start-up size.
    boardFrame->resize(size.width() - 16, size.height() - boardFrame->y() - statusHeight - 9);
    boardView->setArea(QRect(1, 1, boardFrame->width() - 3, boardFrame->height() - 3));
}

int MainWindow::exportScale() const
{
    const Grid &cells = simulation_.state().current;
    const BoardLayout fit = LayoutFor(cells.Width(), cells.Height(), boardView->area().width(),
                                      boardView->area().height());
    return fit.cells > 1 ? 1 : fit.pixels;
}

void MainWindow::chooseRule(int entry)
{
    RunCommand([&] {
        if (entry == CustomIndex) {
            emit customRuleRequested();
        } else if (entry >= 0 && entry < CustomIndex) {
            const Preset &preset = PresetTable[entry];
            simulation_.setRule({preset.birth, preset.survive, simulation_.state().neighbourhood});
        }
    });
    // Closed without Done, or the same rule again: the entry of the rule in
    // force.
    showRule();
}

void MainWindow::chooseNeighbourhood(int entry)
{
    if (entry >= 0 && entry < int(std::size(NeighbourhoodEntries)))
        RunCommand([&] { simulation_.setNeighbourhood(NeighbourhoodEntries[entry]); });
}

void MainWindow::changeSpeed()
{
    run_.setInterval(speedSlider->value() * 50);
    showInterval();
}

RunSpeed MainWindow::speed() const
{
    return {speedSlider->value(), run_.generationsPerTick()};
}

void MainWindow::setSpeed(RunSpeed speed)
{
    run_.setGenerationsPerTick(speed.generations);
    // The slider moves as a drag would move it, which sets the interval.
    if (speedSlider->value() != speed.position)
        speedSlider->setValue(speed.position);
    else
        showInterval();
}

void MainWindow::showInterval()
{
    showPanel(IntervalPanel, IntervalText(run_.timer().interval(), run_.generationsPerTick(), run_.rate()));
    // Several generations a tick make the longest texts: the panel takes
    // room for the longest at once, the window growing where it must, so
    // that it grows once rather than with every new rate.
    if (run_.generationsPerTick() > 1 && !intervalWidened_) {
        QLabel *panel = statusPanels[IntervalPanel];
        const int width = PanelWidth(panel, IntervalText(1000, RunController::MostGenerations, 99'999'999));
        panel->setMinimumWidth(std::max(panel->minimumWidth(), width));
        intervalWidened_ = true;
        fitClient();
    }
}

void MainWindow::refreshRecentFiles()
{
    recentMenu->clear();
    const QStringList files = RecentFiles();
    for (int i = 0; i < files.size(); ++i) {
        const QString path = files[i];
        QString shown = QDir::toNativeSeparators(path);
        shown.replace('&', QStringLiteral("&&"));
        QAction *entry = recentMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
        entry->setEnabled(LocalFileExists(path));
        connect(entry, &QAction::triggered, this, [this, path] { openFile(path); });
    }
    recentMenu->menuAction()->setEnabled(!files.isEmpty());
}

void MainWindow::refreshEarlierBoards()
{
    earlierBoardsMenu->clear();
    const std::vector<FileCommands::KeptBoard> boards = FileCommands::EarlierBoards();
    for (const FileCommands::KeptBoard &board : boards) {
        QString text = QStringLiteral("kept ") + board.kept.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (board.board)
            text += QStringLiteral(", %1 × %2%3")
                        .arg(board.board->width)
                        .arg(board.board->height)
                        .arg(board.board->wrap ? QStringLiteral(", wrapping") : QString());
        QAction *entry = earlierBoardsMenu->addAction(text);
        const int age = board.age;
        connect(entry, &QAction::triggered, this,
                [this, age] { RunCommand(run_.pausing([this, age] { fileCommands->reopenEarlierBoard(age); })); });
    }
    earlierBoardsMenu->menuAction()->setEnabled(!boards.empty());
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    fileCommands->keepLastBoard();
    QMainWindow::closeEvent(event);
}

void MainWindow::buildExampleMenus()
{
    if (!examplesMenu->isEmpty())
        return;
    for (const QString &kind : ExampleKinds()) {
        QMenu *kindMenu = examplesMenu->addMenu(kind);
        // The description shows while the pointer rests on an item.
        kindMenu->setToolTipsVisible(true);
        for (const Example &example : Examples()) {
            if (example.kind != kind)
                continue;
            QAction *action = kindMenu->addAction(example.name);
            action->setObjectName(example.objectName);
            action->setToolTip(example.description);
            connect(action, &QAction::triggered, this, [this, &example] { openExample(example); });
        }
    }
}

void MainWindow::openExample(const Example &example)
{
    RunCommand(run_.pausing([&] {
        fileCommands->openExample(example);
        statusArea->showMessage(example.description);
    }));
}

void MainWindow::openFile(const QString &path)
{
    RunCommand(run_.pausing([&] { fileCommands->openFile(path); }));
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (!DraggedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    const QString path = DraggedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    // Opened once the drop has ended: an error box must not keep the
    // program the file came from waiting for the drop's answer.
    QTimer::singleShot(0, this, [this, path] { openFile(path); });
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Accepting the override hands the key to the popup instead of a
    // shortcut; the event goes on, since a list picks its entry on Enter
    // while it sees the override.
    if (event->type() == QEvent::ShortcutOverride && QApplication::activePopupWidget())
        event->accept();
    if (watched == client_ && event->type() == QEvent::Resize)
        layoutClient();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::pressBoard(Qt::MouseButton button, int x, int y)
{
    boardView->pointerPressed(button, Qt::NoModifier, {x, y});
}

void MainWindow::moveOverBoard(int x, int y)
{
    boardView->pointerMoved({x, y});
}

void MainWindow::releaseBoard(Qt::MouseButton button)
{
    boardView->pointerReleased(button);
}

void MainWindow::showPointerCell(QPoint cell)
{
    showPanel(CoordinatesPanel, QStringLiteral("Coordinates: [%1,%2]").arg(cell.x() + 1).arg(cell.y() + 1));
    showPanel(NeighboursPanel, QStringLiteral("Neighbours: %1").arg(simulation_.neighbours(cell.x(), cell.y())));
}

void MainWindow::showSelectionSize()
{
    QLabel *panel = statusPanels[SelectionPanel];
    const std::optional<CellRect> &selection = simulation_.selection();
    if (!selection) {
        if (!panel->isHidden()) {
            panel->hide();
            fitClient();
        }
        return;
    }
    showPanel(SelectionPanel, QStringLiteral("Selection: %1 × %2").arg(selection->width).arg(selection->height));
    if (panel->isHidden()) {
        panel->show();
        fitClient();
    }
}
