// Opens every pattern of golly's collection (the Debian package "golly",
// /usr/share/golly/Patterns) that is in one of the formats read here, on the
// start-up board, and those of Life/ and Life-Like/ on a board that fits
// them. What each file must give comes from the file itself and from golly's
// own command-line program: for RLE the header's box and rule; for the
// others bgolly's rewrite of the pattern as RLE, whose header holds the box
// of the live cells and the rule (for Macrocell, whose trees bgolly reads
// with its HashLife algorithm, the rule of a file whose "#R" line names a
// rule of other kinds is the file's own, as bgolly would need another
// algorithm for each). A file whose rule is two-state life-like
// and whose box fits on the board (the one its rule names, if any) must
// open on that board, with the same live cells as bgolly's rewrite, where
// its box is centred, and with bgolly's rule; the others must be refused for
// the right reason.
#include "engine/bitboard.h"
#include "patterns/formats.h"
#include "patterns/rule.h"
#include "rlecells.h"

#include <QProcess>
#include <QtTest>

#include <optional>
#include <set>
#include <utility>

namespace {

const QString Collection = "/usr/share/golly/Patterns";
const QString Bgolly = "/usr/bin/bgolly";

struct Header {
    bool found = false;
    qint64 width = 0;
    qint64 height = 0;
    QString rule; // empty without one
};

// The first RLE header line of `text`.
Header HeaderOf(const QString &text)
{
    static const QRegularExpression header(
        R"(^\s*x\s*=\s*(\d+)\s*,\s*y\s*=\s*(\d+)\s*(?:,\s*rule\s*=\s*(.*?))?\s*$)",
        QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    Header result;
    const QRegularExpressionMatch match = header.match(text);
    if (match.hasMatch()) {
        result.found = true;
        result.width = match.captured(1).toLongLong();
        result.height = match.captured(2).toLongLong();
        result.rule = match.captured(3);
    }
    return result;
}

// Birth and survival counts in either notation, eight or four neighbours,
// and any suffix after a colon; with eight, a count may name some of its
// arrangements (Hensel's letters, or "-" and letters).
bool IsLifeLike(const QString &rule)
{
    if (rule.isEmpty())
        return true;
    static const QString counts = "(?:[0-8](?:-?[cekainyqjrtwz]+)?)*";
    static const QRegularExpression eight(
        QString(R"(^(?:[Bb]%1[/_][Ss]%1|[Ss]%1[/_][Bb]%1|[Bb]%1|[Ss]%1|%1[/_]%1)(?::.*)?$)").arg(counts));
    static const QRegularExpression four(
        R"(^(?:B[0-4]*/S[0-4]*|S[0-4]*/B[0-4]*|B[0-4]*|S[0-4]*|[0-4]*/[0-4]*)V(?::.*)?$)",
        QRegularExpression::CaseInsensitiveOption);
    return eight.match(rule).hasMatch() || four.match(rule).hasMatch();
}

// The board a rule's suffix names: ":P30,20" or ":T30,20", either case.
struct Suffix {
    bool present = false; // there is a colon
    bool plain = false;   // a bounded plane or torus with both sides given
    bool wrap = false;
    qint64 width = 0;
    qint64 height = 0;
};

Suffix SuffixOf(const QString &rule)
{
    Suffix suffix;
    const qsizetype colon = rule.indexOf(':');
    if (colon < 0)
        return suffix;
    suffix.present = true;
    static const QRegularExpression board(R"(^([PT])(\d+),(\d+)$)", QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = board.match(rule.mid(colon + 1).trimmed());
    if (match.hasMatch()) {
        suffix.plain = true;
        suffix.wrap = match.captured(1).toUpper() == "T";
        suffix.width = match.captured(2).toLongLong();
        suffix.height = match.captured(3).toLongLong();
    }
    return suffix;
}

Cells Moved(const Cells &cells, qint64 dx, qint64 dy)
{
    Cells moved;
    for (const auto &[x, y] : cells)
        moved.insert({x + dx, y + dy});
    return moved;
}

Cells LiveCells(const Grid &grid)
{
    Cells cells;
    for (int x = 0; x < grid.Width(); ++x) {
        for (int y = 0; y < grid.Height(); ++y) {
            if (grid[grid.Index(x, y)])
                cells.insert({x, y});
        }
    }
    return cells;
}

// The rule a Macrocell file's "#R" line names; empty without one.
QString MacrocellRule(const QByteArray &bytes)
{
    for (const QByteArray &line : bytes.split('\n')) {
        if (line.startsWith("#R"))
            return QString::fromLatin1(line.mid(2)).trimmed();
        if (!line.startsWith('#') && !line.startsWith("[M2]"))
            break;
    }
    return {};
}

// bgolly's rewrite of the pattern as RLE; empty when it fails or takes
// longer than `milliseconds`.
QByteArray Rewritten(const QString &path, const QString &output, const QStringList &options = {},
                     int milliseconds = 60000)
{
    QFile::remove(output);
    QProcess bgolly;
    bgolly.start(Bgolly, options + QStringList{"-q", "-q", "-m", "0", "-o", output, path});
    if (!bgolly.waitForFinished(milliseconds)) {
        bgolly.kill();
        bgolly.waitForFinished();
        return {};
    }
    if (bgolly.exitCode() != 0)
        return {};
    QFile file(output);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString TimesText(qint64 width, qint64 height)
{
    return QString::fromUtf8("%1 \xC3\x97 %2").arg(width).arg(height);
}

struct Expectation {
    QString outcome = "opens"; // or the message, or its start when `prefix`
    bool prefix = false;
    int width = 0; // the board it opens on
    int height = 0;
    std::optional<Topology> topology;
};

// What reading a pattern of `header`'s box and rule must give on the
// start-up board, or with `fit`: worked out from the box and rule alone.
Expectation Expected(const Header &header, bool fit)
{
    Expectation expected;
    if (!IsLifeLike(header.rule)) {
        // Messages cut a long rule after 40 characters.
        const QString shown = header.rule.size() > 40 ? header.rule.left(40) + "..." : header.rule;
        expected.outcome = QString("The rule \"%1\" is not a two-state life-like rule.").arg(shown);
        return expected;
    }
    auto tooLarge = [&](const QString &board) {
        expected.outcome = "The pattern is " + TimesText(header.width, header.height) + " cells; the board holds "
            + board + ".";
    };
    const Suffix suffix = SuffixOf(header.rule);
    if (suffix.present) {
        const QString start = QString("The rule \"%1\" asks for ").arg(header.rule);
        if (!suffix.plain) {
            expected.outcome = start;
            expected.prefix = true;
        } else if (suffix.width == 0 || suffix.height == 0) {
            expected.outcome = start + "an unbounded board; a board has 10 to 4096 cells a side.";
        } else if (std::min(suffix.width, suffix.height) < 10 || std::max(suffix.width, suffix.height) > 4096) {
            expected.outcome = start + "a board of " + TimesText(suffix.width, suffix.height)
                + " cells; a board has 10 to 4096 cells a side.";
        } else if (header.width > suffix.width || header.height > suffix.height) {
            tooLarge(TimesText(suffix.width, suffix.height));
        } else {
            expected.width = int(suffix.width);
            expected.height = int(suffix.height);
            expected.topology = Topology{expected.width, expected.height, suffix.wrap};
        }
        return expected;
    }
    if (header.width <= 60 && header.height <= 60) {
        expected.width = expected.height = 60;
    } else if (!fit) {
        tooLarge(TimesText(60, 60));
    } else if (header.width > 4096 || header.height > 4096) {
        tooLarge("at most " + TimesText(4096, 4096));
    } else {
        expected.width = int(std::max<qint64>(60, header.width));
        expected.height = int(std::max<qint64>(60, header.height));
    }
    return expected;
}

} // namespace

class TestGolly : public QObject {
    Q_OBJECT

private slots:
    void opensCollection_data();
    void opensCollection();
    void runsArrangementRules();

private:
    QTemporaryDir dir_;
};

void TestGolly::opensCollection_data()
{
    QTest::addColumn<QStringList>("folders"); // under the collection
    QTest::addColumn<bool>("fit");

    QTest::newRow("the start-up board") << QStringList{""} << false;
    // Every two-state pattern up to 4096 a side, on a board that holds it;
    // HashLife/ for its Macrocell files.
    QTest::newRow("boards that fit") << QStringList{"Life", "Life-Like", "HashLife"} << true;
}

// Every pattern of golly's Non-Totalistic folder that fits the largest
// board, with room around it for what it sends out, runs as bgolly runs it:
// the same live cells after a few dozen generations of its rule.
void TestGolly::runsArrangementRules()
{
    const QString folder = Collection + "/Non-Totalistic";
    if (!QFileInfo(folder).isDir())
        QSKIP("golly's pattern collection is not installed (/usr/share/golly/Patterns)");
    QVERIFY(QFileInfo(Bgolly).isExecutable());
    constexpr int Generations = 40;
    const QString output = dir_.filePath("run.rle");
    QDirIterator walk(folder, {"*.rle"}, QDir::Files, QDirIterator::Subdirectories);
    int ran = 0;
    QStringList faults;
    while (walk.hasNext()) {
        const QString path = walk.next();
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        const QByteArray bytes = file.readAll();
        const Header header = HeaderOf(QString::fromLatin1(bytes));
        // Light travels a cell a generation: a margin of that much each way
        // keeps the bounded board's edges out of the run.
        const qint64 width = header.width + 2 * (Generations + 2);
        const qint64 height = header.height + 2 * (Generations + 2);
        if (width > MaxBoardSide || height > MaxBoardSide)
            continue;
        Pattern pattern;
        try {
            pattern = DecodePattern(std::string_view(bytes.constData(), std::size_t(bytes.size())), "p.rle",
                                    Placement{int(width), int(height), false});
        } catch (const FileError &error) {
            faults << path + ": " + QString::fromUtf8(error.what());
            continue;
        }
        QVERIFY2(pattern.rule && HasShapes(*pattern.rule), qPrintable(path));
        const BitStepper stepper(TableOfRule(*pattern.rule));
        BitBoard board = ToBits(pattern.grid);
        for (int i = 0; i < Generations; ++i)
            stepper.Step(board);

        QFile::remove(output);
        QProcess bgolly;
        bgolly.start(Bgolly, {"-q", "-q", "-a", "QuickLife", "-m", QString::number(Generations), "-o", output, path});
        QVERIFY2(bgolly.waitForFinished(120000) && bgolly.exitCode() == 0, qPrintable(path));
        QFile theirs(output);
        QVERIFY2(theirs.open(QIODevice::ReadOnly), qPrintable(path));
        if (Normalised(LiveCells(FromBits(board))) != Normalised(RleCells(theirs.readAll())))
            faults << path + ": other live cells than bgolly's after " + QString::number(Generations) + " generations";
        ++ran;
    }
    qInfo("%d patterns run", ran);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    QVERIFY(ran >= 10);
}

// Each file opens as its box and rule say, with bgolly's cells and rule at
// the place the box is centred on, or is refused for the reason they give.
void TestGolly::opensCollection()
{
    QFETCH(QStringList, folders);
    QFETCH(bool, fit);
    if (!QFileInfo(Collection).isDir())
        QSKIP("golly's pattern collection is not installed (/usr/share/golly/Patterns)");
    QVERIFY(QFileInfo(Bgolly).isExecutable());
    const QString rewrite = dir_.filePath("rewrite.rle");
    const Placement placement{BoardSize, BoardSize, fit};

    QStringList paths;
    for (const QString &folder : folders) {
        QDirIterator walk(Collection + "/" + folder, QDir::Files, QDirIterator::Subdirectories);
        while (walk.hasNext())
            paths << walk.next();
    }
    paths.sort();

    int opened = 0, openedLarger = 0, onSuffix = 0, tooLarge = 0, foreignRule = 0, foreignBoard = 0;
    int compressedFiles = 0, macrocellOpened = 0;
    QStringList skipped;
    QStringList faults;
    for (const QString &path : paths) {
        // A compressed file goes by its name without ".gz" (and one is
        // named so but holds plain text: read as it is).
        const bool gzName = path.endsWith(".gz", Qt::CaseInsensitive);
        const QString suffix = QFileInfo(gzName ? path.chopped(3) : path).suffix().toLower();
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        const bool compressed = file.peek(2) == "\x1f\x8b";
        const bool macrocell = suffix == "mc";
        if (suffix != "rle" && suffix != "cells" && suffix != "lif" && suffix != "life" && !macrocell) {
            // MCell files, zip archives, scripts, rule tables: not read by
            // design.
            skipped << QFileInfo(path).fileName();
            continue;
        }
        QByteArray bytes;
        if (compressed) {
            QProcess gunzip;
            gunzip.start("gzip", {"-dc", path});
            QVERIFY(gunzip.waitForFinished(60000) && gunzip.exitCode() == 0);
            bytes = gunzip.readAllStandardOutput();
            ++compressedFiles;
        } else {
            bytes = file.readAll();
        }

        Header header;
        QByteArray rewritten;
        const QStringList algorithm = macrocell ? QStringList{"-a", "HashLife"} : QStringList{};
        if (suffix == "rle") {
            header = HeaderOf(QString::fromLatin1(bytes));
        } else if (macrocell && !IsLifeLike(MacrocellRule(bytes))) {
            header.found = true;
            header.rule = MacrocellRule(bytes);
        } else {
            // Macrocell trees of millions of cells a side take bgolly
            // long to write as RLE: those are left out, far too large for
            // any board anyway.
            rewritten = Rewritten(path, rewrite, algorithm, macrocell ? 3000 : 60000);
            if (macrocell && rewritten.isEmpty()) {
                skipped << QFileInfo(path).fileName() + " (bgolly's rewrite too slow)";
                continue;
            }
            header = HeaderOf(QString::fromLatin1(rewritten));
        }
        if (!header.found) {
            faults << path + ": no header to compare with";
            continue;
        }
        const Expectation expected = Expected(header, fit);

        QString outcome = "opens";
        Pattern pattern;
        try {
            pattern = ReadPatternAny(path.toStdString(), placement);
        } catch (const FileError &error) {
            outcome = QString::fromUtf8(error.what());
        }
        if (expected.prefix ? !outcome.startsWith(expected.outcome) : outcome != expected.outcome) {
            faults << path + ": " + outcome + " (expected: " + expected.outcome + ")";
            continue;
        }
        if (outcome.contains("asks for"))
            ++foreignBoard;
        else if (outcome.startsWith("The rule"))
            ++foreignRule;
        else if (outcome.startsWith("The pattern"))
            ++tooLarge;
        if (outcome != "opens")
            continue;
        ++opened;
        macrocellOpened += macrocell;
        if (expected.topology)
            ++onSuffix;
        else if (expected.width > 60 || expected.height > 60)
            ++openedLarger;

        if (pattern.grid.Width() != expected.width || pattern.grid.Height() != expected.height
            || pattern.topology != expected.topology) {
            faults << path + QString(": opens on %1 x %2, expected %3 x %4")
                                 .arg(pattern.grid.Width())
                                 .arg(pattern.grid.Height())
                                 .arg(expected.width)
                                 .arg(expected.height);
            continue;
        }
        if (rewritten.isEmpty())
            rewritten = Rewritten(path, rewrite, algorithm);
        const Header written = HeaderOf(QString::fromLatin1(rewritten));
        const Cells theirs = RleCells(rewritten);
        const Cells ours = LiveCells(pattern.grid);
        if (Normalised(ours) != Normalised(theirs)) {
            faults << path + ": other live cells than bgolly's rewrite";
            continue;
        }
        // Where the cells lie: RLE centres its header's box, the others the
        // box of the live cells.
        const Cells placed = suffix == "rle"
            ? Moved(RleCells(bytes), (expected.width - header.width) / 2, (expected.height - header.height) / 2)
            : Moved(Normalised(theirs), (expected.width - written.width) / 2, (expected.height - written.height) / 2);
        if (ours != placed)
            faults << path + ": the cells lie elsewhere than the box centred";
        QString rule = "B3/S23";
        if (pattern.rule)
            rule = QString::fromStdString(pattern.topology ? RuleText(*pattern.rule, *pattern.topology)
                                                           : RuleText(*pattern.rule));
        if (rule != written.rule)
            faults << path + ": rule " + rule + ", bgolly: " + written.rule;
    }
    qInfo("%d opened (%d on a larger board, %d on the board their rule names, %d Macrocell), %d refused as too "
          "large, %d for their rule, %d for their board; %d of them compressed; %d other files skipped",
          opened, openedLarger, onSuffix, macrocellOpened, tooLarge, foreignRule, foreignBoard, compressedFiles,
          int(skipped.size()));
    if (fit)
        qInfo("skipped: %s", qPrintable(skipped.join(", ")));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    QVERIFY(opened > 0);
    if (fit)
        QVERIFY(openedLarger > 0 && onSuffix > 0 && compressedFiles > 0 && macrocellOpened > 0);
}

QTEST_APPLESS_MAIN(TestGolly)
#include "tst_golly.moc"
