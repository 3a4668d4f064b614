// The playlist panel: adding, removing, clearing, selecting, the start command and a whole show
// driven tick by tick through the timer.
#include "platform/DirListBox.h"
#include "platform/FileListBox.h"
#include "platform/PictureBox.h"
#include "platform/UpDown.h"
#include "platform/VbListBox.h"
#include "slideshow/SlideshowPanel.h"
#include "slideshow/slideform.h"
#include "support/FakeMessageBoxes.h"
#include "support/FakeSettingsStore.h"
#include "support/HeldPool.h"
#include "support/PictureFixtures.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// The panel is declared last, so it is built after the frame, timer, pool and fakes it is given,
// and it is destroyed before any of them.
struct Rig {
    QFrame frame;
    QTimer timer;
    FakeMessageBoxes messages;
    FakeSettingsStore settings;
    HeldPool held;
    SlideshowPanel panel{frame, timer, held.pool, messages, settings, nullptr};

    Rig() { frame.resize(793, 457); }

    // Opens a folder in the panel's folder box; tests wrap this in QVERIFY so that a folder which
    // cannot be opened fails before any list is read.
    bool openFolder(const QString& folder) { return bool(panel.Dirshow->setPath(folder)); }
    // Only ever sets selection, never clears it, so rows chosen earlier stay chosen; names that
    // are absent from the file list are ignored.
    void select(const QStringList& names)
    {
        for (int i = 0; i < panel.File1show->ListCount(); ++i)
            if (names.contains(panel.File1show->List(i)))
                panel.File1show->setSelected(i, true);
    }
    // Reads the playlist rows in display order. On a fresh panel the only row is the "List1show"
    // placeholder.
    QStringList playlist() const
    {
        QStringList out;
        for (int i = 0; i < panel.List1show->ListCount(); ++i)
            out << panel.List1show->List(i);
        return out;
    }
    // Plays the whole playlist into it; the pause is long enough never to end on its own.
    void addAll(const QString& folder)
    {
        QVERIFY(openFolder(folder));
        // Selects every listed file, then appends all of them to the playlist.
        panel.selectAll();
        panel.addSelected();
        // The panel turns "600" seconds into a 600000 ms timer interval.
        panel.Text1show->setText(QStringLiteral("600"));
    }
    // Emits the timer's timeout signal directly, so the panel's tick handler runs at once in this
    // thread without waiting for the interval, whether or not the timer is active.
    void tick() { QVERIFY(QMetaObject::invokeMethod(&timer, "timeout")); }
    int fileSelectionCount() const
    {
        int n = 0;
        for (int i = 0; i < panel.File1show->ListCount(); ++i)
            n += panel.File1show->Selected(i) ? 1 : 0;
        return n;
    }
};

// Each file is saved as a BMP of the given size, and its full path is returned in the order of the
// names. Tests give each picture a different width so that the width shown reveals which picture
// is on screen. The paths use a single "/" so they equal the playlist entries.
QStringList makePictures(const QString& folder, const QStringList& names, QSize size = {8, 6})
{
    QStringList paths;
    for (const QString& n : names) {
        const QString p = folder + "/" + n;
        fixtures::save(fixtures::quadrants(size.width(), size.height()), p, "BMP");
        paths << p;
    }
    return paths;
}

// The refusal text is compared character for character with what the panel passes to the message
// box.
const QString kTwoPicturesMessage = "Tenes que selecionar como minimo 2 imagenes para  iniciar el Show";

}  // namespace

class TestSlideshowPanel : public QObject {
    Q_OBJECT
private slots:
    // Checks a freshly built panel: the placeholder row, a count of zero, "1" second, the path
    // checkbox on, a 0..10 up-down range, the captions and the fixed positions.
    void startsWithDesignValues()
    {
        Rig rig;
        QCOMPARE(rig.playlist(), QStringList{"List1show"});
        QCOMPARE(rig.panel.state().showCount, 0);
        QCOMPARE(rig.panel.Text1show->text(), QString("1"));
        QVERIFY(rig.panel.Check1->isChecked());
        QCOMPARE(rig.panel.UpDown1->Min(), 0);
        QCOMPARE(rig.panel.UpDown1->Max(), 10);
        QCOMPARE(rig.panel.Commandini->text(), QString("Iniciar &Show"));
        QCOMPARE(rig.panel.Commandini->toolTip(), QString("Iniciar el Show ! "));
        QCOMPARE(rig.panel.List1show->geometry(), QRect(168, 64, 617, 329));
        QCOMPARE(rig.panel.Commanddst->geometry(), QRect(272, 8, 81, 33));
        // The deselect button sits inside FrameShowcmd, so its geometry is relative to that frame,
        // not to the panel.
        QCOMPARE(rig.panel.Commanddst->parentWidget(), rig.panel.FrameShowcmd);
        const QStringList captions = {"Agregar", "Remover", "Borrar", "Seleccionar Todo", "Deseleccionar Todo"};
        const QList<QPushButton*> buttons = {rig.panel.Commandagre, rig.panel.Commandremo, rig.panel.Commandbor,
                                             rig.panel.Commandst, rig.panel.Commanddst};
        for (int i = 0; i < buttons.size(); ++i)
            QCOMPARE(buttons[i]->text(), captions[i]);
    }

    // In the program's lettering the hint takes four lines; the last, "Iniciar(Abajo).", shows
    // whole, and the label stays clear of the playlist.
    void hintShowsWhole()
    {
        const QFont before = QApplication::font();
        // The scope guard puts the application font back even when a check below fails and returns
        // early.
        const auto restore = qScopeGuard([&] { QApplication::setFont(before); });
        // The substitution maps the face to an installed one, so the metrics are real on systems
        // without the original face.
        QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
        QFont lettering(QStringLiteral("MS Sans Serif"));
        lettering.setPointSizeF(8.25);
        QApplication::setFont(lettering);
        Rig rig;
        const QLabel* hint = rig.panel.Label7;
        QVERIFY(hint->text().endsWith(QStringLiteral("Iniciar(Abajo).")));
        // A 1000-pixel-tall box at the label's own width bounds the text only by word wrapping, so
        // the height it returns is what the label must hold.
        const QRect needed = hint->fontMetrics().boundingRect(
            QRect(0, 0, hint->width(), 1000), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, hint->text());
        QCOMPARE(hint->geometry().topLeft(), QPoint(544, 8));
        QCOMPARE(hint->width(), 233);
        QVERIFY2(needed.height() <= hint->height(),
                 qPrintable(QStringLiteral("%1 > %2").arg(needed.height()).arg(hint->height())));
        // Strictly less than the playlist's top, so the hint and the playlist do not overlap.
        QVERIFY(hint->geometry().bottom() < rig.panel.List1show->geometry().top());
    }

    void fileListOffersTheShowPattern()
    {
        QTemporaryDir dir;
        // Empty files are enough, because the file list filters by name alone; none of their
        // contents is read.
        for (const char* name : {"a.bmp", "b.emf", "c.dqv", "d.JPG", "e.png", "f.wmf", "g.jpe", "h.NEF", "i.dng"}) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        Rig rig;
        QVERIFY(rig.openFolder(dir.path()));
        QStringList listed;
        for (int i = 0; i < rig.panel.File1show->ListCount(); ++i)
            listed << rig.panel.File1show->List(i);
        // b.emf and e.png are left out; the rest stay in name order with their case unchanged.
        QCOMPARE(listed, (QStringList{"a.bmp", "c.dqv", "d.JPG", "f.wmf", "g.jpe", "h.NEF", "i.dng"}));
    }

    void addingReplacesThePlaceholderThenAppends()
    {
        QTemporaryDir one, two;
        const QStringList first = makePictures(one.path(), {"a.bmp", "b.bmp", "c.bmp", "d.bmp"});
        const QStringList second = makePictures(two.path(), {"x.bmp", "y.bmp", "z.bmp"});
        Rig rig;
        rig.frame.show();
        QVERIFY(rig.openFolder(one.path()));
        // Skipping b.bmp shows that only the chosen files are added, and in list order.
        rig.select({"a.bmp", "c.bmp", "d.bmp"});
        rig.panel.Commandagre->click();
        // The placeholder is gone: the first add replaces it instead of appending after it.
        QCOMPARE(rig.playlist(), (QStringList{first[0], first[2], first[3]}));
        QCOMPARE(rig.panel.state().showCount, 3);
        // The folder is stored with one trailing slash added.
        QCOMPARE(rig.panel.state().showFolder, one.path() + "/");
        QCOMPARE(rig.fileSelectionCount(), 0);

        QVERIFY(rig.openFolder(two.path()));
        rig.select({"x.bmp", "z.bmp"});
        // The selected playlist row must come out unselected after the add.
        rig.panel.List1show->setSelected(0, true);
        rig.panel.addSelected();
        QCOMPARE(rig.playlist(), (QStringList{first[0], first[2], first[3], second[0], second[2]}));
        QCOMPARE(rig.panel.state().showCount, 5);
        QCOMPARE(rig.fileSelectionCount(), 0);
        QVERIFY(!rig.panel.List1show->Selected(0));
        // The newest entry, row 4, must be scrolled into view.
        QVERIFY(rig.panel.List1show->viewport()->rect().intersects(
            rig.panel.List1show->visualItemRect(rig.panel.List1show->item(4))));
    }

    void longPlaylistScrollsToItsEnd()
    {
        QTemporaryDir dir;
        QStringList names;
        // Zero-padded names keep the alphabetical order equal to the numeric order, so p00 is
        // first and p59 last.
        for (int i = 0; i < 60; ++i)
            names << QString("p%1.bmp").arg(i, 2, 10, QChar('0'));
        makePictures(dir.path(), names, {2, 2});
        Rig rig;
        rig.frame.show();
        QVERIFY(rig.openFolder(dir.path()));
        rig.panel.Commandst->click();
        QCOMPARE(rig.fileSelectionCount(), 60);
        rig.panel.Commandagre->click();
        QCOMPARE(rig.playlist().size(), 60);
        QCOMPARE(rig.playlist().first(), dir.path() + "/p00.bmp");
        QCOMPARE(rig.playlist().last(), dir.path() + "/p59.bmp");
        // A top index above zero proves that the list scrolled to reach the last of the 60 rows.
        QVERIFY(rig.panel.List1show->TopIndex() > 0);
        QVERIFY(rig.panel.List1show->viewport()->rect().intersects(
            rig.panel.List1show->visualItemRect(rig.panel.List1show->item(59))));
    }

    void selectAndDeselectAll()
    {
        QTemporaryDir dir;
        makePictures(dir.path(), {"a.bmp", "b.bmp", "c.bmp"});
        Rig rig;
        QVERIFY(rig.openFolder(dir.path()));
        rig.panel.Commandst->click();
        QCOMPARE(rig.fileSelectionCount(), 3);
        rig.panel.Commanddst->click();
        QCOMPARE(rig.fileSelectionCount(), 0);
    }

    void sameFileTwiceGivesTwoEntries()
    {
        QTemporaryDir dir;
        const QStringList paths = makePictures(dir.path(), {"a.bmp"});
        Rig rig;
        QVERIFY(rig.openFolder(dir.path()));
        // The add clears the file selection, so the file is selected again before the second add;
        // duplicates are kept.
        for (int i = 0; i < 2; ++i) {
            rig.select({"a.bmp"});
            rig.panel.addSelected();
        }
        QCOMPARE(rig.playlist(), (QStringList{paths[0], paths[0]}));
        QCOMPARE(rig.panel.state().showCount, 2);
    }

    void borrarRemovesEverySelectedEntry()
    {
        QTemporaryDir dir;
        const QStringList p = makePictures(dir.path(), {"a.bmp", "b.bmp", "c.bmp", "d.bmp", "e.bmp"});
        Rig rig;
        QVERIFY(rig.openFolder(dir.path()));
        rig.panel.selectAll();
        rig.panel.addSelected();
        // Rows 1, 2 and 4 of five are chosen, so only p[0] and p[3] should survive.
        rig.panel.List1show->setSelected(1, true);
        rig.panel.List1show->setSelected(2, true);
        rig.panel.List1show->setSelected(4, true);
        rig.panel.Commandbor->click();
        QCOMPARE(rig.playlist(), (QStringList{p[0], p[3]}));
        QCOMPARE(rig.panel.state().showCount, 2);
        QVERIFY(QFile::exists(p[1]));  // nothing on disk is touched
        // The next add appends after the survivors.
        rig.select({"e.bmp"});
        rig.panel.addSelected();
        QCOMPARE(rig.playlist(), (QStringList{p[0], p[3], p[4]}));
    }

    void borrarOnThePlaceholderKeepsTheCountAtZero()
    {
        QTemporaryDir dir;
        const QStringList p = makePictures(dir.path(), {"a.bmp", "b.bmp"});
        Rig rig;
        // The placeholder is the only row here; deleting it leaves the list empty while the count
        // stays 0 and does not go negative.
        rig.panel.List1show->setSelected(0, true);
        rig.panel.deleteSelected();
        QCOMPARE(rig.panel.List1show->ListCount(), 0);
        QCOMPARE(rig.panel.state().showCount, 0);
        QVERIFY(rig.openFolder(dir.path()));
        rig.panel.selectAll();
        rig.panel.addSelected();
        // After an empty list, the add fills it with exactly the two paths, with no placeholder to
        // replace.
        QCOMPARE(rig.playlist(), p);
        QCOMPARE(rig.panel.state().showCount, 2);
    }

    void removerEmptiesThePlaylist()
    {
        QTemporaryDir dir;
        makePictures(dir.path(), {"a.bmp", "b.bmp"});
        Rig rig;
        QVERIFY(rig.openFolder(dir.path()));
        rig.panel.selectAll();
        rig.panel.addSelected();
        rig.panel.Commandremo->click();
        QCOMPARE(rig.panel.List1show->ListCount(), 0);
        QCOMPARE(rig.panel.state().showCount, 0);
    }

    // An entries value of -1 means the placeholder is untouched, 0 means emptied by removeAll, and
    // 1 means one real file. The seconds include "abc" to show that the refusal does not depend on
    // them.
    void startWithFewerThanTwoEntries_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<QString>("seconds");
        QTest::newRow("after Remover") << 0 << "abc";
        QTest::newRow("one entry") << 1 << "45";
        QTest::newRow("placeholder only") << -1 << "3";
    }
    void startWithFewerThanTwoEntries()
    {
        QFETCH(int, entries);
        QFETCH(QString, seconds);
        QTemporaryDir dir;
        makePictures(dir.path(), {"a.bmp"});
        Rig rig;
        bool opened = false;
        // The runner stands in for the modal loop; the flag records whether a show window would
        // have been run.
        rig.panel.setModalRunner([&](slideform&) { opened = true; });
        if (entries >= 0) {
            rig.panel.removeAll();
            QVERIFY(rig.openFolder(dir.path()));
            if (entries == 1) {
                rig.panel.selectAll();
                rig.panel.addSelected();
            }
        }
        rig.panel.Text1show->setText(seconds);
        rig.panel.Commandini->click();
        // A refused start opens no window, leaves the timer stopped and shows exactly one message
        // with an Ok button.
        QVERIFY(!opened);
        QVERIFY(!rig.timer.isActive());
        QCOMPARE(rig.messages.calls.size(), 1);
        QCOMPARE(rig.messages.calls[0].text, kTwoPicturesMessage);
        QCOMPARE(rig.messages.calls[0].title, QString("Nimbora -"));
        QCOMPARE(rig.messages.calls[0].icon, msgbox::Icon::Information);
        QCOMPARE(rig.messages.calls[0].buttons, msgbox::Buttons::Ok);
        // The seconds are saved as typed, whatever the count.
        QCOMPARE(rig.settings.calls,
                 (QList<FakeSettingsStore::Call>{{"Solvanta", "Nimbora -", "Show de imagenes: Tiempo", seconds}}));
    }

    void upDownWritesTheSecondsBox()
    {
        Rig rig;
        // Stepping up from the starting value still leaves the box at "1".
        rig.panel.UpDown1->stepUp();
        QCOMPARE(rig.panel.Text1show->text(), QString("1"));
        rig.panel.UpDown1->setValue(7);
        QCOMPARE(rig.panel.Text1show->text(), QString("7"));
        rig.panel.UpDown1->setValue(25);
        // Values above Max are clamped: 25 becomes 10.
        QCOMPARE(rig.panel.Text1show->text(), QString("10"));
        // Not bound: typing leaves the control's value alone.
        rig.panel.Text1show->setText("30");
        QCOMPARE(rig.panel.UpDown1->Value(), 10);
    }

    void folderWithOneSlash_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("expected");
        // A folder that already ends in "/" is left as it is, so the root stays "/"; the others
        // gain exactly one slash.
        QTest::newRow("root") << "/"
                              << "/";
        QTest::newRow("mount point with slash") << "/media/usb/"
                                                << "/media/usb/";
        QTest::newRow("folder") << "/home/ana/fotos"
                                << "/home/ana/fotos/";
    }
    void folderWithOneSlash()
    {
        QFETCH(QString, folder);
        QFETCH(QString, expected);
        QCOMPARE(SlideshowPanel::folderWithSlash(folder), expected);
        // Joining a file name therefore never gives a doubled or a missing slash.
        QCOMPARE(SlideshowPanel::folderWithSlash(folder) + "a.bmp", expected + "a.bmp");
    }

    // Each row ends the show by clicking a different part of the show window; the path checkbox
    // decides whether the label shows each entry.
    void aShowPlaysInOrderFromMemoryAndStopsOnAClick_data()
    {
        QTest::addColumn<bool>("showPath");
        QTest::addColumn<QString>("clickOn");
        QTest::newRow("path on, click the label") << true << "Label1show";
        QTest::newRow("path off, click the picture") << false << "Image1";
        QTest::newRow("path on, click the window") << true << "slideform";
    }
    void aShowPlaysInOrderFromMemoryAndStopsOnAClick()
    {
        QFETCH(bool, showPath);
        QFETCH(QString, clickOn);
        QTemporaryDir dir;
        // The widths 10, 20 and 30 tell the three pictures apart on screen.
        const QStringList p = makePictures(dir.path(), {"a.bmp"}, {10, 10});
        makePictures(dir.path(), {"b.bmp"}, {20, 10});
        makePictures(dir.path(), {"c.bmp"}, {30, 10});
        Rig rig;
        QVERIFY(rig.openFolder(dir.path()));
        rig.panel.selectAll();
        rig.panel.addSelected();
        const QStringList entries = rig.playlist();
        rig.panel.Check1->setChecked(showPath);
        // Long enough never to end on its own while the test waits for a picture to be read.
        rig.panel.Text1show->setText("600");

        bool ran = false;
        rig.panel.setModalRunner([&](slideform& form) {
            QCOMPARE(rig.panel.showWindow(), &form);
            // The start command arms a 100 ms timer before the window is shown.
            QCOMPARE(rig.timer.interval(), 100);  // armed by the start command
            form.show();
            QCOMPARE(form.windowTitle(), QString("Nimbora : Modo Show    - clic con el ratón para salir -"));
            QVERIFY(form.windowState() & Qt::WindowMaximized);
            QCOMPARE(form.Label1show->text(), QString("Cargando, Espere Por Favor..."));
            QVERIFY(form.Image1->Picture().isNull());
            QCOMPARE(form.Image1->pos(), QPoint(0, 24));
            // Showing the window re-arms the timer with the typed pause: 600 seconds times 1000
            // gives 600000 ms.
            QCOMPARE(rig.timer.interval(), 600000);
            QVERIFY(rig.timer.isActive());
            const QList<int> widths = {10, 20, 30};
            // Ticks 0 to 2 are the first pass and wait for each read; at tick 3 every file is
            // deleted, so ticks 3 to 6 must show widths 10, 20, 30 and 10 again from memory.
            for (int tick = 0; tick < 7; ++tick) {
                if (tick == 3)  // second pass: every file gone, the show goes on from memory
                    for (const QString& e : entries)
                        QVERIFY(QFile::remove(e));
                rig.tick();
                if (tick < 3)
                    QTRY_COMPARE(form.Image1->Picture().width(), widths[tick]);
                QCOMPARE(form.Image1->Picture().width(), widths[tick % 3]);
                QCOMPARE(form.Image1->size(), form.Image1->Picture().size());
                QCOMPARE(form.Label1show->text(), showPath ? entries[tick % 3] : QString());
            }
            // "slideform" means the window itself; any other name is looked up as a child by
            // objectName.
            QWidget* target = clickOn == "slideform" ? static_cast<QWidget*>(&form) : form.findChild<QWidget*>(clickOn);
            QVERIFY(target);
            // The point (2,2) lies inside each target, and the click alone must hide the window
            // and stop the timer.
            QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(2, 2));
            QVERIFY(!form.isVisible());
            QVERIFY(!rig.timer.isActive());
            ran = true;
        });
        rig.panel.startShow();
        QVERIFY(ran);
        QVERIFY(!rig.timer.isActive());
        // Once the run returns, the panel no longer points at the closed window.
        QCOMPARE(rig.panel.showWindow(), nullptr);
        QCOMPARE(rig.messages.calls.size(), 0);
        QCOMPARE(rig.settings.calls.size(), 1);
        // Exactly one settings write, holding the typed seconds.
        QCOMPARE(rig.settings.calls[0].value, QString("600"));
    }

    void eachStartReadsTheFilesAgain()
    {
        QTemporaryDir dir;
        const QStringList p = makePictures(dir.path(), {"a.bmp", "b.bmp"}, {10, 10});
        Rig rig;
        QVERIFY(rig.openFolder(dir.path()));
        rig.panel.selectAll();
        rig.panel.addSelected();
        int show = 0;
        rig.panel.setModalRunner([&](slideform& form) {
            form.show();
            // Each show starts at index 0 with nothing loaded, even after an earlier show.
            QCOMPARE(rig.panel.state().showIndex, 0);
            QVERIFY(!rig.panel.state().showLoaded);
            rig.panel.timerTick();
            // The first show finds a.bmp 10 pixels wide; the second finds the 40-pixel rewrite, so
            // nothing read earlier is reused.
            QTRY_COMPARE(form.Image1->Picture().width(), show == 0 ? 10 : 40);
            form.close();
            QVERIFY(!rig.timer.isActive());
        });
        rig.panel.startShow();
        // A changed file shows its new content in the next show.
        QVERIFY(fixtures::save(fixtures::quadrants(40, 10), p[0], "BMP"));
        show = 1;
        rig.panel.startShow();
    }

    void clickDuringLoadingEndsTheShowBeforeAnyPicture()
    {
        QTemporaryDir dir;
        makePictures(dir.path(), {"a.bmp", "b.bmp"});
        Rig rig;
        QVERIFY(rig.openFolder(dir.path()));
        rig.panel.selectAll();
        rig.panel.addSelected();
        bool empty = false;
        rig.panel.setModalRunner([&](slideform& form) {
            form.show();
            // The click comes before any tick, so no picture has been read yet.
            QTest::mouseClick(form.Label1show, Qt::LeftButton, {}, QPoint(2, 2));
            QVERIFY(!rig.timer.isActive());
            rig.panel.timerTick();  // a stray tick after the close does nothing
            empty = form.Image1->Picture().isNull();
        });
        rig.panel.startShow();
        QVERIFY(empty);
        // The index never advanced, because no picture was ever shown.
        QCOMPARE(rig.panel.state().showIndex, 0);
    }

    // A picture that takes longer to read than the pause is shown as soon as it is read, and
    // then stays a whole pause: the pause starts again when it is shown, and the next picture,
    // read meanwhile, waits for the pause to end.
    void slowPictureIsShownAndStaysThePause()
    {
        QTemporaryDir dir;
        makePictures(dir.path(), {"a.bmp"}, {10, 10});
        const QString slow = makePictures(dir.path(), {"b.bmp"}, {20, 10}).first();
        makePictures(dir.path(), {"c.bmp"}, {30, 10});
        Rig rig;
        rig.addAll(dir.path());
        // The held pool parks the decoding of b.bmp until it is released, which simulates a slow
        // read.
        rig.held.hold(slow);
        rig.panel.setModalRunner([&](slideform& form) {
            form.show();
            rig.tick();
            QTRY_COMPARE(form.Image1->Picture().width(), 10);
            QTRY_COMPARE(rig.held.waiting(), 1);  // b is being read
            // The index moves to 1, but a stays on screen because b is not read yet.
            rig.tick();                           // the pause is over before b is read
            QCOMPARE(form.Image1->Picture().width(), 10);
            QCOMPARE(rig.panel.state().showIndex, 1);
            // Stopping the timer here means that only the panel, on showing b, can make it active
            // again.
            rig.timer.stop();  // only b's showing may start the pause again
            rig.held.release(slow);
            QTRY_COMPARE(form.Image1->Picture().width(), 20);
            // The path checkbox is on by default, so the label shows b's path.
            QCOMPARE(form.Label1show->text(), slow);
            QVERIFY(rig.timer.isActive());
            QCOMPARE(rig.timer.interval(), 600000);
            // c is read while b is on screen, and waits for the pause.
            QTRY_VERIFY(rig.panel.state().showPictures[2].state == ShowSlot::State::Loaded);
            // Pending events are run to prove that c, although already loaded, is not shown before
            // the next tick.
            QCoreApplication::processEvents();
            QCOMPARE(form.Image1->Picture().width(), 20);
            rig.tick();
            QCOMPARE(form.Image1->Picture().width(), 30);
            form.close();
        });
        rig.panel.startShow();
        // b was decoded exactly once, so the late read was used and not repeated.
        QCOMPARE(rig.held.decodes(slow), 1);
    }

    // Esc while the next picture is read ends the show at once; the read is dropped, not waited for.
    void escapeDuringAReadEndsTheShowAtOnce()
    {
        QTemporaryDir dir;
        const QStringList p = makePictures(dir.path(), {"a.bmp", "b.bmp"});
        Rig rig;
        rig.addAll(dir.path());
        rig.held.hold(p[0]);
        bool closed = false;
        rig.panel.setModalRunner([&](slideform& form) {
            form.show();
            QTRY_COMPARE(rig.held.waiting(), 1);
            rig.tick();
            // Esc goes to the picture while a's read is still parked in the pool.
            QTest::keyClick(form.Image1, Qt::Key_Escape);
            closed = !form.isVisible() && !rig.timer.isActive();
        });
        rig.panel.startShow();
        QVERIFY(closed);
        QCOMPARE(rig.panel.showWindow(), nullptr);
        // The show ended without waiting for the read, which is still parked.
        QCOMPARE(rig.held.waiting(), 1);  // the read was never waited for
        rig.held.release(p[0]);
        // After the release, the finished read is delivered by processEvents and must be
        // discarded: the slot stays Empty and the index and loaded flag stay as the close left
        // them.
        QVERIFY(rig.held.pool.waitForIdle(10000));
        QCoreApplication::processEvents();
        QVERIFY(rig.panel.state().showPictures[0].state == ShowSlot::State::Empty);
        QCOMPARE(rig.panel.state().showIndex, 0);
        QVERIFY(!rig.panel.state().showLoaded);
    }

    void oddPauseValuesStillPlay_data()
    {
        QTest::addColumn<QString>("seconds");
        QTest::addColumn<int>("interval");
        // "0" and the non-numeric "dos" both give 1000 ms; "40" gives 40000; "100000" seconds
        // would be 100000000 ms but is capped at 3600000.
        QTest::newRow("zero") << "0" << 1000;
        QTest::newRow("forty") << "40" << 40000;
        QTest::newRow("words") << "dos" << 1000;
        QTest::newRow("too long") << "100000" << 3600000;
    }
    void oddPauseValuesStillPlay()
    {
        QFETCH(QString, seconds);
        QFETCH(int, interval);
        QTemporaryDir dir;
        makePictures(dir.path(), {"a.bmp", "b.bmp"});
        Rig rig;
        QVERIFY(rig.openFolder(dir.path()));
        rig.panel.selectAll();
        rig.panel.addSelected();
        rig.panel.Text1show->setText(seconds);
        rig.panel.setModalRunner([&](slideform& form) {
            form.show();
            QCOMPARE(rig.timer.interval(), interval);
            QVERIFY(rig.timer.isActive());
            form.close();
        });
        rig.panel.startShow();
        // The typed text is saved unchanged, even when it is not a number.
        QCOMPARE(rig.settings.calls.value(0).value, seconds);
    }
};

QTEST_MAIN(TestSlideshowPanel)
#include "tst_slideshowpanel.moc"
