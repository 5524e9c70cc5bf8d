#include "ui/filedialog.h"

#include <QApplication>

std::deque<std::optional<QString>> FileDialog::nextAnswers;

FileDialog::FileDialog(QWidget *parent, AcceptMode mode, const QStringList &filters,
                       const QString &initialName)
    : QFileDialog(parent), fileName(initialName), chosenFilter(filters.value(0))
{
    setAcceptMode(mode);
    // Opening takes only a file that exists (the dialog itself says when a
    // typed name does not); saving takes any name.
    setFileMode(mode == AcceptOpen ? ExistingFile : AnyFile);
    setOption(DontConfirmOverwrite);
    setNameFilters(filters);
}

bool FileDialog::Execute()
{
    if (!nextAnswers.empty()) {
        const std::optional<QString> answer = nextAnswers.front();
        nextAnswers.pop_front();
        if (answer)
            fileName = *answer;
        return answer.has_value();
    }
    selectNameFilter(chosenFilter);
    selectFile(fileName);
    const int result = exec();
    // Return typed while the name completion's list is open accepts the
    // dialog but leaves the list on screen, where it would keep taking every
    // key from the main window. The dialog has gone, so it goes too.
    for (int i = 0; i < 8 && QApplication::activePopupWidget(); ++i)
        QApplication::activePopupWidget()->close();
    if (result != Accepted)
        return false;
    fileName = selectedFiles().value(0);
    chosenFilter = selectedNameFilter();
    return true;
}
