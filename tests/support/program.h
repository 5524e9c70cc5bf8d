// The program's windows for a test, created as at start-up, with message
// boxes answered by the test and file dialogs answered from a queue.
#pragma once

#include "engine/boardstate.h"
#include "ui/filedialog.h"
#include "ui/infoform.h"
#include "ui/mainwindow.h"
#include "ui/messages.h"
#include "ui/startup.h"

#include <QtTest>

#include <cstring>
#include <vector>

class Program {
public:
    explicit Program(const QStringList &arguments = {})
    {
        // As at process start: every byte of the record is zero.
        std::memset(&boardState, 0, sizeof boardState);
        messageHook = [this](const Message &message) {
            messages.push_back(message);
            timerRanDuringMessage = timerRanDuringMessage || Form1->Timer->isActive();
        };
        CreateWindows(arguments);
    }
    ~Program()
    {
        DestroyWindows();
        messageHook = nullptr;
        FileDialog::nextAnswers.clear();
    }
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    // Shows the main window and waits until it is the active window.
    static bool ShowActive()
    {
        Form1->show();
        Form1->activateWindow();
        return QTest::qWaitForWindowActive(Form1);
    }

    std::vector<Message> messages;
    bool timerRanDuringMessage = false;
};
