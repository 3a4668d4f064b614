#include "pictures/DecodeBudget.h"
#include "pictures/DecodedPicture.h"

#include <QtTest>

#include <atomic>
#include <climits>
#include <future>
#include <thread>

class DecodeBudgetTest : public QObject {
    Q_OBJECT
private slots:
    // A header may claim any size up to 2^31 a side: its bytes must never wrap round into a
    // figure that passes the limit.
    void hugeClaimedSizesAreOverTheLimit_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("2^31 - 1 square") << QSize(INT_MAX, INT_MAX);
        QTest::newRow("2^31 - 1 by 2^30") << QSize(INT_MAX, 1 << 30);
        QTest::newRow("2^30 square") << QSize(1 << 30, 1 << 30);
        QTest::newRow("one pixel over the limit") << QSize(1 << 14, (1 << 14) + 1);
    }
    void hugeClaimedSizesAreOverTheLimit()
    {
        QFETCH(QSize, size);
        QVERIFY(decodedpicture::bytesOf(size) > decodedpicture::limitBytes());
        const Status fits = decodedpicture::checkSize(size, qint64(1) << 40);
        QVERIFY(!fits);
        QCOMPARE(fits.error().number, 7);
    }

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

    // Only one decode at a time holds its file without its picture: a second file waits even
    // though it would fit, so two decodes never each hold half of what they need.
    void oneFileAtATimeWaitsForItsPicture()
    {
        DecodeBudget budget(1000);
        std::atomic<bool> secondFile{false};
        std::thread first, second;
        std::promise<void> firstHasItsFile, pictureNow;
        first = std::thread([&] {
            auto file = budget.reserveFile(600);
            firstHasItsFile.set_value();
            pictureNow.get_future().wait();
            auto picture = budget.reserve(300);
            QCOMPARE(budget.inUse(), 900);
        });
        firstHasItsFile.get_future().wait();
        second = std::thread([&] {
            auto file = budget.reserveFile(300);
            secondFile = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        QVERIFY(!secondFile);
        QCOMPARE(budget.inUse(), 600);
        pictureNow.set_value();
        first.join();
        second.join();
        QVERIFY(secondFile);
        QCOMPARE(budget.peak(), 900);
        QCOMPARE(budget.inUse(), 0);
    }

    // The picture of the file waiting for it waits for the others only, never for its own file:
    // when nothing else is held it goes, even past the budget.
    void pictureWaitsOnlyForTheOthers()
    {
        DecodeBudget budget(1000);
        std::atomic<bool> pictured{false};
        std::thread decode;
        {
            auto other = budget.reserve(500);
            std::promise<void> hasFile;
            decode = std::thread([&] {
                auto file = budget.reserveFile(400);
                hasFile.set_value();
                auto picture = budget.reserve(700);
                pictured = true;
            });
            hasFile.get_future().wait();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            QVERIFY(!pictured);
            QCOMPARE(budget.inUse(), 900);
        }
        decode.join();
        QVERIFY(pictured);
        QCOMPARE(budget.peak(), 1100);
        QCOMPARE(budget.inUse(), 0);
        // A file that ended without its picture lets the next one in.
        {
            auto refused = budget.reserveFile(100);
        }
        auto next = budget.reserveFile(100);
        QCOMPARE(budget.inUse(), 100);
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
