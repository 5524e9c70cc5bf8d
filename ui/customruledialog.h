// The "Select" dialog behind the rule list's "Custom...": nine "Birth" and
// nine "Survive" check boxes and a Done button. It turns the rule in force
// into a new rule, or none when it is closed without Done; the boxes keep
// what they showed when it last closed.
#pragma once

#include "patterns/rule.h"

#include <QDialog>

#include <array>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

class CustomRuleDialog : public QDialog {
    Q_OBJECT

public:
    explicit CustomRuleDialog(QWidget *parent = nullptr);

    // Shows the dialog modally. Done gives the counts whose boxes are
    // checked, with the neighbourhood of `inForce`; closing it otherwise
    // gives nullopt.
    std::optional<Rule> chooseRule(const Rule &inForce);

    // Checks the boxes of the rule's counts and clears the others, so that
    // the next opening shows that rule (a pattern's rule applied on loading).
    void showRule(const Rule &rule);

    QGroupBox *birthGroup;
    QGroupBox *surviveGroup;
    std::array<QCheckBox *, 9> birthBoxes;   // counts 0..8
    std::array<QCheckBox *, 9> surviveBoxes; // counts 0..8
    QLabel *explanation; // at 120, 16, 121 wide, as tall as its text needs (73 at least)
    QPushButton *doneButton;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Places the explanation, Done and the dialog's size for the font in use.
    void fitToText();
};
