// Game → "Set rule...": the rule typed as text, in any notation Tessaly
// reads ("B3/S23", "23/3", "B2-a/S12", "B3/S23V"). OK stays greyed while
// the text is no rule, and the reason shows under the field.
#pragma once

#include "patterns/rule.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>

#include <optional>

class SetRuleDialog : public QDialog {
    Q_OBJECT

public:
    explicit SetRuleDialog(QWidget *parent = nullptr);

    // Shows the dialog modally with `current` written out and selected, so
    // that typing replaces it: the rule read with OK, nothing after Cancel.
    std::optional<Rule> chooseRule(const Rule &current);

    QLineEdit *ruleEdit;
    QLabel *messageLabel; // why the text is no rule; empty while it is one
    QDialogButtonBox *buttons;

private:
    // Reads the text as it is now; OK follows.
    void check();

    std::optional<Rule> read_;
};
