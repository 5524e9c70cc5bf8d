#include "ui/messages.h"

#include "patterns/messagetext.h"
#include "ui/ownerwindow.h"

#include <QShowEvent>

#include <string_view>

std::function<void(const Message &)> messageHook;
std::function<bool(const Message &)> questionHook;

namespace {

// A message box that the window manager treats as a dialog of the window the
// user works in.
class OwnedMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent *event) override
    {
        // QMessageBox places the box in the middle of the screen only while it
        // has no owner (else over the owner), so the owner comes after that.
        QMessageBox::showEvent(event);
        if (!event->spontaneous())
            KeepWithOwner(this);
    }
};

} // namespace

void ShowMessage(QMessageBox::Icon icon, const QString &caption, const QString &text)
{
    if (messageHook) {
        messageHook({icon, caption, text});
        return;
    }
    OwnedMessageBox box(icon, caption, text, QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}

bool AskYesNo(const QString &caption, const QString &text)
{
    if (questionHook)
        return questionHook({QMessageBox::Question, caption, text});
    OwnedMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

QString WithFullStop(const QString &text)
{
    // Compared as bytes, as the text is stored.
    const QByteArray bytes = text.toUtf8();
    if (messagetext::NeedsFullStop(std::string_view(bytes.constData(), std::size_t(bytes.size()))))
        return text + '.';
    return text;
}

void ShowError(const QString &text)
{
    ShowMessage(QMessageBox::Critical, QStringLiteral("Tessaly"), WithFullStop(text));
}
