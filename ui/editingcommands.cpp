#include "ui/editingcommands.h"

#include "model/simulation.h"
#include "patterns/rule.h"
#include "ui/filecommands.h"
#include "ui/menuitem.h"
#include "ui/messages.h"
#include "ui/runcontroller.h"
#include "ui/settings.h"

#include <QActionGroup>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputDialog>

namespace {

QString RuleName(const Rule &rule)
{
    return QString::fromStdString(RuleText(rule));
}

// A submenu of checkable items, one of them checked, the first at first.
template <std::size_t Count>
std::array<QAction *, Count> AddChoices(QMenu *menu, const std::array<const char *, Count> &names,
                                        const std::array<const char *, Count> &captions,
                                        const std::array<const char *, Count> &keyTexts,
                                        const std::array<QKeySequence, Count> &keys)
{
    auto *group = new QActionGroup(menu);
    std::array<QAction *, Count> actions{};
    for (std::size_t i = 0; i < Count; ++i) {
        actions[i] = AddMenuItem(menu, names[i], captions[i], keyTexts[i],
                                 keys[i].isEmpty() ? QList<QKeySequence>{} : QList<QKeySequence>{keys[i]});
        actions[i]->setCheckable(true);
        group->addAction(actions[i]);
    }
    actions[0]->setChecked(true);
    return actions;
}

} // namespace

EditingCommands::EditingCommands(Simulation &simulation, BoardView &view, FileCommands &files, RunController &run,
                                 QMenu *edit)
    : QObject(edit), simulation_(simulation), view_(view), files_(files), run_(run)
{
    createItems(edit);
    connectItems();
    showSelectionState();
}

void EditingCommands::createItems(QMenu *edit)
{
    const auto item = AddMenuItem;
    cutAction = item(edit, "cutAction", "Cut", "Ctrl+X", {QKeySequence(Qt::CTRL | Qt::Key_X)});
    copyAction = item(edit, "copyAction", "Copy", "Ctrl+C", {QKeySequence(Qt::CTRL | Qt::Key_C)});
    copyCodeAction = item(edit, "copyCodeAction", "Copy pattern code", "", {});
    pasteAction = item(edit, "pasteAction", "Paste", "Ctrl+V", {QKeySequence(Qt::CTRL | Qt::Key_V)});
    pasteNewAction = item(edit, "pasteNewAction", "Paste as new pattern", "Shift+Ctrl+V",
                          {QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_V)});
    pasteLocationMenu = edit->addMenu(QStringLiteral("Paste location"));
    pasteLocationMenu->setObjectName(QStringLiteral("pasteLocationMenu"));
    locationActions = AddChoices<5>(
        pasteLocationMenu,
        {"topLeftAction", "topRightAction", "bottomLeftAction", "bottomRightAction", "middleAction"},
        {"Top left", "Top right", "Bottom left", "Bottom right", "Middle"}, {"", "", "", "", ""}, {});
    pasteModeMenu = edit->addMenu(QStringLiteral("Paste mode"));
    pasteModeMenu->setObjectName(QStringLiteral("pasteModeMenu"));
    modeActions = AddChoices<3>(pasteModeMenu, {"orModeAction", "copyModeAction", "xorModeAction"},
                                {"Or", "Copy", "Xor"}, {"", "", ""}, {});
    edit->addSeparator();
    selectAllAction = item(edit, "selectAllAction", "Select all", "Ctrl+A", {QKeySequence(Qt::CTRL | Qt::Key_A)});
    removeSelectionAction = item(edit, "removeSelectionAction", "Remove selection", "", {});
    shrinkSelectionAction = item(edit, "shrinkSelectionAction", "Shrink selection", "", {});
    edit->addSeparator();
    clearAction = item(edit, "clearAction", "Clear", "Delete", {QKeySequence(Qt::Key_Delete)});
    clearOutsideAction = item(edit, "clearOutsideAction", "Clear outside", "Shift+Delete",
                              {QKeySequence(Qt::SHIFT | Qt::Key_Delete)});
    randomFillAction = item(edit, "randomFillAction", "Random fill", "Ctrl+5", {QKeySequence(Qt::CTRL | Qt::Key_5)});
    densityAction = item(edit, "densityAction", "Random fill density...", "", {});
    edit->addSeparator();
    flipLeftRightAction = item(edit, "flipLeftRightAction", "Flip left-right", "X", {QKeySequence(Qt::Key_X)});
    flipTopBottomAction = item(edit, "flipTopBottomAction", "Flip top-bottom", "Y", {QKeySequence(Qt::Key_Y)});
    rotateClockwiseAction = item(edit, "rotateClockwiseAction", "Rotate clockwise", ">",
                                 {QKeySequence(Qt::Key_Greater)});
    rotateAnticlockwiseAction = item(edit, "rotateAnticlockwiseAction", "Rotate anticlockwise", "<",
                                     {QKeySequence(Qt::Key_Less)});
    edit->addSeparator();
    cursorModeMenu = edit->addMenu(QStringLiteral("Cursor mode"));
    cursorModeMenu->setObjectName(QStringLiteral("cursorModeMenu"));
    cursorActions = AddChoices<3>(cursorModeMenu, {"drawModeAction", "selectModeAction", "moveModeAction"},
                                  {"Draw", "Select", "Move"}, {"F2", "F4", "F5"},
                                  {QKeySequence(Qt::Key_F2), QKeySequence(Qt::Key_F4), QKeySequence(Qt::Key_F5)});
}

void EditingCommands::connectItems()
{
    Simulation *model = &simulation_;
    auto command = [](auto &&handler) {
        return [handler] { RunCommand(handler); };
    };
    connect(cutAction, &QAction::triggered, this, command([this] { files_.cutCells(); }));
    connect(copyAction, &QAction::triggered, this, command([this] { files_.copyCells(); }));
    connect(pasteAction, &QAction::triggered, this, &EditingCommands::paste);
    connect(pasteNewAction, &QAction::triggered, this, command([this] {
        const FileCommands::ClipboardPattern pattern = files_.readClipboard();
        run_.pausing([&] { files_.paste(pattern); })();
    }));
    for (std::size_t i = 0; i < locationActions.size(); ++i)
        connect(locationActions[i], &QAction::triggered, this,
                [this, i] { view_.setPasteLocation(PasteLocation(i)); });
    for (std::size_t i = 0; i < modeActions.size(); ++i)
        connect(modeActions[i], &QAction::triggered, this, [this, i] {
            mode_ = PasteMode(i);
            view_.setPasteCovers(mode_ == PasteMode::Copy);
        });
    for (std::size_t i = 0; i < cursorActions.size(); ++i)
        connect(cursorActions[i], &QAction::triggered, this, [this, i] { view_.setCursorMode(CursorMode(i)); });

    connect(selectAllAction, &QAction::triggered, model, &Simulation::selectAll);
    connect(removeSelectionAction, &QAction::triggered, model, &Simulation::removeSelection);
    connect(shrinkSelectionAction, &QAction::triggered, model, &Simulation::shrinkSelection);
    connect(clearAction, &QAction::triggered, this, command([model] { model->clearSelection(); }));
    connect(clearOutsideAction, &QAction::triggered, this, command([model] { model->clearOutsideSelection(); }));
    connect(randomFillAction, &QAction::triggered, this,
            command([model] { model->fillSelection(RandomFillDensity()); }));
    connect(densityAction, &QAction::triggered, this, &EditingCommands::chooseDensity);
    connect(flipLeftRightAction, &QAction::triggered, this, [this] { flipSelectionOrPaste(true); });
    connect(flipTopBottomAction, &QAction::triggered, this, [this] { flipSelectionOrPaste(false); });
    connect(rotateClockwiseAction, &QAction::triggered, this, [this] { rotateSelectionOrPaste(true); });
    connect(rotateAnticlockwiseAction, &QAction::triggered, this, [this] { rotateSelectionOrPaste(false); });

    // The pointer's gestures.
    connect(&view_, &BoardView::strokeBegun, model, [model](QPoint cell) { model->beginStroke(cell.x(), cell.y()); });
    connect(&view_, &BoardView::strokePassed, model,
            [model](QPoint cell) { model->continueStroke(cell.x(), cell.y()); });
    connect(&view_, &BoardView::strokeEnded, model, &Simulation::finishStroke);
    connect(&view_, &BoardView::cellClicked, model, [model](QPoint cell) { model->toggleCell(cell.x(), cell.y()); });
    connect(&view_, &BoardView::areaSelected, model, &Simulation::select);
    connect(&view_, &BoardView::selectionDismissed, model, &Simulation::removeSelection);
    connect(&view_, &BoardView::selectionDragged, this,
            [model](int dx, int dy) { RunCommand([&] { model->moveSelection(dx, dy); }); });
    connect(&view_, &BoardView::pastePlaced, this, [this](const Grid &pattern, QPoint corner) {
        RunCommand([&] { simulation_.pasteAt(pattern, corner.x(), corner.y(), mode_); });
        showSelectionState();
    });
    connect(&view_, &BoardView::pasteDropped, this, &EditingCommands::showSelectionState);
    connect(copyCodeAction, &QAction::triggered, this,
            [model] { QGuiApplication::clipboard()->setText(model->patternCode()); });
    const auto showCodeState = [this, model] {
        copyCodeAction->setEnabled(model->identity().kind != PatternClass::Unknown);
    };
    connect(model, &Simulation::statisticsChanged, this, showCodeState);
    showCodeState();
    connect(model, &Simulation::selectionChanged, this, [this] {
        view_.showSelection(simulation_.selection());
        showSelectionState();
    });
}

void EditingCommands::paste()
{
    RunCommand([this] {
        // Onto live cells the pattern floats until a click places it; onto
        // an empty board, or larger than the board, it brings its own board
        // and rule.
        if (const std::optional<Pattern> pattern = files_.readPatternToPlace()) {
            view_.floatPattern(pattern->grid);
            showSelectionState();
            if (pattern->rule && RuleName(*pattern->rule) != RuleName(simulation_.rule()))
                emit note(QStringLiteral("The pattern copied names the rule %1; it is pasted under the rule in "
                                         "force, %2.")
                              .arg(RuleName(*pattern->rule), RuleName(simulation_.rule())));
            return;
        }
        const FileCommands::ClipboardPattern pattern = files_.readClipboard();
        run_.pausing([&] { files_.paste(pattern); })();
    });
}

void EditingCommands::flipSelectionOrPaste(bool leftRight)
{
    if (const std::optional<Grid> &floating = view_.floating()) {
        view_.floatPattern(leftRight ? FlippedLeftRight(*floating) : FlippedTopBottom(*floating));
        return;
    }
    RunCommand([&] { simulation_.flipSelection(leftRight); });
}

void EditingCommands::rotateSelectionOrPaste(bool clockwise)
{
    if (const std::optional<Grid> &floating = view_.floating()) {
        view_.floatPattern(clockwise ? RotatedClockwise(*floating) : RotatedAnticlockwise(*floating));
        return;
    }
    RunCommand([&] {
        if (simulation_.selection() && !simulation_.rotateSelection(clockwise))
            emit note(QStringLiteral("The selection turned would not fit on the board; nothing was turned."));
    });
}

bool EditingCommands::escape()
{
    if (view_.floating()) {
        view_.dropFloating();
        showSelectionState();
        return true;
    }
    if (simulation_.selection()) {
        simulation_.removeSelection();
        return true;
    }
    return false;
}

void EditingCommands::chooseDensity()
{
    bool chosen = false;
    const int percent = QInputDialog::getInt(view_.board->window(), QStringLiteral("Random fill density"),
                                             QStringLiteral("Cells alive (%):"), RandomFillDensity(), 1, 100, 1,
                                             &chosen);
    if (chosen)
        SetRandomFillDensity(percent);
}

void EditingCommands::showSelectionState()
{
    const bool selected = simulation_.selection().has_value();
    for (QAction *action :
         {removeSelectionAction, shrinkSelectionAction, clearAction, clearOutsideAction, randomFillAction})
        action->setEnabled(selected);
    const bool turnable = selected || view_.floating();
    for (QAction *action :
         {flipLeftRightAction, flipTopBottomAction, rotateClockwiseAction, rotateAnticlockwiseAction})
        action->setEnabled(turnable);
}
