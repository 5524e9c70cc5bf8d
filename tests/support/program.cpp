#include "support/program.h"

#include "ui/filedialog.h"
#include "ui/startup.h"

#include <QSettings>
#include <QtTest>

Program::Program(const QStringList &arguments)
{
    // The user's own settings stay untouched.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_.path());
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
    // Not qWaitForWindowActive: a window counts as active there while a
    // dialog it owns has the focus, also a dialog just closed, whose keys
    // would then go nowhere.
    return QTest::qWaitFor([] { return QApplication::activeWindow() == Form1; });
}
