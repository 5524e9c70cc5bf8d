#include "patterns/rule.h"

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

} // namespace

class TestRule : public QObject {
    Q_OBJECT

private slots:
    void reads_data();
    void reads();
    void refuses_data();
    void refuses();
    void writes_data();
    void writes();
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
    QTest::newRow("shifted bounded grid") << QByteArray("b3/s23:p30+2,20-1") << three << twoThree << false;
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
    QTest::newRow("non-totalistic") << QByteArray("B2a/S12") << foreign("B2a/S12");
    QTest::newRow("non-totalistic with minus") << QByteArray("B2-a/S12") << foreign("B2-a/S12");
    QTest::newRow("torus") << QByteArray("B3/S23:T72,48") << foreign("B3/S23:T72,48");
    QTest::newRow("Klein bottle") << QByteArray("B3/S23:K40*,20") << foreign("B3/S23:K40*,20");
    QTest::newRow("bounded grid of letters") << QByteArray("B3/S23:Pab") << foreign("B3/S23:Pab");
    QTest::newRow("empty suffix") << QByteArray("B3/S23:") << foreign("B3/S23:");
    QTest::newRow("count 9") << QByteArray("B9/S23") << foreign("B9/S23");
    QTest::newRow("named rule") << QByteArray("Codd") << foreign("Codd");
    QTest::newRow("empty") << QByteArray("") << foreign("");
    QTest::newRow("only V") << QByteArray("V") << foreign("V");
    QTest::newRow("bare digits without a slash") << QByteArray("23") << foreign("23");
    QTest::newRow("two birth parts") << QByteArray("B3/B4") << foreign("B3/B4");
    QTest::newRow("lettered and bare part") << QByteArray("B3/23") << foreign("B3/23");
    QTest::newRow("underscore") << QByteArray("B3_S23") << foreign("B3_S23");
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

QTEST_APPLESS_MAIN(TestRule)
#include "tst_rule.moc"
