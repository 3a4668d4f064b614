// The explorer panel: file list, preview at natural size, scroll ranges and painting, failures.
#include "browse/ExplorerFileList.h"
#include "browse/ExplorerPanel.h"
#include "browse/ExplorerPreview.h"
#include "pictures/PicturePool.h"
#include "platform/DirListBox.h"
#include "platform/DriveListBox.h"
#include "platform/PanelStatusBar.h"
#include "platform/PictureBox.h"
#include "platform/StatusLine.h"
#include "support/FakeMessageBoxes.h"
#include "support/FakeShellPort.h"
#include "support/GatedDecoder.h"
#include "support/PictureFixtures.h"
#include "support/RecordingConverter.h"

#include <QFrame>
#include <QLabel>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

namespace {

// Every pixel tells where it came from, so a wrong offset or scale shows.
QImage coordinates(int width, int height)
{
    // Red holds x's low byte, green holds y's low byte, and blue holds the high bits of both. For
    // example, (300, 5) gives red 44, green 5 and blue (1 << 4) | 0 = 16.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x & 255, y & 255, ((x >> 8) << 4) | (y >> 8)));
    return image;
}

}  // namespace

// One panel is built in initTestCase and shared by every slot. The selected file, the scroll
// positions and the list contents carry over from test to test, so a test that adds files removes
// them and refreshes the list again.
class TestExplorerPanel : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString folder;
    PicturePool pool{decodePicture, 2};
    FakeMessageBoxes messages;
    FakeShellPort shell;
    QWidget window;
    // window owns the raw widget pointers through parenting, so nothing deletes them by hand.
    QLabel* lblStatus = new QLabel(QStringLiteral("Width:0    Height:0   Zoom 1:0"), &window);
    PanelStatusBar* sbrMain = new PanelStatusBar({180, 420, 180}, &window);
    // The 3 is the status bar panel that tooBigWholeIsPreviewedReduced reads back with
    // panelText(3).
    StatusLine status{*lblStatus, *sbrMain, 3};
    QFrame* frame = nullptr;
    ExplorerPanel* panel = nullptr;

    QString path(const QString& name) const { return folder + QLatin1Char('/') + name; }

    // Selects the single exact match and emits Click as a user click would. It then waits until
    // the decode has finished, so the caller sees the finished preview or the error message.
    void click(const QString& name)
    {
        const QList<QListWidgetItem*> items = panel->File1->findItems(name, Qt::MatchExactly);
        QVERIFY2(items.size() == 1, qPrintable(name));
        panel->File1->setCurrentItem(items.first());
        emit panel->File1->Click();
        QTRY_VERIFY(!panel->showing());
    }

    // This is the buffer the picture box paints from, not the decoded picture held by the preview.
    QImage shown() const { return panel->preview->Picture1->Image(); }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // The pictures sit in a subfolder, so dir.path() itself holds no picture files;
        // folderChangeMovesTheFileList counts on an empty list there.
        folder = dir.path() + QStringLiteral("/fotos");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(fixtures::save(coordinates(1000, 800), path("big.bmp"), "BMP"));
        QVERIFY(fixtures::save(coordinates(300, 200), path("small.bmp"), "BMP"));
        QVERIFY(fixtures::save(coordinates(1000, 300), path("wide.bmp"), "BMP"));
        QVERIFY(fixtures::save(coordinates(400, 500), path("tall.bmp"), "BMP"));
        QVERIFY(fixtures::save(coordinates(621, 421), path("exact.bmp"), "BMP"));
        // other.png and notes.txt are written but left out of the list that
        // fileListShowsPictureFilesHiddenIncluded expects. The hidden JPEG is listed.
        QVERIFY(fixtures::save(coordinates(20, 10), path(".hidden.jpg"), "JPEG"));
        QVERIFY(fixtures::save(coordinates(20, 10), path("other.png"), "PNG"));
        // A JPEG start marker followed by text, 16 bytes in all, so the file is listed but fails
        // to decode.
        QVERIFY(fixtures::writeFile(path("damaged.jpg"), QByteArray("\xff\xd8\xff\xe0 not really", 16)));
        QVERIFY(fixtures::writeFile(path("notes.txt"), "text"));

        window.resize(900, 600);
        frame = new QFrame(&window);
        // The frame size sets the preview's layout. The picture box is 625 x 425, and its inner
        // area is 621 x 421, so a border of 2 pixels lies on each side.
        frame->setGeometry(0, 0, 801, 465);
        panel = new ExplorerPanel(frame, pool, nullptr, messages, shell, status, folder);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    // Clearing the fake's record lets each test count only the messages it caused.
    void init() { messages.calls.clear(); }

    void placesAndStartFolder()
    {
        QCOMPARE(panel->Drive2->geometry(), QRect(8, 16, 145, 21));
        QCOMPARE(panel->Dir2->geometry(), QRect(8, 48, 145, 126));
        QCOMPARE(panel->File1->geometry(), QRect(8, 176, 145, 279));
        QCOMPARE(panel->preview->Picture1->geometry(), QRect(160, 16, 625, 425));
        QCOMPARE(panel->preview->hsbScroll->geometry(), QRect(160, 440, 625, 13));
        QCOMPARE(panel->preview->vsbScroll->geometry(), QRect(784, 16, 13, 425));
        // 625 - 4 = 621 and 425 - 4 = 421: the inner size that the scroll ranges below are
        // measured against.
        QCOMPARE(panel->preview->Picture1->ScaleWidth(), 621);
        QCOMPARE(panel->preview->Picture1->ScaleHeight(), 421);
        QCOMPARE(panel->preview->hsbScroll->pageStep(), 605);
        QCOMPARE(panel->preview->vsbScroll->pageStep(), 495);
        QCOMPARE(panel->Dir2->Path(), folder);
        QCOMPARE(panel->File1->Path(), folder);
        QCOMPARE(panel->Drive2->DrivePath(), DriveListBox::volumeOf(folder));
    }

    void fileListShowsPictureFilesHiddenIncluded()
    {
        QStringList names;
        for (int i = 0; i < panel->File1->ListCount(); ++i)
            names << panel->File1->List(i);
        names.sort();
        QCOMPARE(
            names,
            (QStringList{".hidden.jpg", "big.bmp", "damaged.jpg", "exact.bmp", "small.bmp", "tall.bmp", "wide.bmp"}));
    }

    void folderChangeMovesTheFileList()
    {
        QVERIFY(panel->Dir2->setPath(dir.path()));
        QCOMPARE(panel->File1->Path(), dir.path());
        QCOMPARE(panel->File1->ListCount(), 0);
        QVERIFY(panel->Dir2->setPath(folder));
        QCOMPARE(panel->File1->Path(), folder);
    }

    void driveOfTheFolderKeepsTheFolder()
    {
        QVERIFY(panel->Drive2->setDrive(DriveListBox::volumeOf(folder)));
        QCOMPARE(panel->Dir2->Path(), folder);
        QVERIFY(messages.calls.isEmpty());
    }

    void rangesFollowThePictureSize_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<int>("maxX");
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<int>("maxY");
        // The maxima are the picture's size minus the inner size. big.bmp is 1000 x 800, giving
        // 1000 - 621 = 379 and 800 - 421 = 379. tall.bmp's height gives 500 - 421 = 79. exact.bmp
        // fits exactly, so both bars are off with maximum 0.
        QTest::newRow("larger both ways") << "big.bmp" << true << 379 << true << 379;
        QTest::newRow("smaller both ways") << "small.bmp" << false << 0 << false << 0;
        QTest::newRow("wider only") << "wide.bmp" << true << 379 << false << 0;
        QTest::newRow("taller only") << "tall.bmp" << false << 0 << true << 79;
        QTest::newRow("exactly the inner size") << "exact.bmp" << false << 0 << false << 0;
    }
    void rangesFollowThePictureSize()
    {
        QFETCH(QString, name);
        QFETCH(bool, horizontal);
        QFETCH(int, maxX);
        QFETCH(bool, vertical);
        QFETCH(int, maxY);
        click(name);
        QVERIFY(messages.calls.isEmpty());
        QCOMPARE(panel->explorerFile, path(name));
        QCOMPARE(shell.caption(), QStringLiteral("Nimbora -") + path(name));
        // Rebuilt from the preview's own size, so the pattern can be compared pixel for pixel with
        // what is shown.
        const QImage picture = coordinates(panel->preview->picture().width(), panel->preview->picture().height());
        QCOMPARE(panel->preview->picture().size(), QImage(path(name)).size());
        // The preview shows the decoded picture itself, not a copy of it.
        QCOMPARE(panel->preview->Picture1->Picture().constBits(), panel->preview->picture().constBits());
        QCOMPARE(panel->preview->hsbScroll->isEnabled(), horizontal);
        QCOMPARE(panel->preview->vsbScroll->isEnabled(), vertical);
        QCOMPARE(panel->preview->hsbScroll->maximum(), maxX);
        QCOMPARE(panel->preview->vsbScroll->maximum(), maxY);
        // Shown from the top-left corner at one picture pixel per screen pixel.
        const QSize visible = picture.size().boundedTo(QSize(621, 421));
        QCOMPARE(shown().copy(QRect(QPoint(0, 0), visible)), picture.copy(QRect(QPoint(0, 0), visible)));
        // A picture narrower than 621 leaves the rest of the box white, so column 620 is white.
        if (picture.width() < 621)
            QCOMPARE(QColor(shown().pixel(620, 0)), QColor(Qt::white));
    }

    void scrollingPaintsTheSelectedPart_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        // 379 is the largest value either bar takes for big.bmp, so this row shows the picture's
        // last 621 x 421 pixels.
        QTest::newRow("both maxima: bottom-right corner") << 379 << 379;
        QTest::newRow("middle") << 123 << 45;
        QTest::newRow("back to the origin") << 0 << 0;
    }
    void scrollingPaintsTheSelectedPart()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        click(QStringLiteral("big.bmp"));
        panel->preview->hsbScroll->setValue(x);
        panel->preview->vsbScroll->setValue(y);
        const QImage expected = coordinates(1000, 800).copy(x, y, 621, 421);
        QCOMPARE(shown(), expected);
        // Covered and uncovered, the preview shows the scrolled view again.
        const QImage onScreen = panel->preview->Picture1->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The grab includes the border, so the picture starts at (2, 2).
        QCOMPARE(onScreen.copy(2, 2, 621, 421), expected);
    }

    void seeThroughPictureLeavesNoTrailWhenScrolled()
    {
        // Left half red, right half clear: scrolled right, the clear part must show the white
        // preview, not the red drawn there before.
        if (!fixtures::hasConvert())
            QSKIP("ImageMagick's convert is not installed");
        // The GIF is drawn from scratch: red on the left half and see-through on the right, 1000 x
        // 800 like big.bmp.
        QVERIFY(fixtures::convert(
            {"-size", "1000x800", "xc:none", "-fill", "red", "-draw", "rectangle 0,0 499,799", path("clear.gif")}));
        // The file list does not see the new file until it is refreshed.
        panel->File1->Refresh();
        click(QStringLiteral("clear.gif"));
        QCOMPARE(QColor(shown().pixel(200, 10)), QColor(Qt::red));
        panel->preview->hsbScroll->setValue(379);
        QCOMPARE(QColor(shown().pixel(100, 10)), QColor(Qt::red));
        QCOMPARE(QColor(shown().pixel(200, 10)), QColor(Qt::white));
        // The file is removed and the list refreshed, so later tests see the same list as before.
        QFile::remove(path("clear.gif"));
        panel->File1->Refresh();
    }

    // The preview is given a see-through picture laid on white by the decode's worker and
    // shares its pixels: the window's thread neither converts nor copies it.
    void seeThroughPictureComesReadyToDraw()
    {
        RecordingConverter recorder;
        pool.setConverter(recorder.converter());
        // The guard puts the usual converter back even when a check returns early, because the
        // pool is shared with the other tests.
        const auto restore = qScopeGuard([this] { pool.setConverter(drawready::layOnWhite); });
        QImage clear(700, 500, QImage::Format_ARGB32);
        clear.fill(Qt::transparent);
        for (int y = 0; y < 500; ++y)
            for (int x = 0; x < 350; ++x)
                clear.setPixel(x, y, qRgba(0, 0, 255, 255));
        // A PNG under a name the list shows: files are read by their content.
        QVERIFY(fixtures::save(clear, path("ready.bmp"), "PNG"));
        // This guard runs before restore, since guards unwind in reverse order; the file is gone
        // before the converter is reset.
        const auto remove = qScopeGuard([this] {
            QFile::remove(path("ready.bmp"));
            panel->File1->Refresh();
        });
        panel->File1->Refresh();
        click(QStringLiteral("ready.bmp"));

        const QImage& previewed = panel->preview->picture();
        QCOMPARE(previewed.format(), QImage::Format_RGB32);
        const QList<RecordingConverter::Call> calls = recorder.calls();
        // Exactly one conversion was made, on a worker thread rather than the test's thread. Its
        // output bits are the very ones previewed holds, so the window's thread made no copy.
        QCOMPARE(calls.size(), 1);
        QVERIFY(calls[0].thread != QThread::currentThread());
        QCOMPARE(calls[0].bits, previewed.constBits());
        QCOMPARE(QColor(shown().pixel(100, 10)), QColor(Qt::blue));
        // Only columns 0 to 349 were painted blue, so x = 400 falls on the see-through half, laid
        // on white.
        QCOMPARE(QColor(shown().pixel(400, 10)), QColor(Qt::white));
    }

    void damagedAfterGoodKeepsTheGoodPicture()
    {
        // The scroll is moved off the origin first, so the reset to 0 after the failure can be
        // seen.
        click(QStringLiteral("big.bmp"));
        panel->preview->hsbScroll->setValue(200);
        panel->preview->vsbScroll->setValue(100);
        const QImage before = shown();
        click(QStringLiteral("damaged.jpg"));
        QCOMPARE(messages.calls.size(), 1);
        const auto& call = messages.calls.first();
        // The message is the error's description followed by " Error formato desconocido 481".
        QCOMPARE(call.text,
                 VbError::fromNumber(vberr::kInvalidPicture).description
                     + QStringLiteral(" Error formato desconocido 481"));
        QCOMPARE(call.icon, msgbox::Icon::Information);
        QCOMPARE(call.buttons, msgbox::Buttons::Ok);
        QCOMPARE(call.title, QStringLiteral("Nimbora"));
        QCOMPARE(panel->preview->hsbScroll->value(), 0);
        QCOMPARE(panel->preview->vsbScroll->value(), 0);
        // The caption still names the last picture that loaded. explorerFile, however, records the
        // file that failed, and the decoded picture stays the 1000 x 800 one.
        QCOMPARE(shell.caption(), QStringLiteral("Nimbora -") + path("big.bmp"));
        QCOMPARE(panel->explorerFile, path("damaged.jpg"));
        QCOMPARE(panel->preview->picture().size(), QSize(1000, 800));
        // Setting the bars to 0 repainted the good picture's top-left part.
        QCOMPARE(shown(), coordinates(1000, 800).copy(0, 0, 621, 421));
        // before was taken at (200, 100), so it must differ from the reset view.
        QVERIFY(before != shown());
    }

    void deletedFileGivesTheMessage()
    {
        // The file is listed first and deleted afterwards, so the click finds a name whose file is
        // gone; the error number in the message is 53.
        QVERIFY(fixtures::save(coordinates(10, 10), path("gone.bmp"), "BMP"));
        panel->File1->Refresh();
        QVERIFY(QFile::remove(path("gone.bmp")));
        click(QStringLiteral("gone.bmp"));
        QCOMPARE(messages.calls.size(), 1);
        QVERIFY2(messages.calls.first().text.endsWith(QStringLiteral(" Error formato desconocido 53")),
                 qPrintable(messages.calls.first().text));
        panel->File1->Refresh();
    }

    void arrowKeysPreviewEachFile()
    {
        click(QStringLiteral("big.bmp"));
        const int row = panel->File1->currentRow();
        panel->File1->setFocus();
        // Moving the current row previews the next file without any Click being emitted, and
        // Key_Up brings the first one back.
        QTest::keyClick(panel->File1, Qt::Key_Down);
        QCOMPARE(panel->File1->currentRow(), row + 1);
        const QString next = panel->File1->List(row + 1);
        QCOMPARE(panel->explorerFile, path(next));
        QTest::keyClick(panel->File1, Qt::Key_Up);
        QCOMPARE(panel->explorerFile, path("big.bmp"));
        QCOMPARE(shell.caption(), QStringLiteral("Nimbora -") + path("big.bmp"));
    }

    // The file is decoded on the pool, under the hourglass; a newer click drops the older load,
    // whose picture never shows, even when it comes last.
    void newerClickSupersedesTheOlderLoad()
    {
        // big.bmp's decode blocks inside the gate until it is released. A separate pool, shell and
        // panel keep the shared panel's state out of this test.
        GatedDecoder gate;
        gate.hold(QStringLiteral("big.bmp"));
        PicturePool gated(gate.decoder(), 2);
        // Releasing everything on the way out keeps the pool's threads from staying blocked, even
        // if a check fails early.
        const auto letGo = qScopeGuard([&] { gate.releaseAll(); });
        FakeShellPort ownShell;
        QFrame host;
        host.resize(801, 465);
        ExplorerPanel own(&host, gated, nullptr, messages, ownShell, status, folder);
        const auto pick = [&](const QString& name) {
            own.File1->setCurrentItem(own.File1->findItems(name, Qt::MatchExactly).value(0));
            emit own.File1->Click();
        };
        pick(QStringLiteral("big.bmp"));
        QVERIFY(own.showing());
        // When no override cursor is set, this counts as the arrow, so only a pushed wait cursor
        // passes.
        QCOMPARE(QGuiApplication::overrideCursor() ? QGuiApplication::overrideCursor()->shape() : Qt::ArrowCursor,
                 Qt::WaitCursor);
        // The second click waits until the first decode is really held in the gate. This way the
        // older load is in flight when it is dropped.
        QTRY_VERIFY(gate.waiting(QStringLiteral("big.bmp")));
        pick(QStringLiteral("small.bmp"));
        QTRY_VERIFY(!own.showing());
        QCOMPARE(own.preview->picture().size(), QSize(300, 200));
        QCOMPARE(ownShell.caption(), QStringLiteral("Nimbora -") + path("small.bmp"));
        QVERIFY(!QGuiApplication::overrideCursor());
        gate.release(QStringLiteral("big.bmp"));
        // After the held decode finishes, posting its result and then flushing the events delivers
        // it. The checks below show that it was ignored.
        QVERIFY(gated.waitForIdle(60000));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(own.preview->picture().size(), QSize(300, 200));
        QCOMPARE(ownShell.caption(), QStringLiteral("Nimbora -") + path("small.bmp"));
        QCOMPARE(own.explorerFile, path("small.bmp"));
        QVERIFY(messages.calls.isEmpty());
    }

    // Too big to decode whole, a JPEG is previewed at 1/8 instead of refused, and the status says
    // so while the view shows it; a picture shown whole, or leaving the view, takes the note back.
    void tooBigWholeIsPreviewedReduced()
    {
        // 20000 x 20000: 1.6 GB whole, 25 MB at 1/8.
        QVERIFY(fixtures::writeFile(path("huge.jpg"), fixtures::uniformJpeg(QSize(20000, 20000))));
        // The list has to be refreshed before click can find huge.jpg.
        panel->File1->Refresh();
        const QString before = status.text();
        click(QStringLiteral("huge.jpg"));
        QVERIFY2(messages.calls.isEmpty(), qPrintable(messages.calls.value(0).text));
        // 20000 / 8 = 2500 on each side.
        QCOMPARE(panel->preview->picture().size(), QSize(2500, 2500));
        QCOMPARE(shell.caption(), QStringLiteral("Nimbora -") + path("huge.jpg"));
        QCOMPARE(status.text(), QStringLiteral("Vista reducida a 1/8"));
        QCOMPARE(sbrMain->panelText(3), QStringLiteral("Vista reducida a 1/8"));
        // Hiding the frame puts back the status text from before, and showing it again restores
        // the note.
        frame->hide();
        QCOMPARE(status.text(), before);
        frame->show();
        QCOMPARE(status.text(), QStringLiteral("Vista reducida a 1/8"));
        click(QStringLiteral("small.bmp"));
        // small.bmp is shown whole, so the note goes and the earlier text returns.
        QCOMPARE(status.text(), before);
        QVERIFY(QFile::remove(path("huge.jpg")));
        panel->File1->Refresh();
    }
};

// The panel is made of widgets, so a full application object is needed.
QTEST_MAIN(TestExplorerPanel)
#include "tst_explorer_panel.moc"
