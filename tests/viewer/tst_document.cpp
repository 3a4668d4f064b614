// The Normal picture: the current picture, the screen and the sizes move together,
// and what it reports through changed and failed.
#include "ViewerRig.h"

#include <QtTest>

namespace {

// Records the document's signals.
struct DocumentSignals {
    // Counts the changed signals and keeps the error number of each failed one, in order.
    explicit DocumentSignals(NormalPicture& document)
    {
        QObject::connect(&document, &NormalPicture::changed, &document, [this] { ++changed; });
        QObject::connect(&document, &NormalPicture::failed, &document,
                         [this](const VbError& error) { failures << error.number; });
    }
    int changed = 0;
    QList<int> failures;
};

}  // namespace

class TestDocument : public QObject {
    Q_OBJECT
private slots:
    void aPictureGoesToHolderScreenAndSizesAtOnce()
    {
        ViewerRig rig;
        NormalPicture& document = rig.panel->picture;
        DocumentSignals seen(document);
        const QImage picture = fixtures::quadrants(64, 48);

        // One setPicture fills the holder and the surface, sets the natural and shown sizes and
        // emits changed exactly once.
        QVERIFY(document.setPicture(picture));

        QCOMPARE(seen.changed, 1);
        QVERIFY(seen.failures.isEmpty());
        QCOMPARE(rig.panel->picture.picture(), picture);
        QCOMPARE(rig.picDest->Picture(), picture);
        QCOMPARE(rig.surfaceSize(), QSize(64, 48));
        QCOMPARE(document.naturalWidth(), 64.0f);
        QCOMPARE(document.shownHeight(), 48.0f);
        // A new picture starts with no zoom steps.
        QCOMPARE(document.zoomCount(), int16_t(0));

        // Closing emits a second changed, empties both holder and surface and forgets the file
        // name.
        document.close();
        QCOMPARE(seen.changed, 2);
        QVERIFY(rig.panel->picture.picture().isNull());
        QVERIFY(!rig.picDest->hasPicture());
        QVERIFY(document.picFile().isEmpty());
    }

    void aRefusedSizeLeavesHolderAndScreenAgreeing_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("too wide") << QSize(PictureSurface::kMaxSide + 1, 1);
        // One pixel past kMaxSide on either side is enough for a refusal.
        QTest::newRow("too high") << QSize(1, PictureSurface::kMaxSide + 1);
    }
    void aRefusedSizeLeavesHolderAndScreenAgreeing()
    {
        QFETCH(QSize, size);
        ViewerRig rig;
        NormalPicture& document = rig.panel->picture;
        const QString path = rig.open(64, 48);
        const QImage before = rig.panel->picture.picture();
        // The recorder is attached only after the open, so the open's own changed signal is not
        // counted.
        DocumentSignals seen(document);
        QImage refused(size, QImage::Format_RGB32);
        refused.fill(Qt::red);

        const Status status = document.setPicture(refused);

        // The refusal comes back as a failed Status, is reported once through failed with the same
        // number, emits no changed, and leaves holder, surface, sizes and file name at the earlier
        // 64 x 48 picture.
        QVERIFY(!status);
        QCOMPARE(seen.failures, QList<int>{status.error().number});
        QCOMPARE(seen.changed, 0);
        QCOMPARE(rig.panel->picture.picture(), before);
        QCOMPARE(rig.picDest->Picture(), before);
        QCOMPARE(rig.surfaceSize(), QSize(64, 48));
        QCOMPARE(document.naturalWidth(), 64.0f);
        QCOMPARE(document.picFile(), path);
    }
};

QTEST_MAIN(TestDocument)
#include "tst_document.moc"
