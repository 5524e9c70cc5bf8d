#include "support/dialogs.h"

#include <QTimer>

int ExecWith(QDialog &dialog, const std::function<void()> &during)
{
    QTimer::singleShot(0, &dialog, [&] {
        during();
        if (dialog.isVisible())
            dialog.done(LeftOpen);
    });
    return dialog.exec();
}
