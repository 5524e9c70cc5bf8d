#include "ui/messages.h"

#include <QtTest>

#include <vector>

class TestMessages : public QObject {
    Q_OBJECT

    std::vector<Message> shown_;

private slots:
    void init();
    void cleanup();
    void errorBox_data();
    void errorBox();
};

void TestMessages::init()
{
    shown_.clear();
    messageHook = [this](const Message &message) { shown_.push_back(message); };
}

void TestMessages::cleanup() { messageHook = nullptr; }

// A full stop is added when the text's last byte sorts after "." (as UTF-8,
// so every non-ASCII character does) and only then.
void TestMessages::errorBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "File not found" << "File not found.";
    QTest::newRow("digit") << "I/O error 6" << "I/O error 6.";
    QTest::newRow("slash, just after the full stop") << "/tmp/" << "/tmp/.";
    QTest::newRow("non-ASCII letter") << QString::fromUtf8("Caf\u00e9") << QString::fromUtf8("Caf\u00e9.");
    QTest::newRow("full stop") << "Stream write error." << "Stream write error.";
    QTest::newRow("exclamation mark") << "Stop!" << "Stop!";
    QTest::newRow("closing bracket") << "Cannot create file (none)" << "Cannot create file (none)";
    QTest::newRow("hyphen, just before the full stop") << "a-" << "a-";
    QTest::newRow("blank") << "Too many open files " << "Too many open files ";
    QTest::newRow("empty") << "" << "";
}

void TestMessages::errorBox()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    ShowError(text);
    QCOMPARE(shown_.size(), std::size_t(1));
    QCOMPARE(shown_[0].icon, QMessageBox::Critical);
    QCOMPARE(shown_[0].caption, QString("Tessaly"));
    QCOMPARE(shown_[0].text, shown);
}

QTEST_APPLESS_MAIN(TestMessages)
#include "tst_messages.moc"
