// The thumbnail panel and its builder over real folders made at test time.
#include "browse/FramethumbPanel.h"
#include "browse/ThumbCell.h"
#include "browse/ThumbGrid.h"
#include "browse/ThumbProgress.h"
#include "browse/ThumbRenderer.h"
#include "platform/DirListBox.h"
#include "platform/FileListBox.h"
#include "platform/PanelStatusBar.h"
#include "platform/QuitFlag.h"
#include "support/FakeMessageBoxes.h"
#include "support/FakeSettingsStore.h"
#include "support/PictureFixtures.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace {

// The main window's pieces the panel uses.
struct Host {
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

    Host()
    {
        window.resize(800, 520);
        Framethumb->setGeometry(0, 0, 793, 457);
        sbrMain->setGeometry(0, 470, 780, 20);
        View1->setEnabled(false);
        panel = new FramethumbPanel(FramethumbControls{Framethumb, sbrMain, Command12, View1, mnuparar, &mnuvis, stopThumbs, quitting},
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
    void choose(const QString& folder) { QVERIFY(bool(panel->Dir1->setPath(folder))); }
};

void picture(const QString& path, int w, int h, const char* format = "jpeg")
{
    QVERIFY(fixtures::save(fixtures::quadrants(w, h), path, format));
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
        QVERIFY(h.panel->filHidden->isHidden());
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
        h.choose(dir.path());

        QCOMPARE(progressTexts, (QStringList{".hidden.jpg", "a.jpg", "b.png", "c.bmp", "d.jpg", "dibujo.icono.jpg", "e.CUR"}));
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
        QCOMPARE(h.settings.calls.first(),
                 (FakeSettingsStore::Call{"Nimbora", "Settings", "Last Path", folder}));
        QCOMPARE(h.panel->state().thumbPath, folder);
    }

    void cellsAreTheDrawnThumbnails()
    {
        QTemporaryDir dir;
        picture(dir.filePath("wide.png"), 1000, 500, "png");
        Host h;
        h.choose(dir.path());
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
        h.choose(dir.path());
        QCOMPARE(h.grid().size(), panel);
        QCOMPARE(h.panel->vsbSlide->isEnabled(), scrollEnabled);
        const int inner = h.panel->picFrame->contentsRect().height();
        QCOMPARE(h.panel->vsbSlide->maximum(), qMax(0, panel.height() - inner));
        // Cells fill rows of 5, left to right.
        QCOMPARE(h.grid().cell(pictures - 1)->pos(),
                 QPoint(((pictures - 1) % 5) * 111, ((pictures - 1) / 5) * 117));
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
        h.choose(dir.path());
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
        h.choose(dir.path());
        QVERIFY(pressed);
        QCOMPARE(h.grid().count(), 10);
        QCOMPARE(h.panel->state().NumberOfThumbs, 10);
        QCOMPARE(h.panel->lblCount->text(), QStringLiteral("Images: 10"));
        QVERIFY(!h.stopThumbs);
        QVERIFY(h.panel->Dir1->isEnabled());
    }

    void stopWithoutBuildDoesNotShortenTheNext()
    {
        QTemporaryDir dir;
        for (int i = 0; i < 3; ++i)
            picture(dir.filePath(QStringLiteral("f%1.jpg").arg(i)), 64, 48);
        Host h;
        h.mnuparar->trigger();
        QVERIFY(h.stopThumbs);
        h.choose(dir.path());
        QCOMPARE(h.panel->state().NumberOfThumbs, 3);
    }

    void rebuildRemovesExtraCells()
    {
        QTemporaryDir big, small;
        for (int i = 0; i < 7; ++i)
            picture(big.filePath(QStringLiteral("f%1.png").arg(i)), 10, 10, "png");
        picture(small.filePath("only.png"), 10, 10, "png");
        Host h;
        h.choose(big.path());
        QCOMPARE(h.grid().count(), 7);
        h.choose(small.path());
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
        h.choose(dir.path());
        QTest::mouseClick(h.grid().cell(1), Qt::LeftButton);
        QCOMPARE(h.panel->state().selectedThumb, 1);
        QCOMPARE(h.sbrMain->panelText(2), dir.path() + "/b.jpg");
        QCOMPARE(h.panel->lblDimensions->text(), QStringLiteral("1024 x 768"));
        QVERIFY(h.grid().cell(1)->isChecked());

        // A file gone since: status and selection still follow, the label keeps its text.
        QVERIFY(QFile::remove(dir.filePath("a.png")));
        QTest::mouseClick(h.grid().cell(0), Qt::LeftButton);
        QCOMPARE(h.panel->state().selectedThumb, 0);
        QCOMPARE(h.sbrMain->panelText(2), dir.path() + "/a.png");
        QCOMPARE(h.panel->lblDimensions->text(), QStringLiteral("1024 x 768"));
        QVERIFY(h.messages.calls.isEmpty());
    }

    void rightClickSelectsAndPopsTheViewsMenu()
    {
        QTemporaryDir dir;
        picture(dir.filePath("a.png"), 30, 20, "png");
        picture(dir.filePath("b.png"), 40, 20, "png");
        Host h;
        h.choose(dir.path());
        QTest::mouseClick(h.grid().cell(1), Qt::RightButton);
        QCOMPARE(h.panel->state().selectedThumb, 1);
        QCOMPARE(h.panel->lblDimensions->text(), QStringLiteral("40 x 20"));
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
        h.choose(dir.path());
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
        h.choose(dir.path());
        QFile::remove(blocked);
        QCOMPARE(h.panel->state().NumberOfThumbs, 3);
        QCOMPARE(h.panel->lblCount->text(), QStringLiteral("Images: 3"));
        const QColor face = h.grid().palette().color(QPalette::Button);
        QCOMPARE(h.grid().cell(2)->Picture(), renderThumbnail(dir.filePath("f2.jpg"), face)->image);
        QVERIFY(h.messages.calls.isEmpty());
    }

    void selectedPicturePath()
    {
        QTemporaryDir dir;
        picture(dir.filePath("a.png"), 30, 20, "png");
        picture(dir.filePath("b.png"), 30, 20, "png");
        Host h;
        h.choose(dir.path());
        QTest::mouseClick(h.grid().cell(1), Qt::LeftButton);
        QCOMPARE(h.panel->selectedPicturePath().value_or(QString()), dir.path() + "/b.png");
        QVERIFY(QFile::remove(dir.filePath("b.png")));
        h.choose(dir.path());  // rebuild with one picture: selection now past the last cell
        QCOMPARE(h.panel->state().selectedThumb, 1);
        QCOMPARE(h.panel->selectedPicturePath().value_or(QString()), dir.path() + "/");
    }
};

QTEST_MAIN(TstThumbPanel)
#include "tst_thumbpanel.moc"
