// The commands that change the shown picture's file: Supr to the trash with its one step of
// undo, and the lossless turns of a JPEG.
#include "ViewerRig.h"

#include "platform/Trash.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QStorageInfo>
#include <QUrl>
#include <QtTest>

namespace {

// A file that cannot be opened reads as an empty array, so comparing against a removed file fails
// instead of throwing.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The rig with a folder of pictures the walk goes through, in name order.
struct FolderRig : ViewerRig {
    explicit FolderRig(Trash* trash = nullptr) : ViewerRig(trash)
    {
        // The walk lists a folder as its plain files sorted by name, so for a.bmp, b.bmp, c.bmp
        // the neighbours of b are a and c.
        panel->walk.setFolderNames(
            [](const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); });
    }
    // Writes the quadrants picture through Qt and returns its path; 40 x 30 BMP by default.
    QString write(const QString& name, int width = 40, int height = 30, const char* format = "BMP")
    {
        const QString path = dir.filePath(name);
        fixtures::save(fixtures::quadrants(width, height), path, format);
        return path;
    }
    // Opens through the fake Open dialog and checks that the document took that very file.
    void show(const QString& path)
    {
        fakes.dialogs.fileAnswers.enqueue(path);
        panel->openClose.Open();
        waitLoaded();
        QCOMPARE(panel->picture.file(), path);
    }
    // A turn rewrites the file and then loads it again, so both the turn and the load must be idle
    // before the result can be checked.
    void waitTurned() { QTRY_VERIFY_WITH_TIMEOUT(!panel->turns.busy() && !panel->openClose.loading(), 20000); }
    // The size comes from the held picture, so a turned file shows its swapped sides here.
    QSize shownSize() const { return panel->picture.picture().size(); }
};

}  // namespace

class TestFileCommands : public QObject {
    Q_OBJECT
private slots:
    void suprShowsTheNextPictureAndUndoPutsTheFileBack_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("then");
        // Supr on b moves on to c; on the last picture, c, it goes back to b.
        QTest::newRow("middle: the next") << "b.bmp"
                                          << "c.bmp";
        QTest::newRow("last: the previous") << "c.bmp"
                                            << "b.bmp";
    }
    void suprShowsTheNextPictureAndUndoPutsTheFileBack()
    {
        QFETCH(QString, shown);
        QFETCH(QString, then);
        FolderRig rig;
        for (const char* name : {"a.bmp", "b.bmp", "c.bmp"})
            rig.write(QString::fromLatin1(name));
        const QString path = rig.dir.filePath(shown);
        const QByteArray bytes = bytesOf(path);
        rig.show(path);
        // The spy is set before Supr so it counts exactly the undo change that Supr makes.
        QSignalSpy undo(&rig.panel->trash, &TrashCommands::undoChanged);

        rig.panel->trash.TrashShown();
        QVERIFY(!QFile::exists(path));
        // The fake trash records the path it was given; the file is gone from disk.
        QCOMPARE(rig.fakes.trash.trashedPaths, QStringList{path});
        rig.waitLoaded();
        QCOMPARE(rig.panel->picture.file(), rig.dir.filePath(then));
        // After the next picture loads, one undo step is available and undoChanged fired once.
        QVERIFY(rig.panel->trash.canUndo());
        QCOMPARE(undo.count(), 1);

        // restored carries the path the file went back to.
        QSignalSpy restored(&rig.panel->trash, &TrashCommands::restored);
        QVERIFY(rig.panel->trash.Undo());
        QCOMPARE(bytesOf(path), bytes);
        QCOMPARE(restored.count(), 1);
        QCOMPARE(restored.at(0).at(0).toString(), path);
        QVERIFY(!rig.panel->trash.canUndo());
        // One step only.
        QVERIFY(!rig.panel->trash.Undo());
        QVERIFY(rig.fakes.messages.calls.isEmpty());
    }

    void suprThenUndoThroughTheDesktopTrash()
    {
        // The desktop's trash, of a home and a data folder of the test's own: never the user's.
        QTemporaryDir home;
        const QByteArray homeBefore = qgetenv("HOME");
        const QByteArray dataBefore = qgetenv("XDG_DATA_HOME");
        // The scope guard puts the environment back however the test ends, including an early
        // return from a failed check.
        const auto putBack = qScopeGuard([&] {
            qputenv("HOME", homeBefore);
            qputenv("XDG_DATA_HOME", dataBefore);
        });
        // HOME and XDG_DATA_HOME point into a temporary folder, so the desktop trash created next
        // lives under home's data/Trash.
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
        DesktopTrash trash;
        FolderRig rig(&trash);
        // The checks below look only in the home trash, which a file on another volume does not
        // use, so the test skips rather than fail.
        if (QStorageInfo(rig.dir.path()) != QStorageInfo(home.path()))
            QSKIP("the temporary folders lie on two volumes");
        rig.write(QStringLiteral("a.bmp"));
        const QString path = rig.write(QStringLiteral("b.bmp"), 50, 20);
        const QByteArray bytes = bytesOf(path);
        // The desktop trash must accept this file before anything is moved.
        QVERIFY(trash.hasTrash(path));
        rig.show(path);

        rig.panel->trash.TrashShown();
        QVERIFY(!QFile::exists(path));
        const QString files = home.filePath(QStringLiteral("data/Trash/files"));
        const QString info = home.filePath(QStringLiteral("data/Trash/info"));
        // The freedesktop trash layout: the file goes under files, and a .trashinfo of the same
        // name under info records its former path, percent-encoded with '/' left as is.
        QCOMPARE(QDir(files).entryList(QDir::Files), QStringList{QStringLiteral("b.bmp")});
        QCOMPARE(QDir(info).entryList(QDir::Files), QStringList{QStringLiteral("b.bmp.trashinfo")});
        QVERIFY(bytesOf(QDir(info).filePath(QStringLiteral("b.bmp.trashinfo")))
                    .contains("Path=" + QUrl::toPercentEncoding(path, "/")));
        rig.waitLoaded();
        QCOMPARE(rig.panel->picture.file(), rig.dir.filePath(QStringLiteral("a.bmp")));

        // A file that came to the place meanwhile is never replaced.
        rig.write(QStringLiteral("b.bmp"), 10, 10);
        const QByteArray newcomer = bytesOf(path);
        // Undo refuses to overwrite the newcomer; it is still there byte for byte.
        QVERIFY(!rig.panel->trash.Undo());
        QCOMPARE(bytesOf(path), newcomer);
        // With the place free again, the same undo step now succeeds and both trash folders end up
        // empty.
        QVERIFY(QFile::remove(path));

        QVERIFY(rig.panel->trash.Undo());
        QCOMPARE(bytesOf(path), bytes);
        QVERIFY(QDir(files).entryList(QDir::Files).isEmpty());
        QVERIFY(QDir(info).entryList(QDir::Files).isEmpty());
    }

    void suprOnTheFolderLastPictureClosesTheView()
    {
        FolderRig rig;
        const QString path = rig.write(QStringLiteral("only.bmp"));
        rig.show(path);
        // Earlier shell calls are cleared so PictureOff below comes from this Supr alone.
        rig.shell.calls.clear();
        rig.panel->trash.TrashShown();
        QVERIFY(!QFile::exists(path));
        // With no other picture in the folder, nothing is shown and the window is told the picture
        // is off.
        QVERIFY(!rig.panel->picture.hasPicture());
        QVERIFY(rig.shell.calls.contains(QStringLiteral("PictureOff")));
    }

    void withoutTrashTheUserIsAskedBeforeDeletingForGood_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("no") << msgbox::kNo;
        QTest::newRow("yes") << msgbox::kYes;
    }
    void withoutTrashTheUserIsAskedBeforeDeletingForGood()
    {
        QFETCH(int, answer);
        FolderRig rig;
        rig.write(QStringLiteral("a.bmp"));
        const QString path = rig.write(QStringLiteral("b.bmp"));
        rig.show(path);
        // The fake trash reports no trash, so Supr must ask first; the answer is queued before the
        // question is shown.
        rig.fakes.trash.available = false;
        rig.fakes.messages.answers.enqueue(answer);

        rig.panel->trash.TrashShown();
        QCOMPARE(rig.fakes.messages.calls.size(), 1);
        const auto& question = rig.fakes.messages.calls.first();
        QVERIFY2(question.text.contains(QStringLiteral("no tiene papelera")), qPrintable(question.text));
        QCOMPARE(question.buttons, msgbox::Buttons::YesNo);
        QCOMPARE(question.title, QStringLiteral("Pregunta"));
        QVERIFY(rig.fakes.trash.trashedPaths.isEmpty());
        // The question alone leaves the fake trash untouched and gives no undo, whatever the
        // answer.
        QVERIFY(!rig.panel->trash.canUndo());
        rig.waitLoaded();
        // No keeps the file and the picture; Yes deletes it for good through removedPaths and
        // moves on to a.bmp.
        if (answer == msgbox::kNo) {
            QVERIFY(QFile::exists(path));
            QCOMPARE(rig.panel->picture.file(), path);
        } else {
            QVERIFY(!QFile::exists(path));
            QCOMPARE(rig.fakes.trash.removedPaths, QStringList{path});
            QCOMPARE(rig.panel->picture.file(), rig.dir.filePath(QStringLiteral("a.bmp")));
        }
    }

    void aFileAlreadyGoneSaysSoAndChangesNothing()
    {
        FolderRig rig;
        rig.write(QStringLiteral("a.bmp"));
        const QString path = rig.write(QStringLiteral("b.bmp"));
        rig.show(path);
        // The file disappears between showing it and Supr.
        QVERIFY(QFile::remove(path));  // another program was faster
        rig.panel->trash.TrashShown();
        // One message naming the path; the picture stays shown and no undo step is recorded.
        QCOMPARE(rig.fakes.messages.calls.size(), 1);
        QVERIFY(
            rig.fakes.messages.calls.first().text.startsWith(QStringLiteral("No se pudo mover a la papelera ") + path));
        QCOMPARE(rig.panel->picture.file(), path);
        QVERIFY(rig.panel->picture.hasPicture());
        QVERIFY(!rig.panel->trash.canUndo());
    }

    void undoWhereAFileCameMeanwhileKeepsBoth()
    {
        FolderRig rig;
        rig.write(QStringLiteral("a.bmp"));
        const QString path = rig.write(QStringLiteral("b.bmp"));
        rig.show(path);
        rig.panel->trash.TrashShown();
        rig.waitLoaded();
        // A new b.bmp takes the place of the trashed one before Undo.
        rig.write(QStringLiteral("b.bmp"), 10, 10);
        const QByteArray newcomer = bytesOf(path);
        // Undo fails with one message and keeps the newcomer, yet the step stays available for
        // another try.
        QVERIFY(!rig.panel->trash.Undo());
        QCOMPARE(bytesOf(path), newcomer);
        QCOMPARE(rig.fakes.messages.calls.size(), 1);
        QVERIFY(rig.fakes.messages.calls.first().text.startsWith(QStringLiteral("No se pudo devolver ") + path));
        QVERIFY(rig.panel->trash.canUndo());
    }

    void aPastedPictureHasNoFileToChange()
    {
        FolderRig rig;
        // A picture set directly has no file behind it.
        QVERIFY(rig.panel->picture.setPicture(fixtures::quadrants(20, 20)));
        rig.panel->trash.TrashShown();
        // Neither Supr nor a turn does anything: no turn starts, nothing is trashed and no message
        // is shown.
        rig.panel->turns.Turn(lossless::Operation::TurnLeft);
        QVERIFY(!rig.panel->turns.busy());
        QVERIFY(rig.fakes.trash.trashedPaths.isEmpty());
        QVERIFY(rig.fakes.messages.calls.isEmpty());
    }

    void aTurnRewritesTheFileAndShowsIt()
    {
        FolderRig rig;
        const QString path = rig.write(QStringLiteral("photo.jpg"), 64, 32, "JPEG");
        rig.show(path);
        QCOMPARE(rig.shownSize(), QSize(64, 32));
        QSignalSpy rewritten(&rig.panel->turns, &TurnCommands::rewritten);
        // Both turns are asked at once; the second waits for the first, each emits rewritten, the
        // right turn swaps 64 x 32 to 32 x 64 and the vertical mirror keeps it.
        rig.panel->turns.Turn(lossless::Operation::TurnRight);
        rig.panel->turns.Turn(lossless::Operation::MirrorVertical);  // waits for the first
        rig.waitTurned();
        QCOMPARE(rewritten.count(), 2);
        QCOMPARE(rig.shownSize(), QSize(32, 64));
        QCOMPARE(rig.panel->picture.file(), path);
        QVERIFY(rig.fakes.messages.calls.isEmpty());
    }

    void aPartialBlockAsksWhetherToTrim_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QSize>("shown");
        // No leaves the 36 x 20 file as it was; Yes trims the 20-pixel side to a whole block of 16
        // and turns, giving 16 x 36, with the 36 side kept.
        QTest::newRow("no: refused") << msgbox::kNo << QSize(36, 20);
        QTest::newRow("yes: trimmed") << msgbox::kYes << QSize(16, 36);
    }
    void aPartialBlockAsksWhetherToTrim()
    {
        QFETCH(int, answer);
        QFETCH(QSize, shown);
        FolderRig rig;
        // Qt writes 4:2:0, blocks of 16: both edges cut one.
        const QString path = rig.write(QStringLiteral("cut.jpg"), 36, 20, "JPEG");
        const QByteArray original = bytesOf(path);
        rig.show(path);
        // The answer is queued before the turn, since the question is asked while it runs.
        rig.fakes.messages.answers.enqueue(answer);
        rig.panel->turns.Turn(lossless::Operation::TurnRight);
        rig.waitTurned();
        // Exactly one Yes/No question asking whether to trim.
        QCOMPARE(rig.fakes.messages.calls.size(), 1);
        QCOMPARE(rig.fakes.messages.calls.first().buttons, msgbox::Buttons::YesNo);
        QVERIFY(rig.fakes.messages.calls.first().text.contains(QStringLiteral("¿Recortar")));
        QCOMPARE(rig.shownSize(), shown);
        if (answer == msgbox::kNo)
            QCOMPARE(bytesOf(path), original);
    }

    void otherFormatsArePointedToTheRotateWindow()
    {
        FolderRig rig;
        const QString path = rig.write(QStringLiteral("picture.bmp"));
        const QByteArray original = bytesOf(path);
        rig.show(path);
        // Lossless turns apply only to JPEG: a BMP gets one message pointing to the Rotar y
        // Voltear window, and its bytes are untouched.
        rig.panel->turns.Turn(lossless::Operation::TurnHalf);
        rig.waitTurned();
        QCOMPARE(rig.fakes.messages.calls.size(), 1);
        const QString text = rig.fakes.messages.calls.first().text;
        QVERIFY2(text.contains(QStringLiteral("sólo para archivos JPEG"))
                     && text.contains(QStringLiteral("Rotar y Voltear")),
                 qPrintable(text));
        QCOMPARE(bytesOf(path), original);
    }

    void aWriteThatFailsPartWayLeavesTheFile()
    {
        FolderRig rig;
        const QString path = rig.write(QStringLiteral("photo.jpg"), 64, 32, "JPEG");
        const QByteArray original = bytesOf(path);
        rig.show(path);
        // The writer puts a third of the new bytes out and then reports failure.
        rig.panel->turns.setWriter([](QIODevice& out, const QByteArray& bytes) {
            out.write(bytes.left(bytes.size() / 3));
            return false;
        });
        rig.panel->turns.Turn(lossless::Operation::TurnLeft);
        rig.waitTurned();
        QCOMPARE(rig.fakes.messages.calls.size(), 1);
        // The failure is reported once with the path; the file keeps its original bytes and the
        // picture its 64 x 32.
        QVERIFY(rig.fakes.messages.calls.first().text.startsWith(QStringLiteral("No se pudo girar la imagen ") + path));
        QCOMPARE(bytesOf(path), original);
        // Hidden files are listed too, so a hidden leftover of the failed write would show up
        // here.
        QCOMPARE(QDir(rig.dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("photo.jpg")});
        QCOMPARE(rig.shownSize(), QSize(64, 32));
    }
};

QTEST_MAIN(TestFileCommands)
#include "tst_file_commands.moc"
