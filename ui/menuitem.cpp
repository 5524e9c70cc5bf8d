#include "ui/menuitem.h"

QAction *AddMenuItem(QMenu *menu, const char *name, const char *caption, const char *keyText,
                     const QList<QKeySequence> &keys)
{
    QString text = QString::fromUtf8(caption);
    if (*keyText)
        text += '\t' + QString::fromUtf8(keyText);
    QAction *action = menu->addAction(text);
    action->setObjectName(QLatin1String(name));
    action->setShortcuts(keys);
    return action;
}
