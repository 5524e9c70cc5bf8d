// Game → "Board size...": the board's width and height, 10 to 4096 cells
// each, and whether its edges wrap around.
#pragma once

#include "engine/boardstate.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QSpinBox>

#include <optional>

class BoardSizeDialog : public QDialog {
    Q_OBJECT

public:
    explicit BoardSizeDialog(QWidget *parent = nullptr);

    // Shows the dialog modally, starting from `current`: the size and edges
    // chosen with OK, nothing after Cancel.
    std::optional<Topology> chooseSize(const Topology &current);

    QSpinBox *widthBox;
    QSpinBox *heightBox;
    QCheckBox *wrapBox;
    QDialogButtonBox *buttons;
};
