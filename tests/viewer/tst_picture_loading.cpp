// The Normal picture is decoded off the window's thread: what a newer command does to the load
// under way, and the walk's read-ahead.
#include "ViewerRig.h"
#include "pictures/ReadAhead.h"
#include "support/RecordingConverter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QtTest>

namespace {
// Lets the results the pool has finished reach the window's thread.
void settle(ViewerRig& rig)
{
    QVERIFY(rig.pool.waitForIdle(20000));
    QCoreApplication::sendPostedEvents();
}
}  // namespace

class TestPictureLoading : public QObject {
    Q_OBJECT
private slots:
    // Close, another Open and a mode switch act at once; the dropped load never shows and never
    // raises a message, even when it fails.
    void aNewerCommandDropsTheLoadUnderWay_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("heldFileIsBroken");
        QTest::newRow("close") << "close" << false;
        QTest::newRow("open another") << "open" << false;
        QTest::newRow("open another, the dropped one broken") << "open" << true;
        QTest::newRow("mode switch") << "cancel" << false;
    }
    void aNewerCommandDropsTheLoadUnderWay()
    {
        QFETCH(QString, command);
        QFETCH(bool, heldFileIsBroken);
        ViewerRig rig;
        const QString first = rig.open(fixtures::quadrants(64, 48), QStringLiteral("first.bmp"));
        const QString slow = rig.dir.filePath(QStringLiteral("slow.bmp"));
        if (heldFileIsBroken) {
            QFile f(slow);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a picture");
        } else {
            fixtures::save(fixtures::quadrants(300, 200), slow, "BMP");
        }
        rig.gate.hold(slow);
        rig.shell.calls.clear();

        rig.panel->openClose.OpenPath(slow);
        QTRY_VERIFY(rig.gate.waiting(slow));
        // While it loads, the window shows the picture before, with the hourglass.
        QVERIFY(rig.panel->openClose.loading());
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(rig.panel->picture.picFile(), first);
        QCOMPARE(rig.surfaceSize(), QSize(64, 48));

        QString expected = first;
        if (command == QLatin1String("close")) {
            rig.panel->openClose.Close();
            expected.clear();
        } else if (command == QLatin1String("open")) {
            expected = rig.dir.filePath(QStringLiteral("other.bmp"));
            fixtures::save(fixtures::quadrants(30, 20), expected, "BMP");
            rig.panel->openClose.OpenPath(expected);
            rig.waitLoaded();
        } else {
            rig.panel->openClose.cancelLoad();
        }
        QVERIFY(!rig.panel->openClose.loading());
        QVERIFY(!QApplication::overrideCursor());

        rig.gate.release(slow);
        settle(rig);
        QCOMPARE(rig.gate.calls(slow), 1);
        QCOMPARE(rig.panel->picture.picFile(), expected);
        QVERIFY(rig.messageTexts().isEmpty());
        if (!expected.isEmpty())
            QCOMPARE(rig.shell.captionText, QStringLiteral("Nimbora -[") + expected + QStringLiteral("]"));
        QVERIFY(rig.surfaceSize() != QSize(300, 200));
    }

    // Once a picture is shown its neighbours are read ahead: in a steady walk each step shows
    // its picture at once, each file is decoded once, and a neighbour changed since it was read
    // is read again.
    void theWalkDoesNotWaitForADecode()
    {
        ViewerRig rig;
        const QStringList names{"a.bmp", "b.bmp", "c.bmp", "d.bmp"};
        for (int i = 0; i < names.size(); ++i)
            fixtures::save(fixtures::quadrants(40 + i, 30), rig.dir.filePath(names[i]), "BMP");
        rig.panel->walk.setFolderNames(
            [](const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); });
        rig.panel->openClose.OpenPath(rig.dir.filePath("a.bmp"));
        rig.waitLoaded();
        settle(rig);
        QCOMPARE(rig.panel->openClose.readAhead().paths(), QStringList{rig.dir.filePath("b.bmp")});

        for (const char* name : {"b.bmp", "c.bmp", "d.bmp"}) {
            settle(rig);
            rig.panel->walk.Next();
            QVERIFY(!rig.panel->openClose.loading());
            QCOMPARE(rig.panel->picture.file(), rig.dir.filePath(name));
        }
        settle(rig);
        for (const QString& name : names)
            QVERIFY2(rig.gate.calls(name) == 1, qPrintable(name));
        // The picture just left is kept as the way back.
        rig.panel->walk.Previous();
        QVERIFY(!rig.panel->openClose.loading());
        QCOMPARE(rig.panel->picture.file(), rig.dir.filePath("c.bmp"));
        QCOMPARE(rig.gate.calls("c.bmp"), 1);

        // b is read ahead again as c's neighbour; a new b is read once more (a quick look at it
        // first, then the whole) and shown as it is now.
        settle(rig);
        const int readsOfB = rig.gate.calls("b.bmp");
        fixtures::save(fixtures::quadrants(99, 30), rig.dir.filePath("b.bmp"), "BMP");
        rig.panel->walk.Previous();
        rig.waitLoaded();
        QCOMPARE(rig.panel->picture.picture().width(), 99);
        QCOMPARE(rig.gate.calls("b.bmp"), readsOfB + 2);
    }

    // Steps faster than whole pictures decode: each step shows at once a quick look at the part
    // of its picture in view, at the natural size; the whole picture replaces it when it comes. A
    // Save As given on a quick look writes the whole picture of that file.
    void aFastWalkShowsAQuickLookAtEachStep()
    {
        ViewerRig rig;
        QStringList names;
        for (int i = 1; i <= 5; ++i) {
            names << QStringLiteral("f%1.bmp").arg(i);
            fixtures::save(fixtures::quadrants(1600, 1200), rig.dir.filePath(names.last()), "BMP");
        }
        rig.panel->walk.setFolderNames(
            [](const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); });
        // Every step is fast, however long the checks between them take on a busy machine.
        rig.panel->openClose.setFastStepMs(60'000);
        // Held before the first picture is shown, so its neighbour read ahead is held too.
        rig.gate.holdWholeOnly();
        for (const QString& name : names.mid(1))
            rig.gate.hold(name);
        rig.panel->openClose.OpenPath(rig.dir.filePath(names.first()));
        rig.waitLoaded();

        for (const QString& name : names.mid(1)) {
            rig.panel->walk.Next();
            QTRY_COMPARE(rig.panel->picture.file(), rig.dir.filePath(name));
            QVERIFY(rig.panel->picture.isQuickLook());
            QCOMPARE(rig.panel->picture.picture().size(), QSize(777, 433));  // what the area shows
            QCOMPARE(rig.surfaceSize(), QSize(1600, 1200));
            QCOMPARE(rig.lblStatus->text(), QStringLiteral("Width:1600    Height:1200   Zoom 1:0"));
            // The part in view is the picture's own pixels; beyond it the surface is white.
            const QImage drawn = rig.picDest->renderRegion(QRect(0, 0, 1600, 1200));
            QCOMPARE(drawn.pixel(10, 10), fixtures::quadrants(1600, 1200).pixel(10, 10));
            QCOMPARE(QColor(drawn.pixel(1500, 1100)), QColor(Qt::white));
        }

        const QString saved = rig.dir.filePath(QStringLiteral("saved.bmp"));
        rig.fakes.dialogs.fileAnswers.enqueue(saved);
        rig.panel->picture.whenWhole(rig.panel, [&] { rig.panel->transfer.SaveAs(); });
        QVERIFY(rig.fakes.dialogs.calls.isEmpty());  // waits for the whole picture

        const QString last = rig.dir.filePath(names.last());
        QTRY_VERIFY(rig.gate.waiting(names.last()));
        rig.gate.release(names.last());
        QTRY_VERIFY(!rig.panel->picture.isQuickLook());
        QCOMPARE(rig.panel->picture.file(), last);
        QCOMPARE(rig.panel->picture.picture().size(), QSize(1600, 1200));
        QCOMPARE(QImage(saved).pixel(1500, 1100), fixtures::quadrants(1600, 1200).pixel(1500, 1100));
        QVERIFY(rig.messageTexts().isEmpty());
    }

    // A step taken while the one before still loads goes on from the picture being loaded,
    // and the dropped one never shows.
    void aStepDuringALoadGoesOnFromIt()
    {
        ViewerRig rig;
        for (const char* name : {"a.bmp", "b.bmp", "c.bmp"})
            fixtures::save(fixtures::quadrants(40, 30), rig.dir.filePath(name), "BMP");
        rig.panel->walk.setFolderNames(
            [](const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); });
        rig.gate.holdWholeOnly();
        rig.gate.hold("b.bmp");
        rig.panel->openClose.OpenPath(rig.dir.filePath("a.bmp"));
        rig.waitLoaded();
        QTRY_VERIFY(rig.gate.waiting("b.bmp"));

        rig.panel->walk.Next();
        QVERIFY(rig.panel->openClose.loading());
        rig.panel->walk.Next();
        rig.waitLoaded();
        QCOMPARE(rig.panel->picture.file(), rig.dir.filePath("c.bmp"));

        rig.gate.release("b.bmp");
        settle(rig);
        QCOMPARE(rig.panel->picture.file(), rig.dir.filePath("c.bmp"));
        QVERIFY(rig.messageTexts().isEmpty());
    }

    // A see-through picture reaches the surface laid on white by the decode's worker, whether
    // opened, walked to (quick look, then whole) or read ahead: the surface shares those pixels,
    // so the window's thread neither converted nor copied them.
    void aSeeThroughPictureComesReadyToDraw()
    {
        ViewerRig rig;
        RecordingConverter recorder;
        rig.pool.setConverter(recorder.converter());
        QImage clear(300, 200, QImage::Format_ARGB32);
        clear.fill(Qt::transparent);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 300; ++x)
                clear.setPixel(x, y, qRgba(255, 0, 0, 255));
        for (const char* name : {"a.png", "b.png", "c.png"})
            QVERIFY(fixtures::save(clear, rig.dir.filePath(name), "PNG"));
        rig.panel->walk.setFolderNames(
            [](const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); });
        auto shownIsReady = [&rig, &recorder] {
            const QImage pixels = rig.picDest->shot().pixels;
            QCOMPARE(pixels.format(), QImage::Format_RGB32);
            QCOMPARE(QColor(pixels.pixel(10, 10)), QColor(Qt::red));
            QCOMPARE(QColor(pixels.pixel(10, 150)), QColor(Qt::white));
            bool shared = false;
            for (const RecordingConverter::Call& call : recorder.calls()) {
                QVERIFY(call.thread != QThread::currentThread());
                shared = shared || call.bits == pixels.constBits();
            }
            QVERIFY(shared);
        };

        rig.fakes.dialogs.fileAnswers.enqueue(rig.dir.filePath("a.png"));
        rig.panel->openClose.Open();
        rig.waitLoaded();
        shownIsReady();
        settle(rig);  // b.png read ahead
        rig.panel->walk.Next();
        rig.waitLoaded();
        settle(rig);
        QCOMPARE(rig.panel->picture.file(), rig.dir.filePath("b.png"));
        shownIsReady();
        rig.panel->walk.Next();
        rig.waitLoaded();
        settle(rig);
        QCOMPARE(rig.panel->picture.file(), rig.dir.filePath("c.png"));
        shownIsReady();
        QVERIFY(rig.messageTexts().isEmpty());
    }
};

QTEST_MAIN(TestPictureLoading)
#include "tst_picture_loading.moc"
