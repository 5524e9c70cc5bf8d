// A menu's item with its object name, its caption and the key shown after
// a tab (as the menus show keys), and the keys that trigger it.
#pragma once

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QMenu>

QAction *AddMenuItem(QMenu *menu, const char *name, const char *caption, const char *keyText,
                     const QList<QKeySequence> &keys);
