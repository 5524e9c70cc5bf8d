#include "ui/messages.h"

#include "patterns/messagetext.h"

#include <string_view>

std::function<void(const Message &)> messageHook;

void ShowMessage(QMessageBox::Icon icon, const QString &caption, const QString &text)
{
    if (messageHook) {
        messageHook({icon, caption, text});
        return;
    }
    QMessageBox box(icon, caption, text, QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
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
