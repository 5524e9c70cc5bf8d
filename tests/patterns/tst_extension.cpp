/*
 * Checks WithExtension, which appends an extension to a name unless the name already ends with it,
 * letter case included. The rows of appends_data hold a name, an extension and the expected
 * result, and Qt Test runs appends once for each row.
 */
#include "patterns/extension.h"

#include <QtTest>

class TestExtension : public QObject {
    Q_OBJECT

private slots:
    void appends_data();
    void appends();
};

void TestExtension::appends_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("expected");

    QTest::newRow("no extension") << "glider" << ".life" << "glider.life";
    QTest::newRow("other extension") << "glider.txt" << ".life" << "glider.txt.life";
    // Letter case counts: ".LIFE" is not taken for ".life", so the extension is added after it.
    QTest::newRow("upper case") << "glider.LIFE" << ".life" << "glider.LIFE.life";
    QTest::newRow("mixed case") << "a.Life" << ".life" << "a.Life.life";
    // The dot at the end is kept and the extension brings its own, hence two dots.
    QTest::newRow("lone dot") << "a." << ".life" << "a..life";
    QTest::newRow("already there") << "a.life" << ".life" << "a.life";
    QTest::newRow("only the last dot counts") << "a.life.txt" << ".life" << "a.life.txt.life";
    QTest::newRow("dot in a folder") << "some.dir/glider" << ".life" << "some.dir/glider.life";
    // The folder's ".life" must not count, since the name itself ends in "glider".
    QTest::newRow("folder named like the extension") << "dir.life/glider" << ".life" << "dir.life/glider.life";
    QTest::newRow("full path already there") << "/home/u.v/gun.life" << ".life" << "/home/u.v/gun.life";
    QTest::newRow("bitmap upper case") << "board.BMP" << ".bmp" << "board.BMP.bmp";
    QTest::newRow("bitmap already there") << "board.bmp" << ".bmp" << "board.bmp";
    QTest::newRow("bitmap of a pattern name") << "board.life" << ".bmp" << "board.life.bmp";
}

void TestExtension::appends()
{
    QFETCH(QString, name);
    QFETCH(QString, extension);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(WithExtension(name.toStdString(), extension.toStdString())), expected);
}

QTEST_APPLESS_MAIN(TestExtension)
#include "tst_extension.moc"
