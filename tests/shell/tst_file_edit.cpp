// The entries that change a picture's file, inside the main window: their menus and keys, where
// they are on, Supr on a chosen thumbnail, and the shared thumbnail entry of a turned file.
#include "ViewerWaits.h"
#include "browse/FramethumbPanel.h"
#include "browse/ThumbCache.h"
#include "browse/ThumbCell.h"
#include "browse/ThumbGrid.h"
#include "platform/DirListBox.h"
#include "shell/frmViewer.h"
#include "support/Child.h"
#include "support/FakeServices.h"
#include "support/PictureFixtures.h"

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QImageReader>
#include <QMenu>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace {

// The five lossless turn and flip entries, in the order fileEntries reports them; entries()
// repeats one flag five times to match this list.
const char* const kTurns[] = {"mnuGiraIzq", "mnuGiraDer", "mnuGira180", "mnuVolteaH", "mnuVolteaV"};

// Queues the path as the fake dialog's next answer, so the file dialog of mnuOpen returns it
// without asking. It then waits for the picture to be loaded.
void open(frmViewer& w, FakeServices& fakes, const QString& path)
{
    fakes.dialogs.fileAnswers.enqueue(path);
    child<QAction>(w, "mnuOpen").trigger();
    waitForPicture(w);
}

// Which of the file entries are on, in the order turns..., Supr, Deshacer.
QList<bool> fileEntries(const frmViewer& w)
{
    // Seven flags: the five turns, then Supr, then Deshacer.
    QList<bool> on;
    for (const char* name : kTurns)
        on << child<QAction>(w, name).isEnabled();
    on << child<QAction>(w, "mnuPapelera").isEnabled() << child<QAction>(w, "mnuDeshacer").isEnabled();
    return on;
}
// Builds the expected list in the same seven slots: entries(true, true, false) gives five true,
// then true, then false.
QList<bool> entries(bool turns, bool supr, bool undo)
{
    return {turns, turns, turns, turns, turns, supr, undo};
}

FramethumbPanel& thumbs(frmViewer& w)
{
    return child<FramethumbPanel>(w, "framethumb");
}

// Switches to the thumbnail view and points its folder list at the folder. It then waits up to 60
// s for the builder to stop, so cell counts are final when read.
void showGrid(frmViewer& w, const QString& folder)
{
    child<QAction>(w, "mnuthum").trigger();
    QVERIFY(thumbs(w).Dir1->setPath(folder));
    QTRY_VERIFY_WITH_TIMEOUT(!thumbs(w).builder().running(), 60000);
}

}  // namespace

class TstFileEdit : public QObject {
    Q_OBJECT
private slots:
    // Checks each of the seven entries for its caption, its key, the menu that holds it, being off
    // with no picture, and a key that no other action uses.
    void entriesTheirMenusAndKeys()
    {
        FakeServices fakes;
        frmViewer w(fakes.services(), QString());
        const QList<std::tuple<const char*, const char*, QString, QKeySequence>> expected = {
            {"mnuGiraIzq", "mnuOptions", "Girar a la izquierda sin pérdida (JPEG)", QKeySequence("Ctrl+Shift+I")},
            {"mnuGiraDer", "mnuOptions", "Girar a la derecha sin pérdida (JPEG)", QKeySequence("Ctrl+Shift+D")},
            {"mnuGira180", "mnuOptions", "Girar 180° sin pérdida (JPEG)", QKeySequence("Ctrl+Shift+G")},
            {"mnuVolteaH", "mnuOptions", "Voltear horizontal sin pérdida (JPEG)", QKeySequence("Ctrl+Shift+H")},
            {"mnuVolteaV", "mnuOptions", "Voltear vertical sin pérdida (JPEG)", QKeySequence("Ctrl+Shift+V")},
            {"mnuPapelera", "mnuEdit", "Mover a la papelera", QKeySequence(Qt::Key_Delete)},
            {"mnuDeshacer", "mnuEdit", "Deshacer", QKeySequence("Alt+Backspace")},
        };
        for (const auto& [name, menu, caption, key] : expected) {
            const QAction& entry = child<QAction>(w, name);
            QCOMPARE(entry.text(), caption);
            QCOMPARE(entry.shortcut(), key);
            QVERIFY(child<QMenu>(w, menu).actions().contains(&entry));
            QVERIFY2(!entry.isEnabled(), name);
            // No other command of the window answers the same key.
            for (const QAction* other : w.findChildren<QAction*>()) {
                // Checks every shortcut of every other action, not just the first one, so a clash
                // on a second key also fails.
                if (other != &entry)
                    QVERIFY2(!other->shortcuts().contains(key), qPrintable(other->objectName()));
            }
        }
    }

    // Follows one window through the states that turn the entries on or off: nothing shown, a BMP,
    // a pasted picture, a JPEG, a trashed file, the other views, undo and close.
    void onOnlyWhereAPictureOfAFileIsShown()
    {
        QTemporaryDir dir;
        const QString jpeg = dir.filePath(QStringLiteral("a.jpg"));
        QVERIFY(fixtures::save(fixtures::quadrants(64, 48), jpeg, "JPEG"));
        const QString bmp = dir.filePath(QStringLiteral("b.bmp"));
        QVERIFY(fixtures::save(fixtures::quadrants(64, 48), bmp, "BMP"));
        FakeServices fakes;
        frmViewer w(fakes.services(), QString());
        w.show();
        QCOMPARE(fileEntries(w), entries(false, false, false));

        // A BMP too: the turn then says it is for JPEG files.
        open(w, fakes, bmp);
        // A BMP counts as a picture of a file, so the turns and Supr are on; Deshacer stays off
        // until something has been trashed.
        QCOMPARE(fileEntries(w), entries(true, true, false));
        child<QAction>(w, "mnuGira180").trigger();
        // A turn on a non-JPEG raises one message mentioning "Rotar y Voltear" instead of changing
        // the file.
        QTRY_COMPARE(fakes.messages.calls.size(), 1);
        QVERIFY(fakes.messages.calls.first().text.contains(QStringLiteral("Rotar y Voltear")));

        // A pasted picture has no file.
        fakes.clipboard.offered.insert(2, fixtures::quadrants(20, 20));
        // The fake clipboard offers a 20×20 picture under key 2. Refreshing the paste entry makes
        // mnuPaste act on that offer.
        w.refreshPasteEntry();
        child<QAction>(w, "mnuPaste").trigger();
        QCOMPARE(fileEntries(w), entries(false, false, false));

        open(w, fakes, jpeg);
        QCOMPARE(fileEntries(w), entries(true, true, false));
        child<QAction>(w, "mnuPapelera").trigger();
        waitForPicture(w);
        QCOMPARE(w.current().file(), bmp);  // the next of the walk
        // After the trash, Deshacer comes on beside the turns and Supr.
        QCOMPARE(fileEntries(w), entries(true, true, true));
        child<QAction>(w, "mnuhvwb").trigger();
        // The views of mnuhvwb and mnuexp turn every entry off; Cmdnorm brings them back, with
        // Deshacer still on, so the pending undo lives through view changes.
        QCOMPARE(fileEntries(w), entries(false, false, false));
        child<QAction>(w, "mnuexp").trigger();
        QCOMPARE(fileEntries(w), entries(false, false, false));
        child<QPushButton>(w, "Cmdnorm").click();
        QCOMPARE(fileEntries(w), entries(true, true, true));

        // Undo in the Normal view shows the file back.
        child<QAction>(w, "mnuDeshacer").trigger();
        waitForPicture(w);
        QVERIFY(QFileInfo::exists(jpeg));
        QCOMPARE(w.current().file(), jpeg);
        // With the one trashed file restored, nothing is left to undo, so Deshacer goes off again.
        QCOMPARE(fileEntries(w), entries(true, true, false));

        // Closed: nothing shown.
        child<QAction>(w, "mnuClose").trigger();
        QCOMPARE(fileEntries(w), entries(false, false, false));
    }

    // The keys as the keyboard sends them, to whatever has the focus.
    void suprAndAltBackspaceAreLiveKeys()
    {
        // Sends real key events to the focused widget instead of calling trigger(), so the test
        // sees the shortcuts the way the window dispatches them.
        QTemporaryDir dir;
        const QString first = dir.filePath(QStringLiteral("a.bmp"));
        QVERIFY(fixtures::save(fixtures::quadrants(64, 48), first, "BMP"));
        QVERIFY(fixtures::save(fixtures::quadrants(64, 48), dir.filePath(QStringLiteral("b.bmp")), "BMP"));
        FakeServices fakes;
        frmViewer w(fakes.services(), QString());
        w.show();
        w.activateWindow();
        // The window must be active for focusWidget to point inside it.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        open(w, fakes, first);
        const auto press = [&w](QKeyCombination key) {
            QWidget* focus = QApplication::focusWidget();
            // Falls back to the window itself when nothing has the focus.
            QTest::keyClick(focus ? focus : &w, key.key(), key.keyboardModifiers());
            waitForPicture(w);
        };
        // Delete trashes a.bmp and moves on to b.bmp; Alt+Backspace then restores a.bmp and shows
        // it again.
        press(Qt::Key_Delete);
        QCOMPARE(fakes.trash.trashedPaths, QStringList{first});
        QCOMPARE(w.current().file(), dir.filePath(QStringLiteral("b.bmp")));
        press(Qt::ALT | Qt::Key_Backspace);
        QCOMPARE(fakes.trash.restoredPaths, QStringList{first});
        QCOMPARE(w.current().file(), first);
    }

    // Clicks the second of three cells, then trashes and restores it, counting cells after each
    // rebuild.
    void suprOnAChosenThumbnailRemovesItsCell()
    {
        QTemporaryDir dir;
        for (const char* name : {"a.png", "b.png", "c.png"})
            QVERIFY(fixtures::save(fixtures::quadrants(64, 48), dir.filePath(QString::fromLatin1(name)), "PNG"));
        FakeServices fakes;
        frmViewer w(fakes.services(), QString());
        w.show();
        showGrid(w, dir.path());
        QCOMPARE(thumbs(w).state().NumberOfThumbs, 3);
        QTest::mouseClick(thumbs(w).picSlide->cell(1), Qt::LeftButton);
        // In the grid a chosen cell turns Supr on while the turns and Deshacer stay off.
        QCOMPARE(fileEntries(w), entries(false, true, false));

        child<QAction>(w, "mnuPapelera").trigger();
        QCOMPARE(fakes.trash.trashedPaths, QStringList{dir.filePath(QStringLiteral("b.png"))});
        QTRY_VERIFY_WITH_TIMEOUT(!thumbs(w).builder().running(), 60000);
        // Trashing makes the builder run again, and the grid drops to two cells.
        QCOMPARE(thumbs(w).state().NumberOfThumbs, 2);
        QVERIFY(child<QAction>(w, "mnuDeshacer").isEnabled());

        child<QAction>(w, "mnuDeshacer").trigger();
        QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("b.png"))));
        QTRY_VERIFY_WITH_TIMEOUT(!thumbs(w).builder().running(), 60000);
        QCOMPARE(thumbs(w).state().NumberOfThumbs, 3);
        // Undo restores b.png, the grid goes back to three cells, Deshacer turns off and no
        // message is shown.
        QVERIFY(!child<QAction>(w, "mnuDeshacer").isEnabled());
        QVERIFY(fakes.messages.calls.isEmpty());
    }

    // Turns a JPEG that already has a stale shared thumbnail, and checks that a new large entry
    // replaces it.
    void aTurnedFileGetsANewSharedThumbnail()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("big.jpg"));
        // Noise, so the file is big enough for the shared cache.
        QImage noise(960, 640, QImage::Format_RGB32);
        for (int y = 0; y < noise.height(); ++y) {
            auto* line = reinterpret_cast<quint32*>(noise.scanLine(y));
            for (int x = 0; x < noise.width(); ++x)
                line[x] = QRandomGenerator::global()->generate() | 0xFF000000u;
        }
        QVERIFY(noise.save(path, "JPEG", 100));
        QVERIFY(QFileInfo(path).size() >= ThumbCache::kWorthBytes);
        // The entry name is the hex MD5 of the file's URL, under large/ and normal/, as in the
        // freedesktop thumbnail scheme.
        const QByteArray md5 =
            QCryptographicHash::hash(QUrl::fromLocalFile(path).toEncoded(), QCryptographicHash::Md5).toHex();
        const QString large = ThumbCache::defaultRoot() + "/large/" + md5 + ".png";
        const QString normal = ThumbCache::defaultRoot() + "/normal/" + md5 + ".png";
        // Another program's entry of the file as it was.
        QVERIFY(QDir().mkpath(QFileInfo(normal).path()));
        // A 128×85 normal entry, made as if another program had cached the file before the turn.
        QVERIFY(fixtures::save(noise.scaled(128, 85), normal, "PNG"));

        FakeServices fakes;
        frmViewer w(fakes.services(), QString());
        open(w, fakes, path);
        child<QAction>(w, "mnuGiraIzq").trigger();
        // Turning left writes a large entry within 20 s, and the stale normal entry is gone.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(large), 20000);
        QVERIFY(!QFileInfo::exists(normal));
        const QImage entry(large);
        // The 960×640 picture turned left is 640×960, and the entry is sized with largeSize for
        // that.
        QCOMPARE(entry.size(), ThumbCache::largeSize(QSize(640, 960)));
        // The entry's Thumb::MTime must equal the turned file's modification time in seconds, so
        // the entry matches the new file.
        QCOMPARE(entry.text(QStringLiteral("Thumb::MTime")),
                 QString::number(QFileInfo(path).lastModified().toSecsSinceEpoch()));
        waitForPicture(w);
        QCOMPARE(w.current().picture().size(), QSize(640, 960));
    }
};

// Runs each private slot in the order declared.
QTEST_MAIN(TstFileEdit)
#include "tst_file_edit.moc"
