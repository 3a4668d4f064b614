#include "pictures/DecodeBudget.h"

#include <QtTest>

#include <atomic>
#include <thread>

class DecodeBudgetTest : public QObject {
    Q_OBJECT
private slots:
    void waitsUntilTheBytesFit()
    {
        DecodeBudget budget(1000);
        std::atomic<bool> second{false};
        std::thread other;
        {
            auto first = budget.reserve(800);
            other = std::thread([&] {
                auto hold = budget.reserve(500);
                second = true;
            });
            // Give the other thread its chance to (wrongly) get in; a correct budget keeps it out
            // however long this takes.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            QVERIFY(!second);
            QCOMPARE(budget.inUse(), 800);
        }
        other.join();
        QVERIFY(second);
        QCOMPARE(budget.peak(), 800);
        QCOMPARE(budget.inUse(), 0);
    }

    void oversizedRunsAlone()
    {
        DecodeBudget budget(1000);
        {
            auto big = budget.reserve(5000);  // nothing else held: it goes, it is not refused
            QCOMPARE(budget.inUse(), 5000);
            DecodeBudget::Hold moved = std::move(big);
            QCOMPARE(budget.inUse(), 5000);
        }
        QCOMPARE(budget.inUse(), 0);
        auto a = budget.reserve(400);
        auto b = budget.reserve(600);  // exactly the budget: fits
        QCOMPARE(budget.inUse(), 1000);
    }
};

QTEST_GUILESS_MAIN(DecodeBudgetTest)
#include "tst_decode_budget.moc"
