// File → "Export animation...": the dialog, the frames written against the
// plain step, the run left as it was, Cancel and the files that cannot be
// written.
#include "support/boardtext.h"
#include "support/files.h"
#include "support/gifframes.h"
#include "support/program.h"
#include "ui/animationdialog.h"

#include <QProgressDialog>
#include <QtTest>

namespace {

// What the dialog showed when it opened.
struct Shown {
    int generations = 0;
    int every = 0;
    int delay = 0;
    int scale = 0;
    int mostScale = 0;
    bool loop = false;
};

// Chooses File → "Export animation...", notes what the dialog shows and
// answers it: the values of `choice` and OK, or Cancel without one; the
// file dialog then gets `name`.
Shown ExportAnimation(const std::optional<AnimationChoice> &choice, const QString &name)
{
    Shown shown;
    FileDialog::nextAnswers = {name};
    QTimer::singleShot(0, Window(), [&] {
        auto *dialog = Window()->findChild<AnimationDialog *>();
        if (!dialog || !dialog->isVisible())
            return;
        shown = Shown{dialog->generationsBox->value(), dialog->everyBox->value(), dialog->delayBox->value(),
                      dialog->scaleBox->value(), dialog->scaleBox->maximum(), dialog->loopBox->isChecked()};
        if (choice) {
            dialog->generationsBox->setValue(choice->generations);
            dialog->everyBox->setValue(choice->every);
            dialog->delayBox->setValue(choice->settings.delay);
            dialog->scaleBox->setValue(choice->settings.pixels);
            dialog->loopBox->setChecked(choice->settings.loop);
        }
        QTest::mouseClick(dialog->buttons->button(choice ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel),
                          Qt::LeftButton);
    });
    Trigger("exportAnimationAction");
    FileDialog::nextAnswers.clear();
    return shown;
}

// All a run keeps that the export must leave alone.
struct RunState {
    BoardState board = State();
    bool canUndo = Model().canUndo();
    int undoIndex = Model().undoStack()->index();
    bool canStepBack = Model().canStepBack();
    std::size_t seriesRows = Model().series().Size();
    QString caption = Window()->windowTitle();

    bool operator==(const RunState &other) const
    {
        return board.current == other.board.current && board.saved == other.board.saved
            && board.started == other.board.started && board.statistics.steps == other.board.statistics.steps
            && board.statistics.alive == other.board.statistics.alive && canUndo == other.canUndo
            && undoIndex == other.undoIndex && canStepBack == other.canStepBack && seriesRows == other.seriesRows
            && caption == other.caption;
    }
};

} // namespace

class TestAnimation : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void framesFollowThePlainStep_data();
    void framesFollowThePlainStep();
    void dialogStartsFromTheRunAndTheView();
    void cancelWritesNothing();
    void unwritableTargets_data();
    void unwritableTargets();
};

void TestAnimation::framesFollowThePlainStep_data()
{
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<int>("generations");
    QTest::addColumn<int>("every");
    QTest::addColumn<int>("scale");
    QTest::addColumn<bool>("loop");

    QTest::newRow("60 x 60 bounded, every generation, 1 pixel a cell") << false << 12 << 1 << 1 << true;
    QTest::newRow("60 x 60 bounded, every third, 10 pixels a cell") << false << 10 << 3 << 10 << true;
    QTest::newRow("torus, every generation, 10 pixels a cell, once") << true << 7 << 1 << 10 << false;
    QTest::newRow("torus, every third, 1 pixel a cell") << true << 9 << 3 << 1 << true;
}

// A soup that has been run and edited: the frames are its generations from
// the board shown, and the board, its run, its history and its steps to
// undo are as they were.
void TestAnimation::framesFollowThePlainStep()
{
    QFETCH(bool, wrap);
    QFETCH(int, generations);
    QFETCH(int, every);
    QFETCH(int, scale);
    QFETCH(bool, loop);

    Program program;
    Model().setTopology(Topology{BoardSize, BoardSize, wrap});
    Model().stateForTest().current = RandomGrid(5);
    Model().rememberStartPattern();
    Model().step();
    Model().step();
    Model().toggleCell(30, 30);
    const RunState before;

    AnimationChoice choice;
    choice.generations = generations;
    choice.every = every;
    choice.settings = AnimationSettings{scale, 7, loop};
    ExportAnimation(choice, dir_.filePath("run"));
    QVERIFY(program.messages.empty());
    QVERIFY(RunState() == before);

    const GifFrames read = ReadGifFrames(Contents(dir_.filePath("run.gif")));
    const QString difference = FramesDifferFromRun(read, before.board, generations, every, scale);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    QCOMPARE(read.delays, std::vector<int>(read.frames.size(), 70));
    QCOMPARE(read.loops, loop ? -1 : 0);
    QCOMPARE(Files().animationFileDialog->fileName, dir_.filePath("run"));
}

// The generations and frames as last chosen, the delay the run's interval,
// the scale the view's, at most what keeps 16384 pixels a side; Cancel
// asks for no file.
void TestAnimation::dialogStartsFromTheRunAndTheView()
{
    QTemporaryDir dir;
    Program program;
    QVERIFY(Program::ShowActive());
    Shown shown = ExportAnimation(std::nullopt, dir.filePath("none"));
    QCOMPARE(shown.generations, 100);
    QCOMPARE(shown.every, 1);
    QCOMPARE(shown.delay, 20);
    QCOMPARE(shown.scale, 10);
    QVERIFY(shown.loop);
    QCOMPARE(::Entries(dir.path()), QStringList{});

    AnimationChoice choice;
    choice.generations = 6;
    choice.every = 2;
    choice.settings = AnimationSettings{2, 20, false};
    ExportAnimation(choice, dir.filePath("small.gif"));
    QCOMPARE(::Entries(dir.path()), QStringList{"small.gif"});
    Trigger("slowerAction");
    Model().setTopology(Topology{4096, 100, false});
    shown = ExportAnimation(std::nullopt, QString());
    QCOMPARE(shown.generations, 6);
    QCOMPARE(shown.every, 2);
    QCOMPARE(shown.delay, 25);
    QVERIFY(!shown.loop);
    QCOMPARE(shown.scale, 1);
    QCOMPARE(shown.mostScale, 3);
    QVERIFY(program.messages.empty());
}

// A long export shows its progress; Cancel there writes nothing, and an old
// file of that name stays.
void TestAnimation::cancelWritesNothing()
{
    QTemporaryDir dir;
    Program program;
    QVERIFY(Program::ShowActive());
    Model().setTopology(Topology{400, 400, true});
    Model().stateForTest().current = Grid(400, 400);
    for (int i = 0; i < 400 * 400; i += 3)
        Model().stateForTest().current[std::size_t(i)] = 1;
    const RunState before;
    const QString path = dir.filePath("cancelled.gif");
    QVERIFY(PutFile(path, "old animation"));
    bool cancelled = false;
    QTimer canceller;
    connect(&canceller, &QTimer::timeout, this, [&] {
        auto *progress = Window()->findChild<QProgressDialog *>("animationProgress");
        if (progress && progress->isVisible() && !cancelled) {
            cancelled = true;
            QTest::mouseClick(progress->findChild<QPushButton *>(), Qt::LeftButton);
        }
    });
    canceller.start(20);
    AnimationChoice choice;
    choice.generations = AnimationDialog::MaxGenerations;
    ExportAnimation(choice, path);
    QVERIFY(cancelled);
    QCOMPARE(Contents(path), QByteArray("old animation"));
    QCOMPARE(::Entries(dir.path()), QStringList{"cancelled.gif"});
    QVERIFY(program.messages.empty());
    QVERIFY(RunState() == before);
    QVERIFY(!Window()->findChild<QProgressDialog *>("animationProgress"));
}

void TestAnimation::unwritableTargets_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message"); // %1: the folder
    QTest::newRow("missing folder") << "nowhere/run"
                                    << "Cannot create file \"%1/nowhere/run.gif\". No such file or directory.";
    QTest::newRow("a folder of that name") << "folder.gif" << "Cannot create file \"%1/folder.gif\". Is a directory.";
    QTest::newRow("disk full part-way") << "keep.gif" << "Stream write error.";
}

// The message the still export gives, and no half file: an old file stays.
void TestAnimation::unwritableTargets()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("folder.gif"));
    QVERIFY(PutFile(dir.filePath("keep.gif"), "old animation"));
    Program program;
    Model().stateForTest().current = RandomGrid(9);
    AnimationChoice choice;
    choice.settings.pixels = 10;
    {
        FileSizeLimit limit(2000);
        ExportAnimation(choice, dir.filePath(name));
    }
    QCOMPARE(program.messages.size(), 1u);
    QCOMPARE(program.messages[0].text, message.contains("%1") ? message.arg(dir.path()) : message);
    QCOMPARE(Contents(dir.filePath("keep.gif")), QByteArray("old animation"));
    QCOMPARE(::Entries(dir.path()), (QStringList{"folder.gif", "keep.gif"}));
}

QTEST_MAIN(TestAnimation)
#include "tst_animation.moc"
