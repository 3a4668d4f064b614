// A camera RAW opened in the Normal view: the camera's own preview is shown at once, at the
// natural size, and the development replaces it when it is done.
#include "ViewerRig.h"
#include "support/DngWriter.h"

#include <QtTest>

namespace {
QImage filled(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}
bool near(QRgb got, QRgb want)
{
    return qAbs(qRed(got) - qRed(want)) <= 40 && qAbs(qGreen(got) - qGreen(want)) <= 40
        && qAbs(qBlue(got) - qBlue(want)) <= 40;
}
}  // namespace

class RawOpenTest : public QObject {
    Q_OBJECT
private slots:
    void thePreviewShowsFirstThenTheDevelopment()
    {
        ViewerRig rig;
        const QString path = rig.dir.filePath(QStringLiteral("shot.dng"));
        // The sensor sees red, the camera's small preview is blue: each tells which one shows.
        QVERIFY(fixtures::writeFile(
            path, fixtures::dng(filled(900, 600, qRgb(255, 0, 0)), filled(300, 200, qRgb(0, 0, 255)))));
        rig.gate.holdWholeOnly();
        rig.gate.hold(QStringLiteral("shot.dng"));
        rig.panel->openClose.OpenPath(path);

        QTRY_VERIFY(rig.panel->picture.isQuickLook());
        QCOMPARE(rig.panel->picture.file(), path);
        QCOMPARE(rig.lblStatus->text(), QStringLiteral("Width:900    Height:600   Zoom 1:0"));
        QCOMPARE(rig.surfaceSize(), QSize(900, 600));
        QImage drawn = rig.picDest->renderRegion(QRect(0, 0, 900, 600));
        QVERIFY(near(drawn.pixel(400, 300), qRgb(0, 0, 255)));

        rig.gate.release(QStringLiteral("shot.dng"));
        rig.waitLoaded();
        QVERIFY(!rig.panel->picture.isQuickLook());
        QCOMPARE(rig.panel->picture.picture().size(), QSize(900, 600));
        drawn = rig.picDest->renderRegion(QRect(0, 0, 900, 600));
        QVERIFY(near(drawn.pixel(400, 300), qRgb(255, 0, 0)));
        QVERIFY(rig.messageTexts().isEmpty());
    }

    // A RAW the loader refuses says so as any picture does.
    void aCutRawIsRefused()
    {
        ViewerRig rig;
        const QString path = rig.dir.filePath(QStringLiteral("cut.dng"));
        const QByteArray whole = fixtures::dng(filled(200, 100, qRgb(255, 0, 0)), filled(20, 10, qRgb(0, 0, 255)));
        QVERIFY(fixtures::writeFile(path, whole.left(whole.size() - 1000)));
        rig.panel->openClose.OpenPath(path);
        rig.waitLoaded();
        QCOMPARE(rig.messageTexts().size(), 1);
        QVERIFY2(rig.messageTexts().first().endsWith(QStringLiteral("Error 481")),
                 qPrintable(rig.messageTexts().first()));
    }
};

QTEST_MAIN(RawOpenTest)
#include "tst_raw_open.moc"
