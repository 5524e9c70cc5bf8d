// The program for a test, created as at start-up, with message boxes
// answered by the test, file dialogs answered from a queue and the user's
// settings in a folder of their own; and its parts, for the test running it.
#pragma once

#include "model/simulation.h"
#include "ui/aboutwindow.h"
#include "ui/boardsizedialog.h"
#include "ui/customruledialog.h"
#include "ui/filecommands.h"
#include "ui/filedialog.h"
#include "ui/mainwindow.h"
#include "ui/messages.h"
#include "ui/populationwindow.h"
#include "ui/runcontroller.h"
#include "ui/session.h"
#include "ui/statisticswindow.h"

#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <memory>
#include <vector>

class Program {
public:
    explicit Program(const QStringList &arguments = {});
    ~Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    // Ends the program and starts it again with the same settings.
    void Restart(const QStringList &arguments = {});

    // Shows the main window and waits until it is the active window.
    static bool ShowActive();

    // Where the settings go instead of the user's own (empty at first).
    QString SettingsFolder() const { return settings_.path(); }

    std::vector<Message> messages;
    bool timerRanDuringMessage = false;
    // Yes/No questions asked, and the answers to give them in turn (No once
    // none is left).
    std::vector<Message> questions;
    std::deque<bool> answers;

private:
    QTemporaryDir settings_;
    std::unique_ptr<Session> session_;
};

// The parts of the Program alive now (one at a time).
Session &CurrentSession();
MainWindow *Window();
Simulation &Model();
// The model's board state, to set cells up directly (nothing is signalled).
BoardState &State();
RunController &Run();
FileCommands &Files();
StatisticsWindow *StatsWindow();
CustomRuleDialog *RuleDialog();
AboutWindow *AboutBox();
BoardSizeDialog *SizeDialog();
// Null until the population window was first opened.
PopulationWindow *PopulationView();

// The main window's menu command with that object name ("newGameAction"),
// triggered as a menu click or its key would.
void Trigger(const char *name);
