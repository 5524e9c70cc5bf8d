#include "ui/animationdialog.h"

#include <QFormLayout>
#include <QVBoxLayout>

AnimationDialog::AnimationDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("animationDialog"));
    setWindowTitle(QStringLiteral("Export animation"));
    const auto numberBox = [this](const char *name, int most) {
        auto *box = new QSpinBox(this);
        box->setObjectName(QLatin1String(name));
        box->setRange(1, most);
        return box;
    };
    generationsBox = numberBox("generationsBox", MaxGenerations);
    generationsBox->setValue(AnimationChoice{}.generations);
    everyBox = numberBox("everyBox", MaxGenerations);
    everyBox->setValue(AnimationChoice{}.every);
    // GIF keeps the delay in 16 bits; viewers show a delay below 2 as 10.
    delayBox = numberBox("delayBox", 65535);
    delayBox->setMinimum(2);
    scaleBox = numberBox("scaleBox", 1);
    loopBox = new QCheckBox(QStringLiteral("Loop forever"), this);
    loopBox->setObjectName(QStringLiteral("loopBox"));
    loopBox->setChecked(AnimationChoice{}.settings.loop);
    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Generations:"), generationsBox);
    form->addRow(QStringLiteral("A frame every (generations):"), everyBox);
    form->addRow(QStringLiteral("Delay between frames (1/100 s):"), delayBox);
    form->addRow(QStringLiteral("Scale (pixels a cell):"), scaleBox);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(loopBox);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

std::optional<AnimationChoice> AnimationDialog::chooseAnimation(int delay, int pixels, int mostPixels)
{
    delayBox->setValue(delay);
    scaleBox->setMaximum(mostPixels);
    scaleBox->setValue(pixels);
    generationsBox->setFocus();
    generationsBox->selectAll();
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    // A number typed but not yet confirmed counts as shown.
    for (QSpinBox *box : {generationsBox, everyBox, delayBox, scaleBox})
        box->interpretText();
    AnimationChoice choice;
    choice.generations = generationsBox->value();
    choice.every = everyBox->value();
    choice.settings = AnimationSettings{scaleBox->value(), delayBox->value(), loopBox->isChecked()};
    return choice;
}
