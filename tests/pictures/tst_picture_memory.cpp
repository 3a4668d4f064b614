// The memory a decode holds: the bytes of the file it reads count in the decode budget, from
// before they are read until the decode is over, and beside its picture in the decoding limit.
// The big files are sparse: they take no disk, only the memory of the decodes reading them.
#include "pictures/DecodeBudget.h"
#include "pictures/DecodedPicture.h"
#include "pictures/Pictures.h"
#include "support/PictureFixtures.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

constexpr qint64 kMiB = 1024 * 1024;

// A valid `side` x `side` 24-bit BMP at the start of a file grown (sparse) to `bytes`.
bool bigFile(const QString& path, int side, qint64 bytes)
{
    QList<quint32> values(side * side, 0x00FF00);
    if (!fixtures::writeFile(path, fixtures::bmp(fixtures::BmpLayout(), side, values)))
        return false;
    QFile file(path);
    return file.resize(bytes);
}

// Bytes this process has read through read(2) and its kin so far (rchar in /proc/self/io).
qint64 bytesReadSoFar()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

}  // namespace

class PictureMemoryTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    // The file's bytes are reserved before they are read: a decode whose file does not fit
    // beside what is held waits, reading nothing.
    void fileBytesAreReservedBeforeTheyAreRead()
    {
        const qint64 size = 512 * kMiB;
        QVERIFY(bigFile(path("wait.bmp"), 16, size));
        DecodeBudget budget(256 * kMiB);  // smaller than the file: it decodes alone
        std::atomic<bool> done{false};
        std::thread decode;
        Result<QImage> picture = VbError{};
        {
            auto held = budget.reserve(1);
            decode = std::thread([&] {
                picture = LoadPicture(path("wait.bmp"), &budget);
                done = true;
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            QVERIFY(!done);
            QCOMPARE(budget.inUse(), 1);
        }
        decode.join();
        QVERIFY2(picture.ok(), qPrintable(picture.ok() ? QString() : picture.error().message()));
        QCOMPARE(picture->size(), QSize(16, 16));
        QVERIFY2(budget.peak() >= size, qPrintable(QString::number(budget.peak())));
        QCOMPARE(budget.inUse(), 0);
    }

    // A big file that is no picture is refused by its first bytes: the rest is neither reserved
    // nor read.
    void bigFileThatIsNoPictureIsNeverRead()
    {
        QVERIFY(fixtures::writeFile(path("film.mkv"), QByteArray("\x1A\x45\xDF\xA3 not a picture")));
        QVERIFY(QFile(path("film.mkv")).resize(pictures::kFileSizeLimit));
        DecodeBudget budget(256 * kMiB);
        const qint64 before = bytesReadSoFar();
        const auto picture = LoadPicture(path("film.mkv"), &budget);
        const qint64 read = bytesReadSoFar() - before;
        QVERIFY(!picture.ok());
        QCOMPARE(picture.error().number, 481);
        QCOMPARE(budget.peak(), 0);
        QVERIFY2(read >= 0 && read < kMiB, qPrintable(QString::number(read)));
    }

    // Two decodes of such files side by side: their files never sit in memory together
    // beyond the budget, and every kind of decode holds its file until it is over.
    void twoBigFilesStayWithinTheBudget_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("whole") << 0;
        QTest::newRow("reduced") << 1;
        QTest::newRow("top-left") << 2;
    }
    void twoBigFilesStayWithinTheBudget()
    {
        QFETCH(int, kind);
        const qint64 size = 400 * kMiB;
        QVERIFY(bigFile(path("a.bmp"), 64, size));
        QVERIFY(bigFile(path("b.bmp"), 64, size));
        const qint64 total = 600 * kMiB;
        DecodeBudget budget(total);
        const auto load = [&](const QString& file) -> Result<QImage> {
            QSize natural;
            switch (kind) {
            case 1:
                return LoadPictureReduced(
                    file, &natural, [](QSize) { return QSize(8, 8); }, &budget);
            case 2: return LoadPictureTopLeft(file, QSize(8, 8), &budget, &natural);
            default: return LoadPicture(file, &budget);
            }
        };
        Result<QImage> a = VbError{}, b = VbError{};
        std::thread first([&] { a = load(path("a.bmp")); });
        std::thread second([&] { b = load(path("b.bmp")); });
        first.join();
        second.join();
        QVERIFY(a.ok());
        QVERIFY(b.ok());
        QVERIFY2(budget.peak() >= size + decodedpicture::bytesOf(QSize(64, 64)),
                 qPrintable(QString::number(budget.peak())));
        QVERIFY2(budget.peak() <= total, qPrintable(QString::number(budget.peak())));
        QCOMPARE(budget.inUse(), 0);
    }

    // The file's bytes and the picture together must fit the decoding limit (lowered here so
    // the files stay small).
    void fileAndPictureTogetherAgainstTheLimit_data()
    {
        QTest::addColumn<qint64>("fileBytes");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("error");  // 0: decoded
        const qint64 picture = decodedpicture::bytesOf(QSize(1024, 1024));
        QTest::newRow("fits") << 32 * kMiB << 1024 << 0;
        QTest::newRow("exactly the limit") << 64 * kMiB - picture << 1024 << 0;
        QTest::newRow("a byte over") << 64 * kMiB - picture + 1 << 1024 << 7;
        QTest::newRow("big file, small picture") << 63 * kMiB + 1 << 512 << 7;
    }
    void fileAndPictureTogetherAgainstTheLimit()
    {
        QFETCH(qint64, fileBytes);
        QFETCH(int, side);
        QFETCH(int, error);
        QVERIFY(bigFile(path("limit.bmp"), side, fileBytes));
        const qint64 before = decodedpicture::limitBytes();
        decodedpicture::setLimitBytes(64 * kMiB);
        const auto restore = qScopeGuard([before] { decodedpicture::setLimitBytes(before); });
        const auto picture = LoadPicture(path("limit.bmp"));
        if (error == 0) {
            QVERIFY2(picture.ok(), qPrintable(picture.ok() ? QString() : picture.error().message()));
            QCOMPARE(picture->size(), QSize(side, side));
        } else {
            QVERIFY(!picture.ok());
            QCOMPARE(picture.error().number, error);
        }
    }
};

QTEST_GUILESS_MAIN(PictureMemoryTest)
#include "tst_picture_memory.moc"
