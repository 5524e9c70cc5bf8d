#include "engine/workers.h"

#include <QtTest>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

// What the parts of a task saw: the parts run and the threads they ran on.
struct Record {
    std::mutex mutex;
    std::vector<int> parts;
    std::set<std::thread::id> threads;
};

void Note(void *context, int part)
{
    auto &record = *static_cast<Record *>(context);
    std::lock_guard lock(record.mutex);
    record.parts.push_back(part);
    record.threads.insert(std::this_thread::get_id());
}

void Count(void *context, int part)
{
    static_cast<std::atomic<long> *>(context)->fetch_add(part + 1);
}

} // namespace

class TestWorkers : public QObject {
    Q_OBJECT

private slots:
    void partsRunOnceEach_data();
    void partsRunOnceEach();
    void tasksFromSeveralThreads();
};

void TestWorkers::partsRunOnceEach_data()
{
    QTest::addColumn<QList<int>>("tasks"); // the parts of each task, one after another
    QTest::addColumn<int>("started");
    QTest::newRow("one part: no thread") << QList<int>{1, 1} << 0;
    QTest::newRow("two parts") << QList<int>{2} << 1;
    QTest::newRow("threads started as more parts are asked for") << QList<int>{1, 2, 4, 3, 2} << 3;
    QTest::newRow("more parts than cores") << QList<int>{9} << 8;
}

// Every part runs once, part 0 on the calling thread and each other part
// on a thread of its own; threads are started only when a task needs them
// and kept for the next tasks.
void TestWorkers::partsRunOnceEach()
{
    QFETCH(QList<int>, tasks);
    QFETCH(int, started);
    Workers workers;
    for (const int parts : tasks) {
        Record record;
        workers.Run(parts, Note, &record);
        std::sort(record.parts.begin(), record.parts.end());
        std::vector<int> expected(std::size_t(parts), 0);
        for (int part = 0; part < parts; ++part)
            expected[std::size_t(part)] = part;
        QCOMPARE(record.parts, expected);
        QCOMPARE(int(record.threads.size()), parts);
        QVERIFY(record.threads.count(std::this_thread::get_id()) == 1);
    }
    QCOMPARE(workers.Started(), started);
}

// Tasks handed to one pool from several threads at once all run whole.
void TestWorkers::tasksFromSeveralThreads()
{
    Workers workers;
    std::atomic<long> sum = 0;
    {
        std::vector<std::jthread> callers;
        for (int caller = 0; caller < 3; ++caller)
            callers.emplace_back([&] {
                for (int task = 0; task < 200; ++task)
                    workers.Run(3, Count, &sum);
            });
    }
    QCOMPARE(sum.load(), 3L * 200 * (1 + 2 + 3));
}

QTEST_APPLESS_MAIN(TestWorkers)
#include "tst_workers.moc"
