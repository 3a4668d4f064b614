// The thumbnail panel and its builder over real folders made at test time.
#include "browse/FramethumbPanel.h"
#include "browse/ThumbCache.h"
#include "browse/ThumbCell.h"
#include "browse/ThumbGrid.h"
#include "browse/ThumbProgress.h"
#include "browse/ThumbRenderer.h"
#include "metafile/MetafilePlayer.h"
#include "metafile/tst_metafile_writer.h"
#include "pictures/PicturePool.h"
#include "platform/DirListBox.h"
#include "platform/PanelStatusBar.h"
#include "platform/QuitFlag.h"
#include "support/FakeMessageBoxes.h"
#include "support/FakeSettingsStore.h"
#include "support/GatedDecoder.h"
#include "support/PictureFixtures.h"

#include <QAction>
#include <QBuffer>
#include <QCryptographicHash>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtTest>
#include <functional>

namespace {

// The main window's pieces the panel uses.
struct Host {
    PicturePool pool;  // outlives the panel, as the window's does
    QWidget window;
    QFrame* Framethumb = new QFrame(&window);
    PanelStatusBar* sbrMain = new PanelStatusBar({180, 420, 180}, &window);
    QPushButton* Command12 = new QPushButton(QStringLiteral("Parar lectura de Thums"), &window);
    QMenu mnuvis{QStringLiteral("&Vistas")};
    QAction* View1 = mnuvis.addAction(QStringLiteral("Ver en pantalla completa"));
    QAction* mnuparar = mnuvis.addAction(QStringLiteral("&Parar lectura..."));
    bool stopThumbs = false;
    QuitFlag quitting;
    FakeMessageBoxes messages;
    FakeSettingsStore settings;
    FramethumbPanel* panel = nullptr;
    QList<QPair<QMenu*, QAction*>> popups;

    explicit Host(PictureDecoder decoder = decodePicture, qint64 budget = pictures::kDecodeLimitBytes)
        : pool(std::move(decoder), 2, budget)
    {
        window.resize(800, 520);
        Framethumb->setGeometry(0, 0, 793, 457);
        sbrMain->setGeometry(0, 470, 780, 20);
        View1->setEnabled(false);
        panel = new FramethumbPanel(
            FramethumbControls{Framethumb, sbrMain, Command12, View1, mnuparar, &mnuvis, stopThumbs, quitting}, pool,
            messages, settings, &window);
        panel->setPopup([this](QMenu* m, QAction* a, const QPoint&) { popups.append({m, a}); });
        window.show();
    }
    ThumbGrid& grid() { return *panel->picSlide; }
    QStringList tags(int k)
    {
        QStringList out;
        for (int i = 0; i < k; ++i)
            out << grid().cell(i)->Tag();
        return out;
    }
    // A folder change, as a double click in Dir1 or a folder dropped on the window makes one.
    void choose(const QString& folder) { QVERIFY(bool(panel->Dir1->setPath(folder))); }
    // The same, and the build run to its end.
    void build(const QString& folder)
    {
        choose(folder);
        QTRY_VERIFY_WITH_TIMEOUT(!panel->builder().running(), 60000);
    }
    // The results the pool has made so far, handed over as the event loop would.
    void deliverLateResults()
    {
        QVERIFY(pool.waitForIdle(60000));
        QCoreApplication::sendPostedEvents();
    }
};

void picture(const QString& path, int w, int h, const char* format = "jpeg")
{
    QVERIFY(fixtures::save(fixtures::quadrants(w, h), path, format));
}

// A large entry as a file manager writes it: the picture, Thumb::URI and Thumb::MTime only.
void foreignEntry(const QString& path, QColor colour)
{
    const QByteArray uri = QUrl::fromLocalFile(path).toEncoded();
    QImage entry(256, 192, QImage::Format_RGB32);
    entry.fill(colour);
    entry.setText("Thumb::URI", QString::fromLatin1(uri));
    entry.setText("Thumb::MTime", QString::number(QFileInfo(path).lastModified().toSecsSinceEpoch()));
    const QString folder = ThumbCache::defaultRoot() + "/large";
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(entry.save(folder + "/" + QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex() + ".png", "png"));
}

// A JPEG of noise big enough for the cache to cover it; `seed` makes another picture.
QByteArray coveredJpeg(quint32 seed)
{
    QImage photo(1000, 750, QImage::Format_RGB32);
    QRandomGenerator noise(seed);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, noise.generate() | 0xff000000u);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "jpeg", 95);
    return jpeg;
}

// Writes `bytes` over `path` with a modification time ten seconds later than the old one.
void replace(const QString& path, const QByteArray& bytes)
{
    const QDateTime before = QFileInfo(path).lastModified();
    QVERIFY(fixtures::writeFile(path, bytes));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(before.addSecs(10), QFileDevice::FileModificationTime));
}

// A red rectangle over the middle of a placeable WMF of `size` pixels (96 units to the inch).
QByteArray redWmf(QSize size)
{
    return metafiletest::redRectangleWmf(size, {size.width() / 4, size.height() / 4},
                                         {size.width() * 3 / 4, size.height() * 3 / 4});
}

// The same as an EMF of `size` pixels.
QByteArray redEmf(QSize size)
{
    return metafiletest::redRectangleEmf(size, {size.width() / 4, size.height() / 4},
                                         {size.width() * 3 / 4, size.height() * 3 / 4});
}

// Runs `probe` at every pass of the event loop while a build lets events run.
struct EveryPass {
    QTimer timer;
    explicit EveryPass(std::function<void()> probe)
    {
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, probe);
        timer.start();
    }
};

}  // namespace

class TstThumbPanel : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void startsWithDesignTexts()
    {
        Host h;
        QCOMPARE(h.panel->lblCount->text(), QStringLiteral("Cantidad de Imagenes"));
        QCOMPARE(h.panel->lblDimensions->text(), QStringLiteral("Dimensiones de la imagen"));
        QCOMPARE(h.panel->picFrame->geometry(), QRect(168, 8, 609, 425));
        QCOMPARE(h.panel->vsbSlide->geometry(), QRect(592, 0, 14, 420));
        QCOMPARE(h.panel->vsbSlide->parentWidget()->geometry(), h.panel->picFrame->contentsRect());
    }

    void buildsOneCellPerPictureInListOrder()
    {
        QTemporaryDir dir;
        picture(dir.filePath("a.jpg"), 1000, 500);
        picture(dir.filePath("b.png"), 100, 80, "png");
        picture(dir.filePath("dibujo.icono.jpg"), 50, 50);
        picture(dir.filePath("c.bmp"), 500, 1000, "bmp");
        QVERIFY(fixtures::writeFile(dir.filePath("d.jpg"), "not a picture"));
        picture(dir.filePath("e.CUR"), 32, 32, "png");
        picture(dir.filePath(".hidden.jpg"), 20, 20);
        Host h;
        QStringList progressTexts;
        QList<int> filled;
        QStringList countsDuringBuild;
        EveryPass pass([&] {
            if (!h.panel->picProgress->isVisible())
                return;
            countsDuringBuild << h.panel->lblCount->text();
            if (progressTexts.isEmpty() || progressTexts.last() != h.panel->picProgress->text()) {
                progressTexts << h.panel->picProgress->text();
                filled << h.panel->picProgress->filledWidth();
            }
        });
        h.build(dir.path());

        QCOMPARE(progressTexts,
                 (QStringList{".hidden.jpg", "a.jpg", "b.png", "c.bmp", "d.jpg", "dibujo.icono.jpg", "e.CUR"}));
        QVERIFY(std::is_sorted(filled.begin(), filled.end()));
        QCOMPARE(filled.last(), h.panel->picProgress->width());
        QVERIFY(countsDuringBuild.contains(QStringLiteral("Files: 7")));
        QCOMPARE(h.panel->state().NumberOfThumbs, 4);
        QCOMPARE(h.grid().count(), 4);
        QCOMPARE(h.tags(4), (QStringList{".hidden.jpg", "a.jpg", "b.png", "c.bmp"}));
        QCOMPARE(h.panel->lblCount->text(), QStringLiteral("Images: 4"));
        QVERIFY(!h.panel->picProgress->isVisible());
        QVERIFY(h.grid().isVisible());
        QVERIFY(h.grid().cell(0)->isVisible());
        QVERIFY(h.panel->Dir1->isEnabled());
        QVERIFY(h.View1->isEnabled());
        QVERIFY(!h.stopThumbs);
        QVERIFY(h.messages.calls.isEmpty());
        // The status bar shows the folder with its slash; "Last Path" holds the same.
        const QString folder = dir.path() + "/";
        QCOMPARE(h.sbrMain->panelText(2), folder);
        QCOMPARE(h.settings.calls.size(), 1);
        QCOMPARE(h.settings.calls.first(), (FakeSettingsStore::Call{"Nimbora", "Settings", "Last Path", folder}));
        QCOMPARE(h.panel->state().thumbPath, folder);
    }

    void cellsAreTheDrawnThumbnails()
    {
        QTemporaryDir dir;
        picture(dir.filePath("wide.png"), 1000, 500, "png");
        Host h;
        h.build(dir.path());
        const QImage thumb = h.grid().cell(0)->Picture();
        QCOMPARE(thumb.size(), QSize(140, 105));
        const QColor face = h.grid().palette().color(QPalette::Button);
        QCOMPARE(QColor(thumb.pixel(70, 17)), face);  // just above (1, 18, 138, 69)
        QCOMPARE(QColor(thumb.pixel(70, 87)), face);  // just below
        QVERIFY(QColor(thumb.pixel(70, 18)) != face);
    }

    void gridSizeAndScrollRange_data()
    {
        QTest::addColumn<int>("pictures");
        QTest::addColumn<QSize>("panel");
        QTest::addColumn<bool>("scrollEnabled");
        QTest::newRow("5") << 5 << QSize(555, 117) << false;
        QTest::newRow("6") << 6 << QSize(555, 234) << false;
        QTest::newRow("15") << 15 << QSize(555, 351) << false;
        QTest::newRow("16") << 16 << QSize(555, 468) << true;
    }
    void gridSizeAndScrollRange()
    {
        QFETCH(int, pictures);
        QFETCH(QSize, panel);
        QFETCH(bool, scrollEnabled);
        QTemporaryDir dir;
        for (int i = 0; i < pictures; ++i)
            picture(dir.filePath(QStringLiteral("p%1.png").arg(i, 2, 10, QLatin1Char('0'))), 30, 20, "png");
        Host h;
        h.build(dir.path());
        QCOMPARE(h.grid().size(), panel);
        QCOMPARE(h.panel->vsbSlide->isEnabled(), scrollEnabled);
        const int inner = h.panel->picFrame->contentsRect().height();
        QCOMPARE(h.panel->vsbSlide->maximum(), qMax(0, panel.height() - inner));
        // Cells fill rows of 5, left to right.
        QCOMPARE(h.grid().cell(pictures - 1)->pos(), QPoint(((pictures - 1) % 5) * 111, ((pictures - 1) / 5) * 117));
        if (scrollEnabled) {
            QCOMPARE(h.panel->vsbSlide->singleStep(), 117);
            QCOMPARE(h.panel->vsbSlide->pageStep(), inner);
            h.panel->vsbSlide->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            QCOMPARE(h.grid().y(), -qMin(117, h.panel->vsbSlide->maximum()));
        }
    }

    void emptyFolder()
    {
        QTemporaryDir dir;
        Host h;
        bool stripShown = false;
        EveryPass pass([&] { stripShown = stripShown || h.panel->picProgress->isVisible(); });
        h.build(dir.path());
        QVERIFY(!stripShown);
        QCOMPARE(h.panel->lblCount->text(), QStringLiteral("Images: 0"));
        QCOMPARE(h.panel->state().NumberOfThumbs, 0);
        QVERIFY(!h.grid().cell(0)->isVisible());
    }

    void stopAfterTenthPicture()
    {
        QTemporaryDir dir;
        for (int i = 0; i < 50; ++i)
            picture(dir.filePath(QStringLiteral("f%1.jpg").arg(i, 2, 10, QLatin1Char('0'))), 64, 48);
        Host h;
        bool pressed = false;
        EveryPass pass([&] {
            if (!pressed && h.grid().count() == 10 && h.grid().cell(9)->isVisible()) {
                pressed = true;
                h.Command12->click();
            }
        });
        h.build(dir.path());
        QVERIFY(pressed);
        QCOMPARE(h.grid().count(), 10);
        QCOMPARE(h.panel->state().NumberOfThumbs, 10);
        QCOMPARE(h.panel->lblCount->text(), QStringLiteral("Images: 10"));
        QVERIFY(!h.stopThumbs);
        QVERIFY(h.panel->Dir1->isEnabled());
    }

    // However a build is ended while a decode is held on a worker, it ends there and then: the
    // held decode is let go only afterwards, and its late result makes no cell.
    void endDuringASlowDecode_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("stop command") << 0;
        QTest::newRow("change of mode (stopThumbs)") << 1;
        QTest::newRow("program ends") << 2;
    }
    void endDuringASlowDecode()
    {
        QFETCH(int, how);
        QTemporaryDir dir;
        for (int i = 0; i < 6; ++i)
            picture(dir.filePath(QStringLiteral("f%1.png").arg(i)), 30, 20, "png");
        GatedDecoder gate;
        gate.hold(QStringLiteral("f1.png"));
        Host h(gate.decoder());
        const auto letGo = qScopeGuard([&] { gate.releaseAll(); });  // a failing check leaves no decode held
        h.choose(dir.path());
        QTRY_VERIFY(gate.waiting(QStringLiteral("f1.png")) && h.grid().cell(0)->isVisible()
                    && h.panel->picProgress->text() == "f1.png");
        QCOMPARE(h.grid().count(), 1);
        if (how == 0)
            h.Command12->click();
        else if (how == 1)
            h.stopThumbs = true;
        else
            h.quitting.raise();
        if (how == 0)
            QVERIFY(!h.panel->builder().running());
        QTRY_VERIFY(!h.panel->builder().running());
        QVERIFY(gate.waiting(QStringLiteral("f1.png")));  // still held: the build did not wait for it
        QCOMPARE(h.panel->state().NumberOfThumbs, 1);
        QCOMPARE(h.panel->lblCount->text(), QStringLiteral("Images: 1"));
        QVERIFY(h.panel->Dir1->isEnabled());
        QVERIFY(!h.stopThumbs);

        gate.release(QStringLiteral("f1.png"));
        h.deliverLateResults();
        QCOMPARE(h.grid().count(), 1);
        QCOMPARE(h.tags(1), QStringList{"f0.png"});
        QCOMPARE(h.panel->state().NumberOfThumbs, 1);
    }

    // A new folder while a build is held mid-way (a folder dropped on the window sets Dir1 this
    // way): the new folder's grid is built and nothing of the old one remains.
    void newFolderDuringABuildReplacesIt()
    {
        QTemporaryDir old, dropped;
        for (int i = 0; i < 6; ++i)
            picture(old.filePath(QStringLiteral("a%1.png").arg(i)), 30, 20, "png");
        for (int i = 0; i < 2; ++i)
            picture(dropped.filePath(QStringLiteral("b%1.png").arg(i)), 30, 20, "png");
        GatedDecoder gate;
        gate.hold(QStringLiteral("a2.png"));
        Host h(gate.decoder());
        const auto letGo = qScopeGuard([&] { gate.releaseAll(); });  // a failing check leaves no decode held
        h.choose(old.path());
        QTRY_VERIFY(gate.waiting(QStringLiteral("a2.png")) && h.grid().count() == 2 && h.grid().cell(1)->isVisible());

        h.build(dropped.path());
        const QString folder = dropped.path() + "/";
        QCOMPARE(h.tags(h.grid().count()), (QStringList{"b0.png", "b1.png"}));
        QCOMPARE(h.panel->state().NumberOfThumbs, 2);
        QCOMPARE(h.panel->lblCount->text(), QStringLiteral("Images: 2"));
        QCOMPARE(h.sbrMain->panelText(2), folder);
        QCOMPARE(h.settings.calls.last().value, folder);
        QVERIFY(gate.waiting(QStringLiteral("a2.png")));

        gate.release(QStringLiteral("a2.png"));
        h.deliverLateResults();
        QCOMPARE(h.tags(h.grid().count()), (QStringList{"b0.png", "b1.png"}));
        QTest::mouseClick(h.grid().cell(1), Qt::LeftButton);
        QCOMPARE(h.sbrMain->panelText(2), folder + "b1.png");
        QVERIFY(QFileInfo::exists(h.panel->selectedPicturePath().value_or(QString())));
        QVERIFY(h.panel->Dir1->isEnabled());
    }

    // The decodes under way at once keep within the pool's memory: each 300 x 200 picture
    // reserves 240000 bytes beside its file (decoded straight into 32-bit pixels).
    void decodesInFlightStayWithinThePoolBudget()
    {
        QTemporaryDir dir;
        for (int i = 0; i < 8; ++i)
            picture(dir.filePath(QStringLiteral("p%1.png").arg(i)), 300, 200, "png");
        const qint64 budget = 1000000;
        Host h(decodePicture, budget);
        h.build(dir.path());
        QCOMPARE(h.panel->state().NumberOfThumbs, 8);
        QVERIFY(h.pool.budget().peak() >= 240000);
        QVERIFY(h.pool.budget().peak() <= budget);
    }

    void stopWithoutBuildDoesNotShortenTheNext()
    {
        QTemporaryDir dir;
        for (int i = 0; i < 3; ++i)
            picture(dir.filePath(QStringLiteral("f%1.jpg").arg(i)), 64, 48);
        Host h;
        h.mnuparar->trigger();
        QVERIFY(h.stopThumbs);
        h.build(dir.path());
        QCOMPARE(h.panel->state().NumberOfThumbs, 3);
    }

    void rebuildRemovesExtraCells()
    {
        QTemporaryDir big, small;
        for (int i = 0; i < 7; ++i)
            picture(big.filePath(QStringLiteral("f%1.png").arg(i)), 10, 10, "png");
        picture(small.filePath("only.png"), 10, 10, "png");
        Host h;
        h.build(big.path());
        QCOMPARE(h.grid().count(), 7);
        h.build(small.path());
        QCOMPARE(h.grid().count(), 1);
        QCOMPARE(h.grid().findChildren<ThumbCell*>().size(), 1);
        QCOMPARE(h.grid().cell(0)->Tag(), QStringLiteral("only.png"));
    }

    void clickShowsPathAndDimensions()
    {
        QTemporaryDir dir;
        picture(dir.filePath("a.png"), 30, 20, "png");
        picture(dir.filePath("b.jpg"), 1024, 768);
        Host h;
        h.build(dir.path());
        QTest::mouseClick(h.grid().cell(1), Qt::LeftButton);
        QCOMPARE(h.panel->state().selectedThumb, 1);
        QCOMPARE(h.sbrMain->panelText(2), dir.path() + "/b.jpg");
        QTRY_COMPARE(h.panel->lblDimensions->text(), QStringLiteral("1024 x 768"));
        QVERIFY(h.grid().cell(1)->isChecked());

        // A file gone since: status and selection still follow, the label keeps its text.
        QVERIFY(QFile::remove(dir.filePath("a.png")));
        QTest::mouseClick(h.grid().cell(0), Qt::LeftButton);
        QCOMPARE(h.panel->state().selectedThumb, 0);
        QCOMPARE(h.sbrMain->panelText(2), dir.path() + "/a.png");
        QTRY_VERIFY(!h.panel->measuring());
        QCOMPARE(h.panel->lblDimensions->text(), QStringLiteral("1024 x 768"));
        QVERIFY(h.messages.calls.isEmpty());
    }

    // WMF and EMF files get their drawing in the cell and their natural size on a click, as
    // the other pictures do.
    void metafileCellsShowTheirDrawingAndSize_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QSize>("natural");
        QTest::newRow("wmf") << "dibujo.wmf" << redWmf(QSize(300, 150)) << QSize(300, 150);
        QTest::newRow("emf") << "dibujo.emf" << redEmf(QSize(200, 400)) << QSize(200, 400);
    }
    void metafileCellsShowTheirDrawingAndSize()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, file);
        QFETCH(QSize, natural);
        QCOMPARE(metafile::naturalSize(file), natural);
        QTemporaryDir dir;
        QVERIFY(fixtures::writeFile(dir.filePath(name), file));
        picture(dir.filePath("foto.png"), 30, 20, "png");
        Host h;
        h.build(dir.path());
        QCOMPARE(h.tags(h.grid().count()), (QStringList{name, "foto.png"}));
        QTRY_VERIFY(!h.grid().cell(0)->Picture().isNull());
        const QImage thumb = h.grid().cell(0)->Picture();
        const QRect drawn = thumbmath::drawnRect(natural, thumb.size());
        const QColor face = h.grid().palette().color(QPalette::Button);
        // The rectangle's red in the middle, the metafile's white page near its corner, the
        // cell's face outside the drawn rectangle.
        QCOMPARE(QColor(thumb.pixel(drawn.center())), QColor(Qt::red));
        QCOMPARE(QColor(thumb.pixel(drawn.topLeft() + QPoint(2, 2))), QColor(Qt::white));
        if (drawn.left() > 0)
            QCOMPARE(QColor(thumb.pixel(drawn.left() - 1, drawn.center().y())), face);

        QTest::mouseClick(h.grid().cell(0), Qt::LeftButton);
        QTRY_COMPARE(h.panel->lblDimensions->text(),
                     QStringLiteral("%1 x %2").arg(natural.width()).arg(natural.height()));
        QVERIFY(h.messages.calls.isEmpty());
    }

    // The size comes from the picture measured on the pool (here a stand-in that gives every
    // file a size of its own); of two clicks, the older measurement never reaches the label.
    void clickSizeComesFromTheMeasuredPictureNewestClickWins()
    {
        QTemporaryDir dir;
        picture(dir.filePath("a.png"), 30, 20, "png");
        picture(dir.filePath("b.png"), 30, 20, "png");
        GatedDecoder gate;
        Host h(gate.decoder([](const QString& path, const PictureRequest& request, DecodeBudget* budget) {
            auto loaded = decodePicture(path, request, budget);
            if (loaded)
                loaded->natural = QFileInfo(path).fileName() == "a.png" ? QSize(4000, 3000) : QSize(6000, 4000);
            return loaded;
        }));
        const auto letGo = qScopeGuard([&] { gate.releaseAll(); });  // a failing check leaves no decode held
        h.build(dir.path());
        gate.hold(QStringLiteral("a.png"));
        QTest::mouseClick(h.grid().cell(0), Qt::LeftButton);
        QTRY_VERIFY(gate.waiting(QStringLiteral("a.png")));
        QTest::mouseClick(h.grid().cell(1), Qt::LeftButton);
        QTRY_COMPARE(h.panel->lblDimensions->text(), QStringLiteral("6000 x 4000"));
        gate.release(QStringLiteral("a.png"));
        h.deliverLateResults();
        QCOMPARE(h.panel->lblDimensions->text(), QStringLiteral("6000 x 4000"));
        QCOMPARE(h.panel->state().selectedThumb, 1);
    }

    void rightClickSelectsAndPopsTheViewsMenu()
    {
        QTemporaryDir dir;
        picture(dir.filePath("a.png"), 30, 20, "png");
        picture(dir.filePath("b.png"), 40, 20, "png");
        Host h;
        h.build(dir.path());
        QTest::mouseClick(h.grid().cell(1), Qt::RightButton);
        QCOMPARE(h.panel->state().selectedThumb, 1);
        QTRY_COMPARE(h.panel->lblDimensions->text(), QStringLiteral("40 x 20"));
        QCOMPARE(h.popups.size(), 1);
        QCOMPARE(h.popups.first().first, &h.mnuvis);
        QCOMPARE(h.popups.first().second, h.View1);
        // Middle button: nothing.
        QTest::mouseClick(h.grid().cell(0), Qt::MiddleButton);
        QCOMPARE(h.popups.size(), 1);
        QCOMPARE(h.panel->state().selectedThumb, 1);
    }

    void fiveThousandCellsScrollToTheLast()
    {
        Host h;
        QImage tiny(140, 105, QImage::Format_RGB32);
        tiny.fill(Qt::darkGreen);
        h.grid().resetToOne();
        for (int k = 0; k < 5000; ++k)
            h.grid().setCell(k, QStringLiteral("f%1.jpg").arg(k), tiny, QStringLiteral("f%1.jpg").arg(k));
        h.grid().show();
        QCOMPARE(h.grid().height(), 1000 * 117);
        h.panel->vsbSlide->setValue(h.panel->vsbSlide->maximum());
        // The last row now sits at the bottom of the viewport, where a click reaches it.
        ThumbCell* last = h.grid().cell(4999);
        const QRect inFrame(last->mapTo(h.panel->picFrame, QPoint(0, 0)), last->size());
        QCOMPARE(inFrame.bottom(), h.panel->picFrame->contentsRect().bottom());
        QTest::mouseClick(last, Qt::LeftButton);
        QCOMPARE(h.panel->state().selectedThumb, 4999);
    }

    // Only the cells near the view hold pictures; scrolled to, the far ones get theirs again
    // (from the cache the build filled) and the ones left behind drop theirs.
    void cellsFarFromTheViewHoldNoPicture()
    {
        QTemporaryDir dir;
        const int pictures = 150;  // 30 rows; the view shows under 4
        for (int i = 0; i < pictures; ++i)
            picture(dir.filePath(QStringLiteral("p%1.png").arg(i, 3, 10, QLatin1Char('0'))), 40 + i % 7, 30, "png");
        Host h;
        h.build(dir.path());
        QCOMPARE(h.panel->state().NumberOfThumbs, pictures);
        auto held = [&] {
            QList<int> out;
            for (int i = 0; i < pictures; ++i)
                if (!h.grid().cell(i)->Picture().isNull())
                    out << i;
            return out;
        };
        const QList<int> atTop = held();
        QVERIFY(atTop.contains(0));
        QVERIFY(!atTop.contains(pictures - 1));
        QVERIFY2(atTop.size() <= 60, qPrintable(QString::number(atTop.size())));

        h.panel->vsbSlide->setValue(h.panel->vsbSlide->maximum());
        QTRY_VERIFY(!h.grid().cell(pictures - 1)->Picture().isNull());
        QTRY_VERIFY(!held().contains(0));
        QVERIFY(held().size() <= 60);
        // What comes back is the cell's own thumbnail.
        const QColor face = h.grid().palette().color(QPalette::Button);
        const QString last = dir.filePath(h.grid().cell(pictures - 1)->Tag());
        QCOMPARE(h.grid().cell(pictures - 1)->Picture(), renderThumbnail(last, face)->image);
        // And back at the top, the first ones again.
        h.panel->vsbSlide->setValue(0);
        QTRY_VERIFY(!h.grid().cell(0)->Picture().isNull());
        QCOMPARE(h.grid().cell(0)->Picture(), renderThumbnail(dir.filePath("p000.png"), face)->image);
    }

    // The cells keep what the build drew until the next build: scrolled away and back, a cell
    // whose file was replaced or deleted in between shows the thumbnail the build made, for a
    // file the cache covers (a big one, drawn from its entry) and for one it does not (a small
    // one) alike, even when the cache entries are gone too.
    void scrolledBackCellsShowWhatTheBuildDrew()
    {
        QTemporaryDir dir;
        const QByteArray first = coveredJpeg(1), second = coveredJpeg(2);
        QVERIFY(first.size() >= ThumbCache::kWorthBytes);
        QVERIFY(fixtures::writeFile(dir.filePath("a0.jpg"), first));
        QVERIFY(fixtures::writeFile(dir.filePath("a1.jpg"), second));
        const int pictures = 150;  // 30 rows; the view shows under 4
        for (int i = 2; i < pictures; ++i)
            picture(dir.filePath(QStringLiteral("p%1.png").arg(i, 3, 10, QLatin1Char('0'))), 40 + i % 7, 30, "png");
        Host h;
        h.build(dir.path());
        h.build(dir.path());  // the big files' cells now come from their cache entries
        QCOMPARE(h.panel->state().NumberOfThumbs, pictures);
        QList<QImage> built;
        for (int i = 0; i < 4; ++i) {
            QVERIFY(!h.grid().cell(i)->Picture().isNull());
            built << h.grid().cell(i)->Picture();
        }
        h.panel->vsbSlide->setValue(h.panel->vsbSlide->maximum());
        QTRY_VERIFY(h.grid().cell(0)->Picture().isNull() && h.grid().cell(3)->Picture().isNull());

        replace(dir.filePath("a0.jpg"), second);
        QVERIFY(QFile::remove(dir.filePath("a1.jpg")));
        QByteArray png;
        {
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            QVERIFY(fixtures::quadrants(30, 90).save(&buffer, "png"));
        }
        replace(dir.filePath("p002.png"), png);
        QVERIFY(QFile::remove(dir.filePath("p003.png")));
        QVERIFY(QDir(ThumbCache::defaultRoot()).removeRecursively());

        h.panel->vsbSlide->setValue(0);
        for (int i = 0; i < 4; ++i) {
            QTRY_VERIFY2(!h.grid().cell(i)->Picture().isNull(), qPrintable(h.grid().cell(i)->Tag()));
            QVERIFY2(h.grid().cell(i)->Picture() == built[i], qPrintable(h.grid().cell(i)->Tag()));
        }
        QCOMPARE(h.panel->state().NumberOfThumbs, pictures);
        QCOMPARE(h.panel->state().thumbPath, dir.path() + "/");
        QCOMPARE(h.tags(2), (QStringList{"a0.jpg", "a1.jpg"}));

        // The next build shows the folder as it is now.
        h.build(dir.path());
        QCOMPARE(h.panel->state().NumberOfThumbs, pictures - 2);
        QCOMPARE(h.tags(2), (QStringList{"a0.jpg", "p002.png"}));
        QVERIFY(h.grid().cell(0)->Picture() != built[0]);
        QVERIFY(h.grid().cell(1)->Picture() != built[2]);
    }

    // A cache folder that cannot be used (here a file stands where it should be): the build
    // goes on without it and makes every cell.
    void buildsWithoutAnUsableCache()
    {
        QTemporaryDir dir;
        for (int i = 0; i < 3; ++i)
            picture(dir.filePath(QStringLiteral("f%1.jpg").arg(i)), 64, 48);
        const QString blocked = qEnvironmentVariable("XDG_CACHE_HOME") + "/thumbnails";
        QVERIFY(!QFileInfo::exists(blocked) || QDir(blocked).removeRecursively());
        QVERIFY(fixtures::writeFile(blocked, "in the way"));
        Host h;
        h.build(dir.path());
        QFile::remove(blocked);
        QCOMPARE(h.panel->state().NumberOfThumbs, 3);
        QCOMPARE(h.panel->lblCount->text(), QStringLiteral("Images: 3"));
        const QColor face = h.grid().palette().color(QPalette::Button);
        QCOMPARE(h.grid().cell(2)->Picture(), renderThumbnail(dir.filePath("f2.jpg"), face)->image);
        QVERIFY(h.messages.calls.isEmpty());
    }

    // Entries other programs left make cells only for files the program reads: a PPM, a TGA
    // and a cut JPEG are skipped as unreadable files are; a whole JPEG is drawn from its entry.
    void foreignEntriesOnlyForFilesItReads()
    {
        QTemporaryDir dir;
        // Noise, so that the files are big enough for the cache to cover them.
        QImage photo(1000, 750, QImage::Format_RGB32);
        QRandomGenerator noise(7);
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x)
                photo.setPixel(x, y, noise.generate() | 0xff000000u);
        QByteArray jpeg;
        {
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            QVERIFY(photo.save(&buffer, "jpeg", 95));
        }
        QByteArray rgb;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                const QRgb p = photo.pixel(x, y);
                rgb += char(qRed(p)), rgb += char(qGreen(p)), rgb += char(qBlue(p));
            }
        QByteArray tga(18, '\0');
        tga[2] = 2;  // true colour, uncompressed
        tga[12] = char(800 & 0xff), tga[13] = char(800 >> 8), tga[14] = char(600 & 0xff), tga[15] = char(600 >> 8);
        tga[16] = 24;
        const QList<QPair<QString, QByteArray>> files{{"a.ppm", "P6\n800 600\n255\n" + rgb},
                                                      {"b.tga", tga + rgb},
                                                      {"c.jpg", jpeg.left(jpeg.size() * 3 / 4)},
                                                      {"d.jpg", jpeg}};
        for (const auto& [name, bytes] : files) {
            QVERIFY(bytes.size() >= ThumbCache::kWorthBytes);
            QVERIFY(fixtures::writeFile(dir.filePath(name), bytes));
            foreignEntry(dir.filePath(name), Qt::blue);
        }
        Host h;
        h.build(dir.path());
        QCOMPARE(h.panel->lblCount->text(), QStringLiteral("Images: 1"));
        QCOMPARE(h.tags(h.grid().count()), QStringList{"d.jpg"});
        QTRY_VERIFY(!h.grid().cell(0)->Picture().isNull());
        QCOMPARE(QColor(h.grid().cell(0)->Picture().pixel(70, 52)), QColor(Qt::blue));
        QVERIFY(h.messages.calls.isEmpty());
    }

    void selectedPicturePath()
    {
        QTemporaryDir dir;
        picture(dir.filePath("a.png"), 30, 20, "png");
        picture(dir.filePath("b.png"), 30, 20, "png");
        Host h;
        h.build(dir.path());
        QTest::mouseClick(h.grid().cell(1), Qt::LeftButton);
        QCOMPARE(h.panel->selectedPicturePath().value_or(QString()), dir.path() + "/b.png");
        QVERIFY(QFile::remove(dir.filePath("b.png")));
        h.build(dir.path());  // rebuild with one picture: selection now past the last cell
        QCOMPARE(h.panel->state().selectedThumb, 1);
        QCOMPARE(h.panel->selectedPicturePath().value_or(QString()), dir.path() + "/");
    }
};

QTEST_MAIN(TstThumbPanel)
#include "tst_thumbpanel.moc"
