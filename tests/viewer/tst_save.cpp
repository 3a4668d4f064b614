// Save As of the picture as shown, and the file test it asks first.
#include "ViewerRig.h"
#include "platform/FileExists.h"
#include "support/LogCapture.h"

#include <QDir>
#include <QImageReader>
#include <QtTest>

namespace {
// A failed open is recorded as a test failure by QVERIFY, but it returns only from this helper, so
// the calling test goes on with its own checks.
void touch(const QString& path, const QByteArray& bytes = "x")
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
// A file that cannot be opened reads as an empty array, so a missing target never compares equal
// to "old contents".
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// Both a cancelled Save As dialog and a failed write are expected to show exactly this text, as
// the tests below check.
const QString kSaveFailed = QStringLiteral("Error en Guardar como o cancelo una apertura de imagen...");
}  // namespace

class TestSave : public QObject {
    Q_OBJECT
private slots:
    // The rows test FileExists against a fixed folder of photo.bmp, .secret.bmp, [ab].txt, a.txt
    // and the folder sub. Names with * or ? are matched as patterns, and hidden files count
    // (".sec*" finds .secret.bmp). A folder does not count as a file.
    void fileExists_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("found");
        QTest::newRow("plain file") << "photo.bmp" << true;
        QTest::newRow("missing") << "other.bmp" << false;
        QTest::newRow("hidden file") << ".secret.bmp" << true;
        QTest::newRow("folder") << "sub" << false;
        QTest::newRow("star") << "*.bmp" << true;
        QTest::newRow("question marks") << "ph?to.bm?" << true;
        QTest::newRow("star matches hidden") << ".sec*" << true;
        QTest::newRow("star, no match") << "*.gif" << false;
        QTest::newRow("brackets are plain") << "[ab].txt" << true;
        QTest::newRow("empty") << "" << false;
    }
    void fileExists()
    {
        QFETCH(QString, name);
        QFETCH(bool, found);
        QTemporaryDir dir;
        touch(dir.filePath("photo.bmp"));
        touch(dir.filePath(".secret.bmp"));
        touch(dir.filePath("[ab].txt"));
        touch(dir.filePath("a.txt"));
        QDir(dir.path()).mkdir("sub");
        // An empty row passes a null QString rather than dir.filePath(""), so the row checks
        // FileExists with no name at all, not with the folder's own path.
        QCOMPARE(FileExists(name.isEmpty() ? QString() : dir.filePath(name)), found);
    }

    // With the start-up zoom step of 0.05, one ZoomIn makes 640 x 480 into 640*1.05 by 480*1.05 =
    // 672 x 504, which is the size the saved file must have.
    void savesThePictureAsShown()
    {
        ViewerRig rig;
        const QImage source = fixtures::quadrants(640, 480);
        rig.open(source);
        rig.panel->zoom.ZoomIn();
        const QString target = rig.dir.filePath("zoomed.bmp");
        // The fake file dialog gives this path as the name the user picked.
        rig.fakes.dialogs.fileAnswers.enqueue(target);

        rig.panel->transfer.SaveAs();

        QVERIFY(rig.fakes.messages.calls.isEmpty());
        const FileDialogRequest& request = rig.fakes.dialogs.calls.last().request;
        QCOMPARE(request.title, QStringLiteral("Nimbora : Guardar imagen como..."));
        QCOMPARE(request.nameFilters, QStringList{QStringLiteral("Mapa de Bips(*.bmp) (*.bmp)")});
        QImageReader reader(target);
        QCOMPARE(reader.format(), QByteArray("bmp"));
        const QImage saved = reader.read();
        QCOMPARE(saved.size(), QSize(672, 504));
        // The written BMP equals the surface's drawn image, so Save As writes the zoomed drawing
        // and not the 640 x 480 picture that was loaded.
        QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), *rig.picDest->Image());
    }

    // A hidden file is asked for like any other: one Enter must not lose it.
    void overwriteQuestion_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("written");
        QTest::newRow("OK writes") << "exists.bmp" << msgbox::kOk << true;
        QTest::newRow("Cancel keeps the file") << "exists.bmp" << msgbox::kCancel << false;
        QTest::newRow("hidden, OK writes") << ".hidden.bmp" << msgbox::kOk << true;
        QTest::newRow("hidden, Cancel keeps it") << ".hidden.bmp" << msgbox::kCancel << false;
    }
    void overwriteQuestion()
    {
        QFETCH(QString, name);
        QFETCH(int, answer);
        QFETCH(bool, written);
        ViewerRig rig;
        rig.open(64, 48);
        const QString target = rig.dir.filePath(name);
        // The target must already exist before SaveAs, so that the overwrite question is asked
        // before anything is written.
        touch(target, "old contents");
        rig.fakes.dialogs.fileAnswers.enqueue(target);
        // The queued answer is what the fake message box returns to the question.
        rig.fakes.messages.answers.enqueue(answer);

        rig.panel->transfer.SaveAs();

        const auto& ask = rig.fakes.messages.calls.first();
        QCOMPARE(ask.text, target + QStringLiteral(" El archivo existe, desea sobreescribir?"));
        QCOMPARE(ask.buttons, msgbox::Buttons::OkCancel);
        QCOMPARE(ask.icon, msgbox::Icon::Information);
        QCOMPARE(ask.title, QStringLiteral("Nimbora"));
        if (written) {
            // After OK, the question is the only message shown and the file now holds the 64 x 48
            // picture.
            QCOMPARE(rig.fakes.messages.calls.size(), 1);
            QCOMPARE(QImage(target).size(), QSize(64, 48));
        } else {
            // After Cancel, a second message names the file as not saved and the old bytes are
            // still there.
            QCOMPARE(rig.messageTexts().last(), target + QStringLiteral(" el archivo no se a guardado"));
            QCOMPARE(contents(target), QByteArray("old contents"));
        }
    }

    void cancelAndWriteFailuresGiveTheOneMessage_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("cancel") << true;
        QTest::newRow("missing folder") << false;
    }
    void cancelAndWriteFailuresGiveTheOneMessage()
    {
        QFETCH(bool, cancel);
        ViewerRig rig;
        const QString path = rig.open(30, 20);
        // The folder does not exist, so writing there fails. In the cancel row no answer is
        // queued, and the dialog stands for a cancelled one.
        const QString target = rig.dir.filePath("no/such/folder/x.bmp");
        if (!cancel)
            rig.fakes.dialogs.fileAnswers.enqueue(target);
        // The capture starts just before SaveAs, so it holds only the lines this command logs.
        const LogCapture log;
        rig.panel->transfer.SaveAs();
        QCOMPARE(rig.messageTexts(), QStringList{kSaveFailed});
        // What the box says is logged too, with the file and the error's number where there is one.
        QCOMPARE(log.lines().size(), 1);
        const QString line = log.lines().first();
        QVERIFY2(line.startsWith(QStringLiteral("nimbora.viewer: saving the picture as BMP failed: ")),
                 qPrintable(line));
        if (!cancel)
            QVERIFY2(line.contains(target + QStringLiteral(": error 76: ")), qPrintable(line));
        QCOMPARE(rig.fakes.messages.calls.first().icon, msgbox::Icon::Information);
        // A failed save leaves the open file and the surface size as they were.
        QCOMPARE(rig.panel->picture.picFile(), path);
        QCOMPARE(rig.surfaceSize(), QSize(30, 20));
    }

    // With no picture the commands still run their steps: Save As asks for a name, and the
    // write of the empty surface fails with the one message; Copy and Cut take the blank surface.
    void withoutAPictureTheCommandsRunTheirSteps_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("command");
        // Three starting states times three commands give nine rows.
        for (const char* before : {"start", "close", "cut"})
            for (const char* command : {"save as", "copy", "cut"})
                QTest::newRow(qPrintable(QStringLiteral("%1, then %2").arg(before, command)))
                    << QString::fromLatin1(before) << QString::fromLatin1(command);
    }
    void withoutAPictureTheCommandsRunTheirSteps()
    {
        QFETCH(QString, before);
        QFETCH(QString, command);
        ViewerRig rig;
        if (before != "start")
            rig.open(64, 48);
        if (before == "close")
            rig.panel->openClose.Close();
        if (before == "cut")
            rig.panel->transfer.Cut();
        // Calls made while setting up are dropped, so the checks count only what the command
        // itself does.
        rig.fakes.messages.calls.clear();
        rig.fakes.dialogs.calls.clear();
        // The clipboard is seeded with a red 3 x 3 picture and Paste is disabled, so the checks
        // can tell that the command replaced the picture and enabled Paste again.
        QImage earlier(3, 3, QImage::Format_RGB32);
        earlier.fill(Qt::red);
        rig.fakes.clipboard.offered.insert(clipformat::kBitmap, earlier);
        rig.mnuPaste->setEnabled(false);

        if (command == "save as") {
            const QString target = rig.dir.filePath("empty.bmp");
            rig.fakes.dialogs.fileAnswers.enqueue(target);
            rig.panel->transfer.SaveAs();
            QCOMPARE(rig.fakes.dialogs.calls.size(), 1);
            QCOMPARE(rig.messageTexts(), QStringList{kSaveFailed});
            // The failed write of the empty surface leaves no file behind.
            QVERIFY(!QFile::exists(target));
            return;
        }
        if (command == "copy")
            rig.panel->transfer.Copy();
        else
            rig.panel->transfer.Cut();
        QVERIFY(rig.fakes.messages.calls.isEmpty());
        QVERIFY(rig.mnuPaste->isEnabled());
        const QImage copied = rig.fakes.clipboard.offered.value(clipformat::kBitmap);
        // Copy and Cut take the whole blank surface, every pixel white, and the viewer still has
        // no picture afterwards.
        QCOMPARE(copied.size(), rig.surfaceSize());
        for (int y = 0; y < copied.height(); ++y)
            for (int x = 0; x < copied.width(); ++x)
                QCOMPARE(copied.pixel(x, y), qRgb(255, 255, 255));
        QVERIFY(!rig.picDest->hasPicture());
        QVERIFY(rig.panel->picture.picture().isNull());
    }
};

QTEST_MAIN(TestSave)
#include "tst_save.moc"
