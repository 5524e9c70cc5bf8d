// Everything one run of the program has: the model, the run, the windows and
// dialogs, created in start-up order and destroyed in the reverse order.
#pragma once

#include <QStringList>

#include <memory>

class AboutWindow;
class BoardSizeDialog;
class CustomRuleDialog;
class MainWindow;
class PopulationWindow;
class RunController;
class SetRuleDialog;
class Simulation;
class StatisticsWindow;

class Session {
public:
    // Creates the model, the run and the main window, then, hidden, the
    // statistics window, the custom rule dialog and the about window, and
    // opens a pattern named as the single argument.
    explicit Session(const QStringList &arguments);
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    // Opens the population window (created on first use) or brings it to
    // the front.
    void showPopulation();
    // The Board size and Set rule dialogs, created on first use.
    BoardSizeDialog &sizeDialog();
    SetRuleDialog &ruleDialog();

    std::unique_ptr<Simulation> simulation;
    std::unique_ptr<RunController> run;
    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<StatisticsWindow> statisticsWindow;
    std::unique_ptr<CustomRuleDialog> customRuleDialog;
    std::unique_ptr<AboutWindow> aboutWindow;
    std::unique_ptr<BoardSizeDialog> boardSizeDialog; // null until first used
    std::unique_ptr<SetRuleDialog> setRuleDialog;     // null until first used
    std::unique_ptr<PopulationWindow> populationWindow; // null until first opened
};
