// A file dialog that keeps the last chosen name and filter for its next use.
//
// The QFileDialog itself is built the first time it is shown: building one
// reads the working folder, the MIME types of its files and the icon themes,
// which would otherwise slow the program's start for a dialog that may never
// be opened. The remembered name and filter live here, so they are the same
// whether the dialog was built yet or not.
#pragma once

#include <QFileDialog>
#include <QObject>
#include <QPointer>

#include <deque>
#include <optional>

class FileDialog : public QObject {
    Q_OBJECT

public:
    // `filters` like "Game of Life files (*.life)"; the first one is chosen
    // at first. The dialog never asks before replacing a file and never adds
    // an extension. `parent` owns this object and the dialog once built.
    FileDialog(QWidget *parent, QFileDialog::AcceptMode mode, const QStringList &filters,
               const QString &initialName);

    // Shows the dialog modally; true and `fileName` set when a name was chosen.
    bool execute();

    // The dialog, built now if it was not yet.
    QFileDialog *dialog();
    // The filters as given; the dialog offers them in this order.
    const QStringList &nameFilters() const { return filters_; }

    QString fileName; // the last chosen name, as the dialog returned it
    // The last chosen filter, one of `filters`; the next showing starts with
    // it. Tests set it as the person would have chosen it.
    QString chosenFilter;

    // Tests queue answers here: a name, or nullopt for Cancel. While answers
    // are queued, execute() takes the next one instead of showing the dialog.
    static std::deque<std::optional<QString>> nextAnswers;

private:
    QFileDialog::AcceptMode mode_;
    QStringList filters_;
    QPointer<QFileDialog> dialog_;
};
