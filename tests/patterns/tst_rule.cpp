#include "engine/presets.h"
#include "patterns/rule.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

// "000100000": entry n is character n.
QString TableText(const RuleTable &table)
{
    QString text;
    for (auto entry : table)
        text += QChar('0' + entry);
    return text;
}

RuleTable TableFrom(const char *digits)
{
    RuleTable table{};
    for (int n = 0; n < 9; ++n)
        table[std::size_t(n)] = digits[n] == '1' ? 1 : 0;
    return table;
}

QString ErrorOf(const QByteArray &text)
{
    try {
        ParseRule(std::string_view(text.constData(), std::size_t(text.size())));
    } catch (const FileError &error) {
        return QString::fromUtf8(error.what());
    }
    return "no error";
}

// "bounded 100 x 80", "torus 72 x 48", "none", or the message of the refusal.
QString BoardOf(const QByteArray &text)
{
    try {
        const BoardRule rule = ParseBoardRule(std::string_view(text.constData(), std::size_t(text.size())));
        if (!rule.topology)
            return "none";
        return QString("%1 %2 x %3")
            .arg(rule.topology->wrap ? "torus" : "bounded")
            .arg(rule.topology->width)
            .arg(rule.topology->height);
    } catch (const FileError &error) {
        return QString::fromUtf8(error.what());
    }
}

} // namespace

class TestRule : public QObject {
    Q_OBJECT

private slots:
    void reads_data();
    void reads();
    void refuses_data();
    void refuses();
    void readsArrangements_data();
    void readsArrangements();
    void presetsStayCounts();
    void refusesArrangements_data();
    void refusesArrangements();
    void writes_data();
    void writes();
    void boards_data();
    void boards();
    void writesBoards_data();
    void writesBoards();
};

void TestRule::reads_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QString>("survive");
    QTest::addColumn<bool>("fourCell");

    const QString three = "000100000";
    const QString twoThree = "001100000";
    QTest::newRow("B/S") << QByteArray("B3/S23") << three << twoThree << false;
    QTest::newRow("lower case") << QByteArray("b3/s23") << three << twoThree << false;
    QTest::newRow("survival part first") << QByteArray("S23/B3") << three << twoThree << false;
    QTest::newRow("bare digits, survival first") << QByteArray("23/3") << three << twoThree << false;
    QTest::newRow("blanks around") << QByteArray(" \tB3/S23  ") << three << twoThree << false;
    QTest::newRow("bounded grid ignored") << QByteArray("B3/S23:P60,60") << three << twoThree << false;
    QTest::newRow("four cells") << QByteArray("B3/S23V") << three << twoThree << true;
    QTest::newRow("four cells, bare, lower v") << QByteArray("23/3v") << three << twoThree << true;
    QTest::newRow("four cells and bounded grid") << QByteArray("B1/S01V:P10,10") << "010000000" << "110000000" << true;
    QTest::newRow("every count up to 4 with V") << QByteArray("B01234/S01234V") << "111110000" << "111110000" << true;
    QTest::newRow("birth only (Persian rugs)") << QByteArray("B234") << "001110000" << "000000000" << false;
    QTest::newRow("survival only") << QByteArray("S1") << "000000000" << "010000000" << false;
    QTest::newRow("no survival, bare (Seeds)") << QByteArray("/2") << "001000000" << "000000000" << false;
    QTest::newRow("nothing at all") << QByteArray("B/S") << "000000000" << "000000000" << false;
    QTest::newRow("every count") << QByteArray("B012345678/S012345678") << "111111111" << "111111111" << false;
    QTest::newRow("birth on 0") << QByteArray("B013568/S01") << "110101101" << "110000000" << false;
    QTest::newRow("repeated digit") << QByteArray("B33/S2") << three << "001000000" << false;
    QTest::newRow("underscore for the slash") << QByteArray("B3_S23") << three << twoThree << false;
    QTest::newRow("every arrangement of 2 named") << QByteArray("B2aceikn3/S") << "001100000" << "000000000"
                                                  << false;
}

void TestRule::reads()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, birth);
    QFETCH(QString, survive);
    QFETCH(bool, fourCell);
    const Rule rule = ParseRule(std::string_view(text.constData(), std::size_t(text.size())));
    QCOMPARE(TableText(rule.birth), birth);
    QCOMPARE(TableText(rule.survive), survive);
    QCOMPARE(rule.neighbourhood == FourCell, fourCell);
}

void TestRule::refuses_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");

    auto foreign = [](const char *shown) {
        return QString("The rule \"%1\" is not a two-state life-like rule.").arg(shown);
    };
    QTest::newRow("Generations, B/S/C") << QByteArray("B2/S/3") << foreign("B2/S/3");
    QTest::newRow("Generations, bare") << QByteArray("23/3/3") << foreign("23/3/3");
    QTest::newRow("hexagonal") << QByteArray("B2/S34H") << foreign("B2/S34H");
    QTest::newRow("bounded grid of letters") << QByteArray("B3/S23:Pab") << foreign("B3/S23:Pab");
    QTest::newRow("empty suffix") << QByteArray("B3/S23:") << foreign("B3/S23:");
    QTest::newRow("count 9") << QByteArray("B9/S23") << foreign("B9/S23");
    QTest::newRow("named rule") << QByteArray("Codd") << foreign("Codd");
    QTest::newRow("empty") << QByteArray("") << foreign("");
    QTest::newRow("only V") << QByteArray("V") << foreign("V");
    QTest::newRow("bare digits without a slash") << QByteArray("23") << foreign("23");
    QTest::newRow("two birth parts") << QByteArray("B3/B4") << foreign("B3/B4");
    QTest::newRow("lettered and bare part") << QByteArray("B3/23") << foreign("B3/23");
    QTest::newRow("long text is cut") << QByteArray("R500,C0,M1,S256694..390374,B231893..306545,NM")
                                      << foreign("R500,C0,M1,S256694..390374,B231893..3065...");
    QTest::newRow("control bytes shown as ?") << QByteArray("B3\x01/S\xc3\xa9" "23", 9) << foreign("B3?/S??23");
    QTest::newRow("5 with four cells")
        << QByteArray("B35/S23V")
        << "The rule \"B35/S23V\" counts 5 live neighbours, but the four-cell neighbourhood has only 4.";
    QTest::newRow("8 with four cells, survival")
        << QByteArray("1238/3v")
        << "The rule \"1238/3v\" counts 8 live neighbours, but the four-cell neighbourhood has only 4.";
}

void TestRule::readsArrangements_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("canonical"); // as RuleText writes it back

    QTest::newRow("all but one") << QByteArray("B2-a/S12") << "B2-a/S12";
    QTest::newRow("minus among counts") << QByteArray("B3/S2-i34q") << "B3/S2-i34q";
    QTest::newRow("letters and minus") << QByteArray("B2in3/S23-a") << "B2in3/S23-a";
    QTest::newRow("lower case, letters in any order") << QByteArray("b2ni3/s23-a") << "B2in3/S23-a";
    QTest::newRow("survival first, underscore") << QByteArray("S23-a_B3n2i") << "B2i3n/S23-a";
    QTest::newRow("repeated letter") << QByteArray("B2aa/S") << "B2a/S";
    QTest::newRow("count repeated, letters joined") << QByteArray("B2a2c/S") << "B2ac/S";
    QTest::newRow("a bare count takes every letter") << QByteArray("B2a2/S") << "B2/S";
    QTest::newRow("minus form when shorter") << QByteArray("B2cekai/S") << "B2-n/S";
    QTest::newRow("plain form when shorter") << QByteArray("B3-ceikn/S") << "B3ajqry/S";
    QTest::newRow("plain form on a tie") << QByteArray("B4-jrtwyz/S") << "B4aceiknq/S";
    QTest::newRow("all but none left") << QByteArray("B1-ce/S") << "B/S";
    QTest::newRow("high counts") << QByteArray("B5y5r/S6-c7e") << "B5ry/S6-c7e";
    QTest::newRow("totalistic stays as it was") << QByteArray("23/3") << "B3/S23";
    QTest::newRow("with a board") << QByteArray("B2-a/S12:T100,80") << "B2-a/S12:T100,80";
}

// Letters refine a count to some of its arrangements; the text written
// back is the canonical one.
void TestRule::readsArrangements()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, canonical);
    const BoardRule read = ParseBoardRule(std::string_view(text.constData(), std::size_t(text.size())));
    const std::string written = read.topology ? RuleText(read.rule, *read.topology) : RuleText(read.rule);
    QCOMPARE(QString::fromStdString(written), canonical);
    // What is written reads back as the same rule.
    QVERIFY(ParseBoardRule(written) == read);
    QCOMPARE(HasShapes(read.rule), canonical.contains(QRegularExpression("[a-z]")));
}

// Every built-in rule reads and writes as counts alone, as before letters
// were read.
void TestRule::presetsStayCounts()
{
    const QStringList written = {"B3/S23", "B36/S23", "B3678/S34678", "B35678/S5678", "B1357/S1357",
                                 "B2/S",   "B234/S", "B3/S12345", "B3/S1234", "B45678/S2345", "B368/S245"};
    for (const Preset &preset : PresetTable) {
        const Rule rule{preset.birth, preset.survive, EightCell};
        const std::string text = RuleText(rule);
        QVERIFY2(text.find_first_of("abcdefghijklmnopqrstuvwxyz-") == std::string::npos, text.c_str());
        QVERIFY(ParseRule(text) == rule);
    }
    for (const QString &text : written)
        QCOMPARE(QString::fromStdString(RuleText(ParseRule(text.toStdString()))), text);
}

void TestRule::refusesArrangements_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");

    QTest::newRow("a letter 1 does not have") << QByteArray("B1a/S")
                                              << "The rule \"B1a/S\" names the arrangement 'a' of 1 live neighbour, "
                                                 "which has only c, e.";
    QTest::newRow("a letter 5 does not have")
        << QByteArray("B3/S5z") << "The rule \"B3/S5z\" names the arrangement 'z' of 5 live neighbours, which have "
                                   "only c, e, k, a, i, n, y, q, j, r.";
    QTest::newRow("a letter after 0") << QByteArray("B0c/S")
                                      << "The rule \"B0c/S\" gives the letter 'c' to 0 live neighbours, which have "
                                         "one arrangement only.";
    QTest::newRow("a letter after 8") << QByteArray("B3/S8e")
                                      << "The rule \"B3/S8e\" gives the letter 'e' to 8 live neighbours, which have "
                                         "one arrangement only.";
    QTest::newRow("a minus with nothing after it")
        << QByteArray("B2-/S") << "The rule \"B2-/S\" has a \"-\" after 2 with no letters after it.";
    QTest::newRow("a minus before the next count")
        << QByteArray("B2-3/S") << "The rule \"B2-3/S\" has a \"-\" after 2 with no letters after it.";
    QTest::newRow("letters with four neighbours")
        << QByteArray("B2a/S1V") << "The rule \"B2a/S1V\" gives the arrangement 'a' to the four-cell "
                                    "neighbourhood, whose rules count neighbours only.";
}

void TestRule::refusesArrangements()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    QCOMPARE(ErrorOf(text), message);
}

void TestRule::refuses()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    QCOMPARE(ErrorOf(text), message);
}

void TestRule::writes_data()
{
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QString>("survive");
    QTest::addColumn<bool>("fourCell");
    QTest::addColumn<QString>("text");

    QTest::newRow("Conway") << "000100000" << "001100000" << false << "B3/S23";
    QTest::newRow("no survival") << "001000000" << "000000000" << false << "B2/S";
    QTest::newRow("nothing") << "000000000" << "000000000" << false << "B/S";
    QTest::newRow("every count") << "111111111" << "111111111" << false << "B012345678/S012345678";
    QTest::newRow("four cells") << "010000000" << "110000000" << true << "B1/S01V";
    // Counts above 4 never occur with four neighbours: they are left out.
    QTest::newRow("four cells, counts above 4") << "000111111" << "111111111" << true << "B34/S01234V";
}

void TestRule::writes()
{
    QFETCH(QString, birth);
    QFETCH(QString, survive);
    QFETCH(bool, fourCell);
    QFETCH(QString, text);
    Rule rule;
    rule.birth = TableFrom(birth.toLatin1().constData());
    rule.survive = TableFrom(survive.toLatin1().constData());
    rule.neighbourhood = fourCell ? FourCell : EightCell;
    QCOMPARE(QString::fromStdString(RuleText(rule)), text);
}

void TestRule::boards_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("board");

    const QString times = QString::fromUtf8(" \xC3\x97 ");
    auto other = [](const char *shown, const char *what) {
        return QString("The rule \"%1\" asks for %2; Tessaly's boards are bounded (:P) or a plain torus (:T).")
            .arg(shown, what);
    };
    auto unbounded = [](const char *shown) {
        return QString("The rule \"%1\" asks for an unbounded board; a board has 10 to 4096 cells a side.").arg(shown);
    };
    auto outside = [&](const char *shown, const char *width, const char *height) {
        return QString("The rule \"%1\" asks for a board of %2%3%4 cells; a board has 10 to 4096 cells a side.")
            .arg(shown, width, times, height);
    };
    auto foreign = [](const char *shown) {
        return QString("The rule \"%1\" is not a two-state life-like rule.").arg(shown);
    };

    QTest::newRow("no suffix") << QByteArray("B3/S23") << "none";
    QTest::newRow("bounded") << QByteArray("B3/S23:P100,80") << "bounded 100 x 80";
    QTest::newRow("torus") << QByteArray("B3/S23:T72,48") << "torus 72 x 48";
    QTest::newRow("lower case, bare digits, V") << QByteArray("23/3v:t30,20") << "torus 30 x 20";
    QTest::newRow("blanks around the colon") << QByteArray(" B36/S23 : P60,60 ") << "bounded 60 x 60";
    QTest::newRow("smallest and largest sides") << QByteArray("B3/S23:T10,4096") << "torus 10 x 4096";
    QTest::newRow("leading zeros") << QByteArray("B3/S23:P0010,020") << "bounded 10 x 20";

    QTest::newRow("unbounded plane") << QByteArray("B3/S23:P0,0") << unbounded("B3/S23:P0,0");
    QTest::newRow("tube") << QByteArray("B3/S23:T0,20") << unbounded("B3/S23:T0,20");
    QTest::newRow("side too long") << QByteArray("B3/S23:T4097,20") << outside("B3/S23:T4097,20", "4097", "20");
    QTest::newRow("side too short") << QByteArray("B3/S23:P30,9") << outside("B3/S23:P30,9", "30", "9");
    QTest::newRow("side beyond any number")
        << QByteArray("B3/S23:P99999999999999999,10")
        << outside("B3/S23:P99999999999999999,10", "999999999999...", "10");
    QTest::newRow("shifted torus") << QByteArray("B3/S23:T30+7,20") << other("B3/S23:T30+7,20", "a shifted or twisted torus");
    QTest::newRow("shift on the vertical edges") << QByteArray("B3/S23:T30,20-2")
                                                 << other("B3/S23:T30,20-2", "a shifted or twisted torus");
    QTest::newRow("twisted torus") << QByteArray("B3/S23:T30,20*") << other("B3/S23:T30,20*", "a shifted or twisted torus");
    QTest::newRow("shifted plane") << QByteArray("b3/s23:p30+2,20-1")
                                   << other("b3/s23:p30+2,20-1", "a shifted or twisted plane");
    QTest::newRow("Klein bottle") << QByteArray("B3/S23:K40*,20") << other("B3/S23:K40*,20", "a Klein bottle");
    QTest::newRow("cross-surface") << QByteArray("B3/S23:C30,20") << other("B3/S23:C30,20", "a cross-surface");
    QTest::newRow("sphere") << QByteArray("B3/S23:s30") << other("B3/S23:s30", "a sphere");
    QTest::newRow("one side only") << QByteArray("B3/S23:P30") << foreign("B3/S23:P30");
    QTest::newRow("three sides") << QByteArray("B3/S23:P30,20,10") << foreign("B3/S23:P30,20,10");
    QTest::newRow("letters for sides") << QByteArray("B3/S23:Pab") << foreign("B3/S23:Pab");
    QTest::newRow("blank inside the size") << QByteArray("B3/S23:T30, 20") << foreign("B3/S23:T30, 20");
    QTest::newRow("other letter") << QByteArray("B3/S23:X30,20") << foreign("B3/S23:X30,20");
    QTest::newRow("two suffixes") << QByteArray("B3/S23:P30,20:T30,20") << foreign("B3/S23:P30,20:T30,20");
    QTest::newRow("nothing after the colon") << QByteArray("B3/S23:") << foreign("B3/S23:");
    // The counts are judged first: a rule that is not life-like says so.
    QTest::newRow("Generations on a torus") << QByteArray("23/3/3:T30,20") << foreign("23/3/3:T30,20");
}

// The suffix after the rule names the board's size and edges, or is refused
// with what it asks for; the rule itself reads as without the suffix.
void TestRule::boards()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, board);
    QCOMPARE(BoardOf(text), board);
    if (!board.startsWith("The rule")) {
        const qsizetype colon = text.indexOf(':');
        QVERIFY(ParseBoardRule(text.toStdString()).rule == ParseRule(text.left(colon < 0 ? text.size() : colon).toStdString()));
    }
}

void TestRule::writesBoards_data()
{
    QTest::addColumn<QByteArray>("rule");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<QString>("text");

    QTest::newRow("bounded") << QByteArray("B3/S23") << 100 << 80 << false << "B3/S23:P100,80";
    QTest::newRow("torus, four cells") << QByteArray("B1/S01V") << 4096 << 10 << true << "B1/S01V:T4096,10";
    QTest::newRow("start-up size written too") << QByteArray("B/S") << 60 << 60 << false << "B/S:P60,60";
}

// The suffix written reads back as the same board.
void TestRule::writesBoards()
{
    QFETCH(QByteArray, rule);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, wrap);
    QFETCH(QString, text);
    const Topology topology{width, height, wrap};
    const std::string written = RuleText(ParseRule(rule.toStdString()), topology);
    QCOMPARE(QString::fromStdString(written), text);
    const BoardRule read = ParseBoardRule(written);
    QVERIFY(read.topology == topology);
    QCOMPARE(QString::fromStdString(RuleText(read.rule)), QString::fromLatin1(rule));
}

QTEST_APPLESS_MAIN(TestRule)
#include "tst_rule.moc"
