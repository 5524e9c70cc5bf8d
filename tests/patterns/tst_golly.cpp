// Opens every pattern of golly's collection (the Debian package "golly",
// /usr/share/golly/Patterns) that is in one of the formats read here. What
// each file must give comes from the file itself and from golly's own
// command-line program: for RLE the header's box and rule; for the others
// bgolly's rewrite of the pattern as RLE, whose header holds the box of the
// live cells and the rule. A file whose rule is two-state life-like and
// whose box fits on the board must open, with the same live cells as
// bgolly's rewrite; the others must be refused for the right reason.
#include "patterns/formats.h"

#include <QtTest>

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
// an optional bounded grid.
bool IsLifeLike(const QString &rule)
{
    if (rule.isEmpty())
        return true;
    static const QRegularExpression eight(
        R"(^(?:B[0-8]*/S[0-8]*|S[0-8]*/B[0-8]*|B[0-8]*|S[0-8]*|[0-8]*/[0-8]*)(?::P[0-9,+*-]+)?$)",
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression four(
        R"(^(?:B[0-4]*/S[0-4]*|S[0-4]*/B[0-4]*|B[0-4]*|S[0-4]*|[0-4]*/[0-4]*)V(?::P[0-9,+*-]+)?$)",
        QRegularExpression::CaseInsensitiveOption);
    return eight.match(rule).hasMatch() || four.match(rule).hasMatch();
}

// bgolly's rewrite of the pattern as RLE; empty when it fails.
QByteArray Rewritten(const QString &path, const QString &output)
{
    QFile::remove(output);
    QProcess bgolly;
    bgolly.start(Bgolly, {"-q", "-q", "-m", "0", "-o", output, path});
    if (!bgolly.waitForFinished(60000) || bgolly.exitCode() != 0)
        return {};
    QFile file(output);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The live cells relative to the corner of their box.
std::set<std::pair<int, int>> CellsOf(const Grid &grid)
{
    int left = BoardSize, top = BoardSize;
    for (int x = 0; x < BoardSize; ++x) {
        for (int y = 0; y < BoardSize; ++y) {
            if (grid[CellIndex(x, y)]) {
                left = std::min(left, x);
                top = std::min(top, y);
            }
        }
    }
    std::set<std::pair<int, int>> cells;
    for (int x = 0; x < BoardSize; ++x) {
        for (int y = 0; y < BoardSize; ++y) {
            if (grid[CellIndex(x, y)])
                cells.insert({x - left, y - top});
        }
    }
    return cells;
}

} // namespace

class TestGolly : public QObject {
    Q_OBJECT

private slots:
    void opensCollection();

private:
    QTemporaryDir dir_;
};

void TestGolly::opensCollection()
{
    if (!QFileInfo(Collection).isDir())
        QSKIP("golly's pattern collection is not installed (/usr/share/golly/Patterns)");
    QVERIFY(QFileInfo(Bgolly).isExecutable());
    const QString rewrite = dir_.filePath("rewrite.rle");

    QStringList paths;
    QDirIterator walk(Collection, QDir::Files, QDirIterator::Subdirectories);
    while (walk.hasNext())
        paths << walk.next();
    paths.sort();

    int opened = 0, tooLarge = 0, foreignRule = 0, skipped = 0;
    QStringList faults;
    for (const QString &path : paths) {
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (suffix != "rle" && suffix != "cells" && suffix != "lif" && suffix != "life") {
            ++skipped; // macrocell, zip, scripts, rule tables...
            continue;
        }
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        const QByteArray bytes = file.readAll();

        Header expected;
        QByteArray rewritten;
        if (suffix == "rle") {
            expected = HeaderOf(QString::fromLatin1(bytes));
        } else {
            rewritten = Rewritten(path, rewrite);
            expected = HeaderOf(QString::fromLatin1(rewritten));
        }
        if (!expected.found) {
            faults << path + ": no header to compare with";
            continue;
        }
        QString should = "opens";
        if (!IsLifeLike(expected.rule)) {
            // Messages cut a long rule after 40 characters.
            const QString shown = expected.rule.size() > 40 ? expected.rule.left(40) + "..." : expected.rule;
            should = QString("The rule \"%1\" is not a two-state life-like rule.").arg(shown);
        }
        else if (expected.width > 60 || expected.height > 60)
            should = QString::fromUtf8("The pattern is %1 \xC3\x97 %2 cells; the board holds 60 \xC3\x97 60.")
                         .arg(expected.width)
                         .arg(expected.height);

        QString outcome = "opens";
        Pattern pattern;
        try {
            pattern = ReadPatternAny(path.toStdString());
        } catch (const FileError &error) {
            outcome = QString::fromUtf8(error.what());
        }
        if (outcome != should) {
            faults << path + ": " + outcome + " (expected: " + should + ")";
            continue;
        }
        if (outcome.startsWith("The rule"))
            ++foreignRule;
        else if (outcome.startsWith("The pattern"))
            ++tooLarge;
        else
            ++opened;
        if (outcome != "opens")
            continue;

        if (rewritten.isEmpty())
            rewritten = Rewritten(path, rewrite);
        const Pattern reference = DecodePattern(std::string_view(rewritten.constData(), std::size_t(rewritten.size())),
                                                "rewrite.rle");
        if (CellsOf(pattern.grid) != CellsOf(reference.grid))
            faults << path + ": other live cells than bgolly's rewrite";
        const QString rule = pattern.rule ? QString::fromStdString(RuleText(*pattern.rule)) : "B3/S23";
        const QString referenceRule = reference.rule ? QString::fromStdString(RuleText(*reference.rule)) : "B3/S23";
        if (rule != referenceRule)
            faults << path + ": rule " + rule + ", bgolly: " + referenceRule;
    }
    qInfo("golly's collection: %d opened, %d refused as too large, %d refused for their rule, %d other files skipped",
          opened, tooLarge, foreignRule, skipped);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    QVERIFY(opened > 0);
}

QTEST_APPLESS_MAIN(TestGolly)
#include "tst_golly.moc"
