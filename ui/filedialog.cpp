#include "ui/filedialog.h"

std::deque<std::optional<QString>> FileDialog::nextAnswers;

FileDialog::FileDialog(QWidget *parent, AcceptMode mode, const QStringList &filters,
                       const QString &initialName)
    : QFileDialog(parent), fileName(initialName), filter_(filters.value(0))
{
    setAcceptMode(mode);
    setFileMode(AnyFile);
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
    selectNameFilter(filter_);
    selectFile(fileName);
    if (exec() != Accepted)
        return false;
    fileName = selectedFiles().value(0);
    filter_ = selectedNameFilter();
    return true;
}
