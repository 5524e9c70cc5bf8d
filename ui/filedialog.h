// A file dialog that keeps the last chosen name and filter for its next use.
#pragma once

#include <QFileDialog>

#include <deque>
#include <optional>

class FileDialog : public QFileDialog {
    Q_OBJECT

public:
    // `filters` like "Game of Life files (*.life)"; the first one is chosen
    // at first. The dialog never asks before replacing a file and never adds
    // an extension.
    FileDialog(QWidget *parent, AcceptMode mode, const QStringList &filters, const QString &initialName);

    // Shows the dialog modally; true and `fileName` set when a name was chosen.
    bool Execute();

    QString fileName; // the last chosen name, as the dialog returned it
    // The last chosen filter, one of `filters`; the next showing starts with
    // it. Tests set it as the person would have chosen it.
    QString chosenFilter;

    // Tests queue answers here: a name, or nullopt for Cancel. While answers
    // are queued, Execute takes the next one instead of showing the dialog.
    static std::deque<std::optional<QString>> nextAnswers;
};
