// The "Select" dialog behind the rule list's "Custom..." entry: nine "Birth"
// and nine "Survive" check boxes and a Done button that writes both rule
// tables of the board state.
#pragma once

#include "engine/boardstate.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

class TCustom_Select : public QDialog {
    Q_OBJECT

public:
    // Sets the process-wide `Custom_Select` to this dialog; Done writes the
    // rule tables of `state`.
    explicit TCustom_Select(BoardState &state, QWidget *parent = nullptr);
    ~TCustom_Select() override;

    QGroupBox *GroupBox1;   // "Birth"
    QGroupBox *GroupBox2;   // "Survive"
    QCheckBox *CheckBox1;   // Birth 0
    QCheckBox *CheckBox2;
    QCheckBox *CheckBox3;
    QCheckBox *CheckBox4;
    QCheckBox *CheckBox5;
    QCheckBox *CheckBox6;
    QCheckBox *CheckBox7;
    QCheckBox *CheckBox8;
    QCheckBox *CheckBox9;   // Birth 8
    QCheckBox *CheckBox10;  // Survive 0
    QCheckBox *CheckBox11;
    QCheckBox *CheckBox12;
    QCheckBox *CheckBox13;
    QCheckBox *CheckBox14;
    QCheckBox *CheckBox15;
    QCheckBox *CheckBox16;
    QCheckBox *CheckBox17;
    QCheckBox *CheckBox18;  // Survive 8
    QLabel *Label1;         // at 120, 16, 121 wide, as tall as its text needs (73 at least)
    QPushButton *Button1;   // "Done"

    // Done: the state's birth[n] and survive[n] become 1 where the box captioned n is
    // checked and 0 elsewhere; then the dialog closes (accepted).
    void Button1Click();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Places the label, Done and the dialog's size for the font in use.
    void FitToText();
    // The boxes of one group in count order 0..8.
    std::array<QCheckBox *, 9> BirthBoxes() const;
    std::array<QCheckBox *, 9> SurviveBoxes() const;

    BoardState &state_;
};

// The one instance, created hidden at start-up; it lives until the program ends.
extern TCustom_Select *Custom_Select;
