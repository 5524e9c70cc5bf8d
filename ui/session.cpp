#include "ui/session.h"

#include "model/simulation.h"
#include "ui/aboutwindow.h"
#include "ui/boardsizedialog.h"
#include "ui/customruledialog.h"
#include "ui/filecommands.h"
#include "ui/mainwindow.h"
#include "ui/ownerwindow.h"
#include "ui/populationwindow.h"
#include "ui/runcontroller.h"
#include "ui/setruledialog.h"
#include "ui/statisticswindow.h"

#include <QGuiApplication>
#include <QSessionManager>

namespace {

void ShowInFront(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

Session::Session(const QStringList &arguments)
    : simulation(std::make_unique<Simulation>()), run(std::make_unique<RunController>(*simulation)),
      mainWindow(std::make_unique<MainWindow>(*simulation, *run)),
      statisticsWindow(std::make_unique<StatisticsWindow>(*simulation)),
      customRuleDialog(std::make_unique<CustomRuleDialog>()), aboutWindow(std::make_unique<AboutWindow>())
{
    mainWindow->shareShortcutsWith(statisticsWindow.get());
    ReturnActivationToOwners(mainWindow.get());
    QObject::connect(simulation.get(), &Simulation::ruleLoaded, customRuleDialog.get(),
                     &CustomRuleDialog::showRule);
    QObject::connect(mainWindow.get(), &MainWindow::customRuleRequested, customRuleDialog.get(), [this] {
        if (const std::optional<Rule> rule = customRuleDialog->chooseRule(simulation->rule()))
            simulation->setRule(*rule);
    });
    QObject::connect(mainWindow.get(), &MainWindow::setRuleRequested, mainWindow.get(), [this] {
        if (const std::optional<Rule> rule = ruleDialog().chooseRule(simulation->rule()))
            simulation->setRule(*rule);
    });
    QObject::connect(mainWindow.get(), &MainWindow::boardSizeRequested, mainWindow.get(), run->pausing([this] {
        if (const std::optional<Topology> topology = sizeDialog().chooseSize(simulation->topology()))
            simulation->setTopology(*topology);
    }));
    QObject::connect(mainWindow.get(), &MainWindow::statisticsRequested, statisticsWindow.get(),
                     [this] { ShowInFront(statisticsWindow.get()); });
    QObject::connect(mainWindow.get(), &MainWindow::aboutRequested, aboutWindow.get(),
                     [this] { aboutWindow->exec(); });
    QObject::connect(mainWindow.get(), &MainWindow::populationRequested, mainWindow.get(),
                     [this] { showPopulation(); });

#ifndef QT_NO_SESSIONMANAGER
    // A desktop session that ends asks first; the board is kept then too, in
    // case the program is ended without its window being closed.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, mainWindow->fileCommands,
                     [this](QSessionManager &) { mainWindow->fileCommands->keepLastBoard(); });
#endif

    mainWindow->fileCommands->openFromCommandLine(arguments);
}

Session::~Session()
{
    // The windows go before the model and the run they show.
    populationWindow.reset();
    setRuleDialog.reset();
    boardSizeDialog.reset();
    aboutWindow.reset();
    customRuleDialog.reset();
    statisticsWindow.reset();
    mainWindow.reset();
    run.reset();
    simulation.reset();
}

BoardSizeDialog &Session::sizeDialog()
{
    if (!boardSizeDialog)
        boardSizeDialog = std::make_unique<BoardSizeDialog>(mainWindow.get());
    return *boardSizeDialog;
}

SetRuleDialog &Session::ruleDialog()
{
    if (!setRuleDialog)
        setRuleDialog = std::make_unique<SetRuleDialog>(mainWindow.get());
    return *setRuleDialog;
}

void Session::showPopulation()
{
    if (!populationWindow) {
        populationWindow = std::make_unique<PopulationWindow>(*simulation);
        populationWindow->placeUnder(statisticsWindow->geometry());
        mainWindow->shareShortcutsWith(populationWindow.get());
    }
    ShowInFront(populationWindow.get());
}
