#include "ui/customselect.h"

#include "ui/formfont.h"
#include "ui/ownerwindow.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

TCustom_Select *Custom_Select = nullptr;

TCustom_Select::TCustom_Select(BoardState &state, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      state_(state)
{
    Custom_Select = this;
    setWindowTitle(QStringLiteral("Select"));
    setFont(FormFont());

    auto group = [this](const char *name, const QString &title, int left) {
        auto *box = new QGroupBox(title, this);
        box->setObjectName(QLatin1String(name));
        box->setGeometry(left, 8, 49, 177);
        return box;
    };
    // Box `number` of the dialog shows count `count` in `parent`, one row per count.
    auto check = [](QGroupBox *parent, int number, int count) {
        auto *box = new QCheckBox(QString::number(count), parent);
        box->setObjectName(QStringLiteral("CheckBox%1").arg(number));
        box->setGeometry(8, 16 + 16 * count, 33, 17);
        return box;
    };

    GroupBox1 = group("GroupBox1", QStringLiteral("Birth"), 64);
    CheckBox1 = check(GroupBox1, 1, 0);
    CheckBox2 = check(GroupBox1, 2, 1);
    CheckBox3 = check(GroupBox1, 3, 2);
    CheckBox4 = check(GroupBox1, 4, 3);
    CheckBox5 = check(GroupBox1, 5, 4);
    CheckBox6 = check(GroupBox1, 6, 5);
    CheckBox7 = check(GroupBox1, 7, 6);
    CheckBox8 = check(GroupBox1, 8, 7);
    CheckBox9 = check(GroupBox1, 9, 8);

    GroupBox2 = group("GroupBox2", QStringLiteral("Survive"), 8);
    CheckBox10 = check(GroupBox2, 10, 0);
    CheckBox11 = check(GroupBox2, 11, 1);
    CheckBox12 = check(GroupBox2, 12, 2);
    CheckBox13 = check(GroupBox2, 13, 3);
    CheckBox14 = check(GroupBox2, 14, 4);
    CheckBox15 = check(GroupBox2, 15, 5);
    CheckBox16 = check(GroupBox2, 16, 6);
    CheckBox17 = check(GroupBox2, 17, 7);
    CheckBox18 = check(GroupBox2, 18, 8);

    Label1 = new QLabel(QStringLiteral("Select with how many neighbours a dead cell will be "
                                       "reborn and how many neighbours living cell need to "
                                       "survive..."),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Button1 = new QPushButton(QStringLiteral("Done"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Not a default button: Enter presses Done only while Done has the focus
    // (see keyPressEvent), never from a check box.
    Button1->setAutoDefault(false);
    Button1->setDefault(false);
    connect(Button1, &QPushButton::clicked, this, &TCustom_Select::Button1Click);

    // Birth 0..8, Survive 0..8, Done.
    QWidget *previous = nullptr;
    auto follow = [this, &previous](QWidget *next) {
        if (previous)
            setTabOrder(previous, next);
        previous = next;
    };
    for (QCheckBox *box : BirthBoxes())
        follow(box);
    for (QCheckBox *box : SurviveBoxes())
        follow(box);
    follow(Button1);

    FitToText();
}

void TCustom_Select::FitToText()
{
    // The label keeps its place and width and grows downwards to hold its
    // whole text in the font in use; Done moves down only if the text would
    // come closer than 8 pixels to it. The dialog is 234 x 192 or larger:
    // wide enough for the label with the group boxes' margin of 8 pixels at
    // its right, tall enough for Done with its margin of 7 below.
    constexpr int LabelWidth = 121;
    Label1->setGeometry(120, 16, LabelWidth, std::max(73, Label1->heightForWidth(LabelWidth)));
    const QRect label = Label1->geometry();
    Button1->setGeometry(120, std::max(164, label.y() + label.height() + 8), 105, 21);
    const QRect done = Button1->geometry();
    setFixedSize(std::max(234, label.x() + label.width() + 8),
                 std::max(192, done.y() + done.height() + 7));
}

TCustom_Select::~TCustom_Select()
{
    if (Custom_Select == this)
        Custom_Select = nullptr;
}

std::array<QCheckBox *, 9> TCustom_Select::BirthBoxes() const
{
    return {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5,
            CheckBox6, CheckBox7, CheckBox8, CheckBox9};
}

std::array<QCheckBox *, 9> TCustom_Select::SurviveBoxes() const
{
    return {CheckBox10, CheckBox11, CheckBox12, CheckBox13, CheckBox14,
            CheckBox15, CheckBox16, CheckBox17, CheckBox18};
}

void TCustom_Select::Button1Click()
{
    const auto birth = BirthBoxes();
    for (int n = 0; n < 9; ++n)
        state_.birth[n] = birth[n]->isChecked() ? 1 : 0;
    const auto survive = SurviveBoxes();
    for (int n = 0; n < 9; ++n)
        state_.survive[n] = survive[n]->isChecked() ? 1 : 0;
    accept();
}

void TCustom_Select::ShowRule(const RuleTable &birth, const RuleTable &survive)
{
    const auto birthBoxes = BirthBoxes();
    const auto surviveBoxes = SurviveBoxes();
    for (int n = 0; n < 9; ++n) {
        birthBoxes[n]->setChecked(birth[n] != 0);
        surviveBoxes[n]->setChecked(survive[n] != 0);
    }
}

void TCustom_Select::showEvent(QShowEvent *event)
{
    // Every opening starts in the middle of the screen with the focus on
    // "Birth" 0; the boxes keep whatever they showed when last closed.
    if (!event->spontaneous()) {
        CentreOnScreen(this);
        KeepWithOwner(this);
        CheckBox1->setFocus(Qt::OtherFocusReason);
    }
    // QDialog::showEvent would only place the window, which is done above.
    QWidget::showEvent(event);
}

void TCustom_Select::keyPressEvent(QKeyEvent *event)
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
        if (focusWidget() == Button1 && Button1->isEnabled())
            Button1->click();
        return;
    }
    QDialog::keyPressEvent(event);
}
