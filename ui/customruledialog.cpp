#include "ui/customruledialog.h"

#include "ui/formfont.h"
#include "ui/ownerwindow.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

CustomRuleDialog::CustomRuleDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(QStringLiteral("Select"));
    setFont(FormFont());

    auto group = [this](const char *name, const QString &title, int left) {
        auto *box = new QGroupBox(title, this);
        box->setObjectName(QLatin1String(name));
        box->setGeometry(left, 8, 49, 177);
        return box;
    };
    // One box per count in `group`, one row per count, named "birth3" and
    // the like.
    auto boxes = [](QGroupBox *group, const char *name) {
        std::array<QCheckBox *, 9> boxes;
        for (int count = 0; count < 9; ++count) {
            auto *box = new QCheckBox(QString::number(count), group);
            box->setObjectName(QLatin1String(name) + QString::number(count));
            box->setGeometry(8, 16 + 16 * count, 33, 17);
            boxes[count] = box;
        }
        return boxes;
    };
    birthGroup = group("birthGroup", QStringLiteral("Birth"), 64);
    birthBoxes = boxes(birthGroup, "birth");
    surviveGroup = group("surviveGroup", QStringLiteral("Survive"), 8);
    surviveBoxes = boxes(surviveGroup, "survive");

    explanation = new QLabel(QStringLiteral("Select with how many neighbours a dead cell will be "
                                            "reborn and how many neighbours living cell need to "
                                            "survive..."),
                             this);
    explanation->setObjectName(QStringLiteral("explanation"));
    explanation->setWordWrap(true);
    explanation->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    doneButton = new QPushButton(QStringLiteral("Done"), this);
    doneButton->setObjectName(QStringLiteral("doneButton"));
    // Not a default button: Enter presses Done only while Done has the focus
    // (see keyPressEvent), never from a check box.
    doneButton->setAutoDefault(false);
    doneButton->setDefault(false);
    connect(doneButton, &QPushButton::clicked, this, &QDialog::accept);

    // Birth 0..8, Survive 0..8, Done.
    QWidget *previous = nullptr;
    auto follow = [this, &previous](QWidget *next) {
        if (previous)
            setTabOrder(previous, next);
        previous = next;
    };
    for (QCheckBox *box : birthBoxes)
        follow(box);
    for (QCheckBox *box : surviveBoxes)
        follow(box);
    follow(doneButton);

    fitToText();
}

void CustomRuleDialog::fitToText()
{
    // The label keeps its place and width and grows downwards to hold its
    // whole text in the font in use; Done moves down only if the text would
    // come closer than 8 pixels to it. The dialog is 234 x 192 or larger:
    // wide enough for the label with the group boxes' margin of 8 pixels at
    // its right, tall enough for Done with its margin of 7 below.
    constexpr int LabelWidth = 121;
    explanation->setGeometry(120, 16, LabelWidth, std::max(73, explanation->heightForWidth(LabelWidth)));
    const QRect label = explanation->geometry();
    doneButton->setGeometry(120, std::max(164, label.y() + label.height() + 8), 105, 21);
    const QRect done = doneButton->geometry();
    setFixedSize(std::max(234, label.x() + label.width() + 8),
                 std::max(192, done.y() + done.height() + 7));
}

std::optional<Rule> CustomRuleDialog::chooseRule(const Rule &inForce)
{
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    Rule rule = inForce;
    for (int n = 0; n < 9; ++n) {
        rule.birth[n] = birthBoxes[n]->isChecked() ? 1 : 0;
        rule.survive[n] = surviveBoxes[n]->isChecked() ? 1 : 0;
    }
    return rule;
}

void CustomRuleDialog::showRule(const Rule &rule)
{
    for (int n = 0; n < 9; ++n) {
        birthBoxes[n]->setChecked(rule.birth[n] != 0);
        surviveBoxes[n]->setChecked(rule.survive[n] != 0);
    }
}

void CustomRuleDialog::showEvent(QShowEvent *event)
{
    // Every opening starts in the middle of the screen with the focus on
    // "Birth" 0; the boxes keep whatever they showed when last closed.
    if (!event->spontaneous()) {
        CentreOnScreen(this);
        KeepWithOwner(this);
        birthBoxes[0]->setFocus(Qt::OtherFocusReason);
    }
    // QDialog::showEvent would only place the window, which is done above.
    QWidget::showEvent(event);
}

void CustomRuleDialog::keyPressEvent(QKeyEvent *event)
{
    // There is no cancel: Esc leaves the dialog open.
    if (event->matches(QKeySequence::Cancel)) {
        event->ignore();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // A focused Done ignores Enter because it is not a default button,
        // so the key arrives here.
        if (focusWidget() == doneButton && doneButton->isEnabled())
            doneButton->click();
        return;
    }
    QDialog::keyPressEvent(event);
}
