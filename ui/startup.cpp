#include "ui/startup.h"

#include "ui/about.h"
#include "ui/customselect.h"
#include "ui/infoform.h"
#include "ui/mainwindow.h"
#include "ui/population.h"

void CreateWindows(const QStringList &arguments)
{
    // Before the main window, so that a rule loaded from the command line
    // reaches its boxes.
    new TCustom_Select(boardState);
    new TForm1(arguments);
    new TInfo_Form;
    // The statistics window shows the board from the start, also one loaded
    // from the command line.
    Form1->RefreshStatistics();
    new TAbout;
    Form1->ShareShortcutsWith(Info_Form);
}

void DestroyWindows()
{
    delete About;
    delete Custom_Select;
    delete Info_Form;
    delete Population_Form;
    delete Form1;
    About = nullptr;
    Custom_Select = nullptr;
    Info_Form = nullptr;
    Population_Form = nullptr;
    Form1 = nullptr;
}
