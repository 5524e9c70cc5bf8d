#include "ui/messages.h"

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
    if (!bytes.isEmpty() && static_cast<unsigned char>(bytes.back()) > '.')
        return text + '.';
    return text;
}

void ShowError(const QString &text)
{
    ShowMessage(QMessageBox::Critical, QStringLiteral("Tessaly"), WithFullStop(text));
}
