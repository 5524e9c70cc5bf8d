#include "ui/boardsizedialog.h"

#include <QFormLayout>
#include <QVBoxLayout>

BoardSizeDialog::BoardSizeDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("boardSizeDialog"));
    setWindowTitle(QStringLiteral("Board size"));
    const auto sideBox = [this](const char *name) {
        auto *box = new QSpinBox(this);
        box->setObjectName(QLatin1String(name));
        box->setRange(MinBoardSide, MaxBoardSide);
        return box;
    };
    widthBox = sideBox("widthBox");
    heightBox = sideBox("heightBox");
    wrapBox = new QCheckBox(QStringLiteral("Wrap around the edges"), this);
    wrapBox->setObjectName(QStringLiteral("wrapBox"));
    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Width (cells):"), widthBox);
    form->addRow(QStringLiteral("Height (cells):"), heightBox);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(wrapBox);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

std::optional<Topology> BoardSizeDialog::chooseSize(const Topology &current)
{
    widthBox->setValue(current.width);
    heightBox->setValue(current.height);
    wrapBox->setChecked(current.wrap);
    widthBox->setFocus();
    widthBox->selectAll();
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    // A number typed but not yet confirmed counts as shown.
    widthBox->interpretText();
    heightBox->interpretText();
    return Topology{widthBox->value(), heightBox->value(), wrapBox->isChecked()};
}
