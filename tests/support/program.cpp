#include "support/program.h"

#include <QSettings>
#include <QtTest>

namespace {
Session *current = nullptr;
} // namespace

Program::Program(const QStringList &arguments)
{
    // The user's own settings stay untouched.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_.path());
    // And so does the board kept at quit.
    qputenv("XDG_STATE_HOME", QFile::encodeName(settings_.path() + QStringLiteral("/state")));
    messageHook = [this](const Message &message) {
        messages.push_back(message);
        timerRanDuringMessage = timerRanDuringMessage || (current && current->run->isRunning());
    };
    questionHook = [this](const Message &question) {
        questions.push_back(question);
        timerRanDuringMessage = timerRanDuringMessage || (current && current->run->isRunning());
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    };
    session_ = std::make_unique<Session>(arguments);
    current = session_.get();
}

void Program::Restart(const QStringList &arguments)
{
    current = nullptr;
    session_.reset();
    session_ = std::make_unique<Session>(arguments);
    current = session_.get();
}

Program::~Program()
{
    current = nullptr;
    session_.reset();
    messageHook = nullptr;
    questionHook = nullptr;
    FileDialog::nextAnswers.clear();
}

bool Program::ShowActive()
{
    Window()->show();
    Window()->activateWindow();
    // Not qWaitForWindowActive: a window counts as active there while a
    // dialog it owns has the focus, also a dialog just closed, whose keys
    // would then go nowhere.
    return QTest::qWaitFor([] { return QApplication::activeWindow() == Window(); });
}

Session &CurrentSession()
{
    Q_ASSERT(current);
    return *current;
}

MainWindow *Window() { return CurrentSession().mainWindow.get(); }
Simulation &Model() { return *CurrentSession().simulation; }
BoardState &State() { return Model().stateForTest(); }
RunController &Run() { return *CurrentSession().run; }
FileCommands &Files() { return *Window()->fileCommands; }
BoardSizeDialog *SizeDialog() { return &CurrentSession().sizeDialog(); }
StatisticsWindow *StatsWindow() { return CurrentSession().statisticsWindow.get(); }
CustomRuleDialog *RuleDialog() { return CurrentSession().customRuleDialog.get(); }
AboutWindow *AboutBox() { return CurrentSession().aboutWindow.get(); }
PopulationWindow *PopulationView() { return CurrentSession().populationWindow.get(); }

void Trigger(const char *name)
{
    QAction *action = Window()->findChild<QAction *>(QLatin1String(name));
    if (!action)
        qFatal("No menu command %s", name);
    action->trigger();
}
