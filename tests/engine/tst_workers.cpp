#include "engine/workers.h"

#include <QtTest>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

// What the pieces of a task saw: the pieces run, the threads they ran on
// and the thread numbers they were given with them.
struct Record {
    std::mutex mutex;
    std::vector<int> pieces;
    std::set<std::thread::id> threads;
    std::set<std::pair<int, std::thread::id>> numbers;
};

void Note(void *context, int piece, int thread)
{
    auto &record = *static_cast<Record *>(context);
    std::lock_guard lock(record.mutex);
    record.pieces.push_back(piece);
    record.threads.insert(std::this_thread::get_id());
    record.numbers.emplace(thread, std::this_thread::get_id());
}

void Count(void *context, int piece, int)
{
    static_cast<std::atomic<long> *>(context)->fetch_add(piece + 1);
}

// Threads and pieces of a task.
using Task = QPair<int, int>;

} // namespace

class TestWorkers : public QObject {
    Q_OBJECT

private slots:
    void piecesRunOnceEach_data();
    void piecesRunOnceEach();
    void tasksFromSeveralThreads();
};

void TestWorkers::piecesRunOnceEach_data()
{
    QTest::addColumn<QList<Task>>("tasks"); // one after another
    QTest::addColumn<int>("started");
    QTest::newRow("one thread: none started") << QList<Task>{{1, 1}, {1, 7}} << 0;
    QTest::newRow("one piece: none started") << QList<Task>{{2, 1}} << 0;
    QTest::newRow("two threads") << QList<Task>{{2, 16}} << 1;
    QTest::newRow("threads started as more are asked for")
        << QList<Task>{{1, 3}, {2, 5}, {4, 40}, {3, 2}, {2, 9}} << 3;
    QTest::newRow("more threads than cores") << QList<Task>{{9, 9}} << 8;
}

// Every piece runs once, on the calling thread or on no more threads than
// were asked for, each thread with a number of its own below that many (0
// for the calling thread); threads are started only when a task needs them
// and kept for the next tasks.
void TestWorkers::piecesRunOnceEach()
{
    QFETCH(QList<Task>, tasks);
    QFETCH(int, started);
    Workers workers;
    for (const auto &[threads, pieces] : tasks) {
        Record record;
        workers.Run(threads, pieces, Note, &record);
        std::sort(record.pieces.begin(), record.pieces.end());
        std::vector<int> expected(std::size_t(pieces), 0);
        for (int piece = 0; piece < pieces; ++piece)
            expected[std::size_t(piece)] = piece;
        QCOMPARE(record.pieces, expected);
        QVERIFY(int(record.threads.size()) <= threads);
        QCOMPARE(record.numbers.size(), record.threads.size());
        std::set<int> numbers;
        for (const auto &[number, id] : record.numbers) {
            QVERIFY(number >= 0 && number < std::max(threads, 1));
            QCOMPARE(number == 0, id == std::this_thread::get_id());
            numbers.insert(number);
        }
        QCOMPARE(numbers.size(), record.numbers.size());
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
                    workers.Run(3, 7, Count, &sum);
            });
    }
    QCOMPARE(sum.load(), 3L * 200 * (1 + 2 + 3 + 4 + 5 + 6 + 7));
}

QTEST_APPLESS_MAIN(TestWorkers)
#include "tst_workers.moc"
