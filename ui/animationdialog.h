// File → "Export animation...": how many generations, a frame every how
// many, the delay between frames, the scale and whether the animation loops.
#pragma once

#include "patterns/animation.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QSpinBox>

#include <optional>

// What the dialog asks for.
struct AnimationChoice {
    int generations = 100; // 1..MaxGenerations
    int every = 1;         // a frame every so many generations
    AnimationSettings settings;
};

class AnimationDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int MaxGenerations = 10000;

    explicit AnimationDialog(QWidget *parent = nullptr);

    // Shows the dialog modally: the generations, the frames and the loop as
    // last chosen in this run (100, every generation and looping at first),
    // the delay and the scale as given, the scale at most `mostPixels`.
    // The choice with OK, nothing after Cancel.
    std::optional<AnimationChoice> chooseAnimation(int delay, int pixels, int mostPixels);

    QSpinBox *generationsBox;
    QSpinBox *everyBox;
    QSpinBox *delayBox;  // hundredths of a second
    QSpinBox *scaleBox;  // pixels a cell
    QCheckBox *loopBox;
    QDialogButtonBox *buttons;
};
