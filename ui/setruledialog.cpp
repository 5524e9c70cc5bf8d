#include "ui/setruledialog.h"

#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

SetRuleDialog::SetRuleDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("setRuleDialog"));
    setWindowTitle(QStringLiteral("Set rule"));
    ruleEdit = new QLineEdit(this);
    ruleEdit->setObjectName(QStringLiteral("ruleEdit"));
    // Room for a rule with letters for most counts.
    ruleEdit->setMinimumWidth(ruleEdit->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 36);
    messageLabel = new QLabel(this);
    messageLabel->setObjectName(QStringLiteral("messageLabel"));
    messageLabel->setWordWrap(true);
    messageLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ruleEdit, &QLineEdit::textChanged, this, &SetRuleDialog::check);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Rule:"), ruleEdit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(messageLabel);
    layout->addWidget(buttons);
    // The dialog grows with the message, so that it shows whole.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void SetRuleDialog::check()
{
    try {
        read_ = ParseRule(ruleEdit->text().toStdString());
        messageLabel->clear();
    } catch (const FileError &error) {
        read_.reset();
        messageLabel->setText(QString::fromUtf8(error.what()));
    }
    buttons->button(QDialogButtonBox::Ok)->setEnabled(read_.has_value());
}

std::optional<Rule> SetRuleDialog::chooseRule(const Rule &current)
{
    ruleEdit->setText(QString::fromStdString(RuleText(current)));
    check();
    ruleEdit->setFocus();
    ruleEdit->selectAll();
    if (exec() != QDialog::Accepted || !read_)
        return std::nullopt;
    return read_;
}
