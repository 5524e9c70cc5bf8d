#include "ui/filedialog.h"

#include <QApplication>

std::deque<std::optional<QString>> FileDialog::nextAnswers;

FileDialog::FileDialog(QWidget *parent, QFileDialog::AcceptMode mode, const QStringList &filters,
                       const QString &initialName)
    : QObject(parent), fileName(initialName), chosenFilter(filters.value(0)), mode_(mode), filters_(filters)
{
}

QFileDialog *FileDialog::dialog()
{
    if (dialog_)
        return dialog_;
    dialog_ = new QFileDialog(static_cast<QWidget *>(parent()));
    dialog_->setAcceptMode(mode_);
    // Opening takes only a file that exists (the dialog itself says when a
    // typed name does not); saving takes any name.
    dialog_->setFileMode(mode_ == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog_->setOption(QFileDialog::DontConfirmOverwrite);
    dialog_->setNameFilters(filters_);
    return dialog_;
}

bool FileDialog::execute()
{
    if (!nextAnswers.empty()) {
        const std::optional<QString> answer = nextAnswers.front();
        nextAnswers.pop_front();
        if (answer)
            fileName = *answer;
        return answer.has_value();
    }
    QFileDialog *dialog = this->dialog();
    dialog->selectNameFilter(chosenFilter);
    dialog->selectFile(fileName);
    const int result = dialog->exec();
    // Return typed while the name completion's list is open accepts the
    // dialog but leaves the list on screen, where it would keep taking every
    // key from the main window. The dialog has gone, so it goes too.
    for (int i = 0; i < 8 && QApplication::activePopupWidget(); ++i)
        QApplication::activePopupWidget()->close();
    if (result != QDialog::Accepted)
        return false;
    fileName = dialog->selectedFiles().value(0);
    chosenFilter = dialog->selectedNameFilter();
    return true;
}
