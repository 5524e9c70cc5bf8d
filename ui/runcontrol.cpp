#include "ui/runcontrol.h"

#include "engine/boardstate.h"
#include "ui/infoform.h"
#include "ui/mainwindow.h"
#include "view/boardpicture.h"

void StopRun()
{
    Form1->Timer->stop();
    // A single step must not wait past a stop that is not its own tick, or
    // the next Start would run one generation only.
    boardState.stepPending = 0;
    Form1->Start_Button->setText(QStringLiteral("Start"));
}

void StartRun()
{
    if (!Form1->Timer->isActive())
        Form1->Timer->start();
    Form1->Start_Button->setText(QStringLiteral("Pause"));
}

void ResetAll()
{
    StopRun();
    ClearGrid();
    PaintBackground();
    PaintCells();
    ResetStatistics();
    RefreshStatistics();
    boardState.started = 0;
}
