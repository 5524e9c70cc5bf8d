// The program's windows for a test, created as at start-up, with message
// boxes answered by the test, file dialogs answered from a queue and the
// user's settings in a folder of their own.
#pragma once

#include "ui/filedialog.h"
#include "ui/infoform.h"
#include "ui/mainwindow.h"
#include "ui/messages.h"

#include <QStringList>
#include <QTemporaryDir>

#include <vector>

class Program {
public:
    explicit Program(const QStringList &arguments = {});
    ~Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    // Shows the main window and waits until it is the active window.
    static bool ShowActive();

    // Where the settings go instead of the user's own (empty at first).
    QString SettingsFolder() const { return settings_.path(); }

    std::vector<Message> messages;
    bool timerRanDuringMessage = false;

private:
    QTemporaryDir settings_;
};
