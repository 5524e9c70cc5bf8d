#include "ui/about.h"
#include "ui/artwork.h"
#include "ui/customselect.h"
#include "ui/infoform.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // The name only: a display name would be appended to every window caption.
    QApplication::setApplicationName(QStringLiteral("Tessaly"));
    QApplication::setWindowIcon(ApplicationIcon());

    new TForm1;
    new TInfo_Form;
    new TCustom_Select;
    new TAbout;
    Form1->ShareShortcutsWith(Info_Form);

    // Centred on the screen.
    Form1->adjustSize();
    const QRect screen = Form1->screen()->availableGeometry();
    Form1->move(screen.center() - Form1->rect().center());
    Form1->show();
    const int result = QApplication::exec();

    delete About;
    delete Custom_Select;
    delete Info_Form;
    delete Form1;
    return result;
}
