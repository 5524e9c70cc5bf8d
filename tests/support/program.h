// The program's windows for a test, created as at start-up, with message
// boxes answered by the test and file dialogs answered from a queue.
#pragma once

#include "ui/filedialog.h"
#include "ui/infoform.h"
#include "ui/mainwindow.h"
#include "ui/messages.h"

#include <QStringList>

#include <vector>

class Program {
public:
    explicit Program(const QStringList &arguments = {});
    ~Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    // Shows the main window and waits until it is the active window.
    static bool ShowActive();

    std::vector<Message> messages;
    bool timerRanDuringMessage = false;
};
