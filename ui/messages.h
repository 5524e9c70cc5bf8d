// Message boxes, and the program's handler for errors that escape a command.
#pragma once

#include <QMessageBox>
#include <QString>

#include <exception>
#include <functional>
#include <stdexcept>

struct Message {
    QMessageBox::Icon icon;
    QString caption;
    QString text;
};

// Shows a modal message box with one OK button, centred on the screen, and
// returns when it is closed.
void ShowMessage(QMessageBox::Icon icon, const QString &caption, const QString &text);

// When set, ShowMessage hands the message to it instead of showing a box:
// tests answer message boxes this way.
extern std::function<void(const Message &)> messageHook;

// Asks with Yes and No (No the default and Escape's answer); true for Yes.
bool AskYesNo(const QString &caption, const QString &text);

// When set, AskYesNo hands the question to it and returns its answer.
extern std::function<bool(const Message &)> questionHook;

// The text with a full stop appended when its last character sorts after "."
// (letters and digits do; a text ending in "." gets none).
QString WithFullStop(const QString &text);

// The error box: caption "Tessaly", a stop icon, the text with its full stop.
void ShowError(const QString &text);

// The user answered No to a command's question: the command ends there,
// with the error it asked about shown, and a run it paused goes on.
class Declined : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs a command; an exception that escapes it is shown in the error box and
// ends the command there.
template <typename Command>
void RunCommand(Command &&command)
{
    try {
        command();
    } catch (const std::exception &error) {
        ShowError(QString::fromUtf8(error.what()));
    }
}
