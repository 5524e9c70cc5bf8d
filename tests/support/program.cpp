#include "support/program.h"

#include "ui/filedialog.h"
#include "ui/startup.h"

#include <QtTest>

Program::Program(const QStringList &arguments)
{
    messageHook = [this](const Message &message) {
        messages.push_back(message);
        timerRanDuringMessage = timerRanDuringMessage || Form1->Timer->isActive();
    };
    CreateWindows(arguments);
}

Program::~Program()
{
    DestroyWindows();
    messageHook = nullptr;
    FileDialog::nextAnswers.clear();
}

bool Program::ShowActive()
{
    Form1->show();
    Form1->activateWindow();
    return QTest::qWaitForWindowActive(Form1);
}
