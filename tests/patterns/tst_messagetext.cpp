#include "patterns/messagetext.h"

#include <QtTest>

class TestMessageText : public QObject {
    Q_OBJECT

private slots:
    void fullStop_data();
    void fullStop();
};

void TestMessageText::fullStop_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("shown");

    QTest::newRow("letter") << QByteArray("File not found") << QByteArray("File not found.");
    QTest::newRow("digit") << QByteArray("I/O error 28") << QByteArray("I/O error 28.");
    QTest::newRow("full stop") << QByteArray("RLE line 3: bad.") << QByteArray("RLE line 3: bad.");
    QTest::newRow("empty") << QByteArray("") << QByteArray("");
    QTest::newRow("hyphen, just below the full stop") << QByteArray("a -") << QByteArray("a -");
    QTest::newRow("slash, just above it") << QByteArray("a/") << QByteArray("a/.");
    QTest::newRow("closing parenthesis") << QByteArray("(60 x 60)") << QByteArray("(60 x 60)");
    QTest::newRow("quotation mark") << QByteArray("rule \"B3\"") << QByteArray("rule \"B3\"");
    QTest::newRow("character beyond ASCII") << QByteArray("60 \xC3\x97") << QByteArray("60 \xC3\x97.");
}

// The error box's rule, on the bytes of the text.
void TestMessageText::fullStop()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, shown);

    QCOMPARE(QByteArray::fromStdString(messagetext::WithFullStop(text.toStdString())), shown);
}

QTEST_GUILESS_MAIN(TestMessageText)
#include "tst_messagetext.moc"
