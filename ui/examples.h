// File → Examples: classic patterns compiled into the program from the
// examples folder, grouped by kind. Each file names itself ("#N") and says
// in one line what it shows ("#C"); its rule's suffix names the board it
// needs.
#pragma once

#include <QList>
#include <QString>

struct Example {
    QString kind;        // its submenu: "Still lifes", "Oscillators", ...
    QString objectName;  // its menu item's: "gliderExampleAction" for glider.rle
    QString path;        // the resource: ":/examples/glider.rle"
    QString name;        // from "#N": "Glider"
    QString description; // from the first "#C"
};

// Every example in menu order: by kind, then as the kind lists them.
const QList<Example> &Examples();

// The kinds in menu order.
QStringList ExampleKinds();
