// The rotate and flip window driven through its controls, with scripted dialogs and message boxes.
#include "pictures/Pictures.h"
#include "platform/ImageControl.h"
#include "platform/PictureBox.h"
#include "rotate/MForm.h"
#include "rotate/Mirror.h"
#include "rotate/Rotation.h"
#include "support/FakeServices.h"
#include "support/HeldPool.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Gives each pixel a colour from its coordinates, every channel below 250, so pixel-by-pixel
// comparisons notice most pixels put in the wrong place by a rotation or mirror.
QImage numbered(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 9 % 250, y * 13 % 250, (x * 3 + y) % 250));
    return image;
}

// Members are built in declaration order, so the fakes, the temporary directory and the held pool
// exist before form takes references to them, and form is destroyed before they are.
struct Fixture {
    FakeServices fakes;
    QTemporaryDir dir;
    HeldPool held;
    MForm form{held.pool, fakes.messages, fakes.dialogs, fakes.quitting};
    // A 7 x 5 picture, small enough that operations end quickly; its copy on disk is pic.bmp.
    QImage source = numbered(7, 5);

    Fixture()
    {
        // Writes the picture where the tests open it and shows the window, since visibility and
        // close() results are checked later.
        source.save(path("pic.bmp"), "BMP");
        form.show();
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    // Opens `file` and waits until the window has taken the picture (or said it cannot).
    bool open(const QString& file)
    {
        // The fake file dialog answers with the queued name; the wait ends when opening() turns
        // false, whether the picture was taken or refused, so a true return does not mean the
        // picture loaded.
        fakes.dialogs.fileAnswers.enqueue(file);
        form.mnuOpen->trigger();
        return QTest::qWaitFor([this] { return !form.opening(); }, 10000);
    }
    // Clicks a command button and waits until its operation has finished.
    bool run(QPushButton* button)
    {
        // The spy is connected before the click so this operation's finish is watched from its
        // start.
        QSignalSpy done(&form, &MForm::operationFinished);
        button->click();
        return done.wait(5000);
    }
    // Converted to RGB32 so it compares equal with expected pictures built in that format,
    // whatever format the window keeps.
    QImage result() const { return form.NewImage->Picture().convertToFormat(QImage::Format_RGB32); }
    // Opens a picture wide enough to take many turns of the event loop and starts mirroring it.
    void startLongFlip()
    {
        source = numbered(300, 40);
        source.save(path("wide.bmp"), "BMP");
        open(path("wide.bmp"));
        // Returns without waiting, leaving the flip running for the caller.
        form.cmdFlip->click();
    }
};

}  // namespace

class MFormTest : public QObject {
    Q_OBJECT
private slots:
    void startsEmpty()
    {
        Fixture f;
        MForm& m = f.form;
        QCOMPARE(m.windowTitle(), QStringLiteral("Nimbora: Rotar y Voltear imagen "));
        QCOMPARE(m.DegreeL->text(), QStringLiteral("90 grados"));
        // The spinner runs from 0 to 32767 and starts at 0, while the label still reads 90 degrees
        // until the value first changes.
        QCOMPARE(m.cmdUpDown->minimum(), 0);
        QCOMPARE(m.cmdUpDown->maximum(), 32767);
        QCOMPARE(m.cmdUpDown->value(), 0);
        QVERIFY(m.ClockO->isChecked());
        QVERIFY(m.HFlipO->isChecked());
        // Rotate, flip and save stay disabled until a picture is open, and with nothing to save
        // the window counts as saved.
        QVERIFY(!m.cmdRotate->isEnabled());
        QVERIFY(!m.cmdFlip->isEnabled());
        QVERIFY(!m.mnuSave->isEnabled());
        QVERIFY(m.ImageSaved());
        QCOMPARE(m.mnuFile->title(), QStringLiteral("&Abrir"));
        QCOMPARE(m.cmdRotate->text(), QStringLiteral("Rotar ahora!"));
        QCOMPARE(m.cmdFlip->text(), QStringLiteral("Voltear ahora !"));
        QVERIFY(m.OPB->isHidden());
        QVERIFY(m.NPB->isHidden());
    }

    void spinnerShowsTheAngle()
    {
        Fixture f;
        QScrollBar* spinner = f.form.cmdUpDown;
        // The lower arrow raises the value.
        spinner->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(spinner->value(), 1);
        // After a change the label shows the number followed by Grados with no space.
        QCOMPARE(f.form.DegreeL->text(), QStringLiteral("1Grados"));
        spinner->setValue(45);
        QCOMPARE(f.form.DegreeL->text(), QStringLiteral("45Grados"));
    }

    void opensAPicture()
    {
        Fixture f;
        QVERIFY(f.open(f.path("pic.bmp")));
        MForm& m = f.form;
        QVERIFY(f.fakes.messages.calls.isEmpty());
        // The title carries only the file name, not its folder.
        QCOMPARE(m.windowTitle(), QStringLiteral("Nimbora 1.08 - pic.bmp"));
        QCOMPARE(m.OPB->Image().size(), QSize(7, 5));
        QCOMPARE(m.NPB->Image().size(), QSize(7, 5));
        QVERIFY(m.cmdRotate->isEnabled());
        QVERIFY(m.cmdFlip->isEnabled());
        // Save stays off after opening; only an operation produces something to save.
        QVERIFY(!m.mnuSave->isEnabled());
        const FileDialogRequest& request = f.fakes.dialogs.calls.first().request;
        QCOMPARE(request.title, QStringLiteral("Nimbora : guardar como. Rotar y Voltear imagen..."));
        // The open dialog offers seven filters, the first including *.nef, and starts with no file
        // name on a first open.
        QCOMPARE(request.nameFilters.size(), 7);
        QVERIFY(request.nameFilters.first().contains(QStringLiteral("*.nef")));
        QVERIFY(request.fileName.isEmpty());
    }

    // Both image boxes frame their pictures with a single border: the sunken edge of a classic
    // picture box (dark grey and black at the top-left, white and light grey at the bottom-right).
    void picturesSitInABorder()
    {
        Fixture f;
        QImage green(8, 6, QImage::Format_RGB32);
        green.fill(QColor(10, 200, 30));
        QVERIFY(green.save(f.path("green.bmp"), "BMP"));
        QVERIFY(f.open(f.path("green.bmp")));
        // A flip is run so the result box also holds a picture to frame.
        QVERIFY(f.run(f.form.cmdFlip));
        for (ImageControl* box : {f.form.Original, f.form.NewImage}) {
            const QImage shown = box->grab().toImage();
            QVERIFY2(shown.pixelColor(0, 0) != QColor(10, 200, 30), qPrintable(box->objectName()));
            QVERIFY(shown.pixelColor(shown.width() - 1, shown.height() - 1) != QColor(10, 200, 30));
            // Two pixels in from the corners the picture shows, so the border is two pixels thick
            // on every side.
            QCOMPARE(shown.pixelColor(2, 2), QColor(10, 200, 30));
            QCOMPARE(shown.pixelColor(shown.width() - 3, shown.height() - 3), QColor(10, 200, 30));
            const int r = shown.width() - 1, b = shown.height() - 1;
            // Along the edges: grey then black at the top, grey at the left, white then light grey
            // at the right, white at the bottom.
            QCOMPARE(shown.pixelColor(r / 2, 0), QColor(128, 128, 128));
            QCOMPARE(shown.pixelColor(0, b / 2), QColor(128, 128, 128));
            QCOMPARE(shown.pixelColor(r / 2, 1), QColor(0, 0, 0));
            QCOMPARE(shown.pixelColor(r / 2, b), QColor(255, 255, 255));
            QCOMPARE(shown.pixelColor(r, b / 2), QColor(255, 255, 255));
            QCOMPARE(shown.pixelColor(r - 1, b / 2), QColor(224, 224, 224));
        }
    }

    void failedOpenSaysSoAndChangesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");  // empty: no file at all
        QTest::newRow("missing") << "missing.bmp" << QByteArray();
        QTest::newRow("not a picture") << "notes.jpg" << QByteArray("just some text, not a picture");
    }
    void failedOpenSaysSoAndChangesNothing()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        Fixture f;
        // Empty content creates no file at all; otherwise plain text is written under a picture's
        // extension.
        if (!content.isEmpty()) {
            QFile file(f.path(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        // open() returns true here because a refused picture also ends opening().
        QVERIFY(f.open(f.path(name)));
        QCOMPARE(f.fakes.messages.calls.size(), 1);
        const auto& call = f.fakes.messages.calls.first();
        // The message names the file without its folder.
        QCOMPARE(call.text, QStringLiteral("Error - no se puede cargar : ") + name);
        QCOMPARE(call.title, QStringLiteral("Error!"));
        QCOMPARE(call.icon, msgbox::Icon::Exclamation);
        QCOMPARE(call.buttons, msgbox::Buttons::Ok);
        // The unchanged title and disabled commands show nothing from the failed open was kept.
        QCOMPARE(f.form.windowTitle(), QStringLiteral("Nimbora: Rotar y Voltear imagen "));
        QVERIFY(!f.form.cmdRotate->isEnabled());
    }

    void cancelledOpenChangesNothing()
    {
        Fixture f;
        QVERIFY(f.open(f.path("pic.bmp")));
        QVERIFY(f.run(f.form.cmdFlip));
        const QImage before = f.result();
        f.form.mnuOpen->trigger();  // no answer queued: cancelled
        QVERIFY(f.fakes.messages.calls.isEmpty());
        QCOMPARE(f.result(), before);
        // The flipped result is still there and still unsaved after the cancelled dialog.
        QVERIFY(f.form.mnuSave->isEnabled());
        QVERIFY(!f.form.ImageSaved());
        // The dialog starts from the name last chosen.
        QCOMPARE(f.fakes.dialogs.calls.last().request.fileName, f.path("pic.bmp"));
    }

    void rotatesBySpinnerAndDirection_data()
    {
        QTest::addColumn<bool>("clockwise");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("degrees");
        // Clockwise turns by the spinner value; anticlockwise by 360 minus it, so 90 gives 270 and
        // 0 gives 360.
        QTest::newRow("clockwise 90") << true << 90 << 90;
        QTest::newRow("clockwise 30") << true << 30 << 30;
        QTest::newRow("anticlockwise 90") << false << 90 << 270;
        QTest::newRow("anticlockwise 0") << false << 0 << 360;
    }
    void rotatesBySpinnerAndDirection()
    {
        QFETCH(bool, clockwise);
        QFETCH(int, value);
        QFETCH(int, degrees);
        Fixture f;
        QVERIFY(f.open(f.path("pic.bmp")));
        (clockwise ? f.form.ClockO : f.form.AntiClockO)->setChecked(true);
        f.form.cmdUpDown->setValue(value);
        QVERIFY(f.run(f.form.cmdRotate));
        QCOMPARE(f.result(), pixelops::rotated(f.source, degrees));
        QVERIFY(f.form.mnuSave->isEnabled());
        QVERIFY(!f.form.ImageSaved());
    }

    // A new turn clears and refills the result surface it owns instead of allocating another,
    // yet never writes over a result that is still held elsewhere.
    void turningAgainReusesTheResultSurface()
    {
        Fixture f;
        QVERIFY(f.open(f.path("pic.bmp")));
        f.form.cmdUpDown->setValue(30);
        QVERIFY(f.run(f.form.cmdRotate));
        // Keeping the buffer address shows the second turn wrote into the first turn's surface.
        const uchar* surface = f.form.NPB->Image().constBits();
        f.form.cmdUpDown->setValue(45);
        QVERIFY(f.run(f.form.cmdRotate));
        QCOMPARE(f.form.NPB->Image().constBits(), surface);
        // The holes of 45 degrees are white again, not what the turn by 30 left there.
        QCOMPARE(f.result(), pixelops::rotated(f.source, 45));

        // held shares the picture with the window; the next turn must leave this copy showing 45
        // degrees and put the 30-degree result in other memory.
        const QImage held = f.form.NewImage->Picture();
        f.form.cmdUpDown->setValue(30);
        QVERIFY(f.run(f.form.cmdRotate));
        QCOMPARE(held.convertToFormat(QImage::Format_RGB32), pixelops::rotated(f.source, 45));
        QCOMPARE(f.result(), pixelops::rotated(f.source, 30));
    }

    void mirrorsTheSourceNotTheResult()
    {
        Fixture f;
        QVERIFY(f.open(f.path("pic.bmp")));
        const QImage once = f.source.mirrored(true, false);
        QVERIFY(f.run(f.form.cmdFlip));
        QCOMPARE(f.result(), once);
        QVERIFY(f.run(f.form.cmdFlip));
        // A second flip mirrors the source again, so two flips do not bring back the opened
        // picture.
        QCOMPARE(f.result(), once);
        f.form.cmdUpDown->setValue(90);
        QVERIFY(f.run(f.form.cmdRotate));
        f.form.VFlipO->setChecked(true);
        QVERIFY(f.run(f.form.cmdFlip));
        // After a 90-degree turn a vertical flip still starts from the opened picture, not the
        // turned one.
        QCOMPARE(f.result(), f.source.mirrored(false, true));
    }

    void openingWhileUnsavedAsksNothing()
    {
        Fixture f;
        QVERIFY(f.open(f.path("pic.bmp")));
        QVERIFY(f.run(f.form.cmdFlip));
        numbered(4, 6).save(f.path("other.bmp"), "BMP");
        // A new open replaces an unsaved result without a question: the result box is emptied,
        // save is disabled and the window counts as saved again.
        QVERIFY(f.open(f.path("other.bmp")));
        QVERIFY(f.fakes.messages.calls.isEmpty());
        QVERIFY(!f.form.mnuSave->isEnabled());
        QVERIFY(f.form.ImageSaved());
        QVERIFY(f.form.NewImage->Picture().isNull());
        QCOMPARE(f.form.NPB->Image().size(), QSize(4, 6));
        QCOMPARE(f.form.windowTitle(), QStringLiteral("Nimbora 1.08 - other.bmp"));
    }

    void savesABmpOfTheSourceSizeWhateverTheName()
    {
        Fixture f;
        QVERIFY(f.open(f.path("pic.bmp")));
        f.form.cmdUpDown->setValue(45);
        QVERIFY(f.run(f.form.cmdRotate));
        // The name ends in .jpg but the file is written as BMP, so its first two bytes are the BM
        // signature.
        f.fakes.dialogs.fileAnswers.enqueue(f.path("turned.jpg"));
        f.form.mnuSave->trigger();
        QVERIFY(f.form.ImageSaved());
        QFile file(f.path("turned.jpg"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(2), QByteArray("BM"));
        const auto saved = LoadPicture(f.path("turned.jpg"));
        QVERIFY(saved);
        QCOMPARE(saved->convertToFormat(QImage::Format_RGB32), pixelops::rotated(f.source, 45));
        // Saving leaves the title on the opened file's name.
        QCOMPARE(f.form.windowTitle(), QStringLiteral("Nimbora 1.08 - pic.bmp"));
    }

    void cancelledOrFailedSaveKeepsTheResultUnsaved()
    {
        Fixture f;
        QVERIFY(f.open(f.path("pic.bmp")));
        QVERIFY(f.run(f.form.cmdFlip));
        // No answer is queued, so the fake dialog cancels and nothing new appears in the folder.
        f.form.mnuSave->trigger();  // cancelled
        QVERIFY(!f.form.ImageSaved());
        QVERIFY(f.fakes.messages.calls.isEmpty());
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files), QStringList{"pic.bmp"});

        // A folder that does not exist makes the write fail; the message names only the file.
        f.fakes.dialogs.fileAnswers.enqueue(f.path("no/such/folder/out.bmp"));
        f.form.mnuSave->trigger();
        QVERIFY(!f.form.ImageSaved());
        QCOMPARE(f.fakes.messages.calls.size(), 1);
        QCOMPARE(f.fakes.messages.calls.first().text, QStringLiteral("Error - no se puede guardar : out.bmp"));
        QCOMPARE(f.fakes.messages.calls.first().title, QStringLiteral("Error!"));
        QCOMPARE(f.fakes.messages.calls.first().icon, msgbox::Icon::Exclamation);
    }

    // Saving onto the opened JPEG (the dialog offers its name) asks as Save As does.
    void savingOverAFileAsksFirst_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("written");
        QTest::newRow("OK writes") << "pic.jpg" << msgbox::kOk << true;
        QTest::newRow("Cancel keeps the file") << "pic.jpg" << msgbox::kCancel << false;
        QTest::newRow("a hidden file is asked for too") << ".pic.jpg" << msgbox::kCancel << false;
    }
    void savingOverAFileAsksFirst()
    {
        QFETCH(QString, name);
        QFETCH(int, answer);
        QFETCH(bool, written);
        Fixture f;
        const QString original = f.path(name);
        // The picture is first saved as a real JPEG so an overwrite shows as changed bytes.
        QVERIFY(f.source.save(original, "JPEG"));
        const QByteArray before = [&] {
            QFile file(original);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        QVERIFY(f.open(original));
        QVERIFY(f.run(f.form.cmdFlip));
        // The message box answer is queued before the save so the fake can reply to the overwrite
        // question.
        f.fakes.messages.answers << answer;
        f.fakes.dialogs.fileAnswers.enqueue(original);
        f.form.mnuSave->trigger();

        QVERIFY(!f.fakes.messages.calls.isEmpty());
        const auto& question = f.fakes.messages.calls.first();
        // The question shows the full path, unlike the error messages, which use the bare file
        // name.
        QCOMPARE(question.text, original + QStringLiteral(" El archivo existe, desea sobreescribir?"));
        QCOMPARE(question.buttons, msgbox::Buttons::OkCancel);
        QCOMPARE(question.icon, msgbox::Icon::Information);
        QCOMPARE(question.title, QStringLiteral("Nimbora"));
        QFile file(original);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray after = file.readAll();
        QCOMPARE(f.form.ImageSaved(), written);
        if (written) {
            QCOMPARE(f.fakes.messages.calls.size(), 1);
            QVERIFY(after.startsWith("BM"));
        } else {
            // Declining the overwrite adds a second message saying the file was not saved, and the
            // JPEG bytes stay as they were.
            QCOMPARE(f.fakes.messages.calls.size(), 2);
            QCOMPARE(f.fakes.messages.calls[1].text, original + QStringLiteral(" el archivo no se a guardado"));
            QCOMPARE(after, before);
        }
    }

    void closingQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("saveDialogShown");
        // Yes saves through the save dialog but leaves the window open; No closes without saving;
        // Cancel does neither.
        QTest::newRow("Yes") << msgbox::kYes << false << true;
        QTest::newRow("No") << msgbox::kNo << true << false;
        QTest::newRow("Cancel") << msgbox::kCancel << false << false;
    }
    void closingQuestion()
    {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(bool, saveDialogShown);
        Fixture f;
        QVERIFY(f.open(f.path("pic.bmp")));
        QVERIFY(f.run(f.form.cmdFlip));
        const QImage result = f.result();
        f.fakes.messages.answers.enqueue(answer);
        // The save name is queued for every row, but only the Yes answer uses it.
        f.fakes.dialogs.fileAnswers.enqueue(f.path("kept.bmp"));
        f.form.mnuExit->trigger();
        QCOMPARE(f.fakes.messages.calls.size(), 1);
        const auto& call = f.fakes.messages.calls.first();
        QCOMPARE(call.text, QStringLiteral("La actual imagen no ha sido guardada. Guardar ahora ?"));
        QCOMPARE(call.title, QStringLiteral("Sin guardar"));
        QCOMPARE(call.buttons, msgbox::Buttons::YesNoCancel);
        QCOMPARE(call.icon, msgbox::Icon::Question);
        QCOMPARE(f.form.isVisible(), !closes);
        // For No and Cancel the last dialog call is still the open dialog from the start of the
        // test.
        QCOMPARE(f.fakes.dialogs.calls.last().kind == FakeFileDialogs::Kind::Save, saveDialogShown);
        QCOMPARE(QFile::exists(f.path("kept.bmp")), saveDialogShown);
        if (!closes)
            QCOMPARE(f.result(), result);
        if (answer == msgbox::kYes) {
            // Saved: the next close asks nothing.
            QVERIFY(f.form.close());
            QCOMPARE(f.fakes.messages.calls.size(), 1);
        }
    }

    // The window stays usable while a picture is decoded; a newer open supersedes it, so only
    // the newer picture is ever shown, and the older one's late end changes nothing.
    void newerOpenSupersedesTheOneUnderWay()
    {
        Fixture f;
        numbered(4, 6).save(f.path("other.bmp"), "BMP");
        // Holding pic.bmp keeps its decode blocked in the pool until release, so the first open is
        // still under way when the second starts.
        f.held.hold(f.path("pic.bmp"));
        f.fakes.dialogs.fileAnswers.enqueue(f.path("pic.bmp"));
        f.form.mnuOpen->trigger();
        QVERIFY(f.form.opening());
        QCOMPARE(f.form.cursor().shape(), Qt::WaitCursor);
        // waiting() reaching 1 shows the decode task has started and is blocked on the hold.
        QTRY_COMPARE(f.held.waiting(), 1);
        QVERIFY(f.open(f.path("other.bmp")));
        QCOMPARE(f.form.OPB->Image().size(), QSize(4, 6));
        QCOMPARE(f.form.windowTitle(), QStringLiteral("Nimbora 1.08 - other.bmp"));
        // The newer open finishing restores the normal cursor even though the older one is still
        // blocked.
        QVERIFY(f.form.cursor().shape() != Qt::WaitCursor);

        f.held.release(f.path("pic.bmp"));
        // After release the pool finishes the older decode, and processEvents delivers its late
        // result to the window, which must ignore it.
        QVERIFY(f.held.pool.waitForIdle(10000));
        QCoreApplication::processEvents();
        QCOMPARE(f.form.OPB->Image().size(), QSize(4, 6));
        QCOMPARE(f.form.Original->Picture().size(), QSize(4, 6));
        QCOMPARE(f.form.windowTitle(), QStringLiteral("Nimbora 1.08 - other.bmp"));
        QVERIFY(f.fakes.messages.calls.isEmpty());
    }

    // Closing the window drops a picture under way: its late end (here a failure) says nothing.
    void closingDropsTheOpenUnderWay()
    {
        Fixture f;
        // An empty file with a picture extension, whose decode fails once released.
        QVERIFY(QFile(f.path("notes.jpg")).open(QIODevice::WriteOnly));
        f.held.hold(f.path("notes.jpg"));
        f.fakes.dialogs.fileAnswers.enqueue(f.path("notes.jpg"));
        f.form.mnuOpen->trigger();
        QTRY_COMPARE(f.held.waiting(), 1);
        // close() succeeds at once with a decode still blocked, since there is no unsaved result
        // to ask about.
        QVERIFY(f.form.close());
        QVERIFY(!f.form.opening());
        f.held.release(f.path("notes.jpg"));
        QVERIFY(f.held.pool.waitForIdle(10000));
        QCoreApplication::processEvents();
        // No error message appears even though the decode ends after the window closed.
        QVERIFY(f.fakes.messages.calls.isEmpty());
        QCOMPARE(f.form.windowTitle(), QStringLiteral("Nimbora: Rotar y Voltear imagen "));
    }

    void closesWithoutQuestionWhenNothingIsWaiting()
    {
        Fixture f;
        QVERIFY(f.open(f.path("pic.bmp")));
        // A picture that was only opened leaves nothing unsaved, so close asks no question.
        QVERIFY(f.form.close());
        QVERIFY(f.fakes.messages.calls.isEmpty());
    }

    // While an operation runs, other commands are ignored and a close waits for its end.
    void runningOperationHoldsOtherCommands()
    {
        Fixture f;
        QSignalSpy done(&f.form, &MForm::operationFinished);
        f.startLongFlip();
        QVERIFY(f.form.busy());
        QCOMPARE(f.form.cursor().shape(), Qt::WaitCursor);
        // Dialog calls so far; the same count below shows Open never reached the dialog while the
        // flip ran.
        const auto dialogCalls = f.fakes.dialogs.calls.size();
        f.form.cmdRotate->click();
        f.form.mnuOpen->trigger();
        QCOMPARE(f.fakes.dialogs.calls.size(), dialogCalls);
        // The No answer is queued now but only taken when the deferred close asks its question
        // after the flip.
        f.fakes.messages.answers.enqueue(msgbox::kNo);
        // close() is refused while busy, and no question is asked yet.
        QVERIFY(!f.form.close());
        QVERIFY(f.fakes.messages.calls.isEmpty());
        QVERIFY(done.wait(5000));
        // Only one operation finished, so the rotate click during the flip started nothing.
        QCOMPARE(done.size(), 1);
        QCOMPARE(f.result(), f.source.mirrored(true, false));
        QCOMPARE(f.form.cursor().shape(), Qt::ArrowCursor);
        // The deferred close asked once, got No and hid the window.
        QCOMPARE(f.fakes.messages.calls.size(), 1);
        QVERIFY(!f.form.isVisible());
    }

    // When the program ends during an operation, the next column never runs and the pending
    // close asks nothing: the operation is dropped, not finished.
    void quittingStopsARunningOperation()
    {
        Fixture f;
        QSignalSpy done(&f.form, &MForm::operationFinished);
        f.startLongFlip();
        QVERIFY(f.form.busy());
        f.fakes.messages.answers.enqueue(msgbox::kNo);
        QVERIFY(!f.form.close());
        // raise() signals that the program is ending; the loop then gives the running operation
        // turns of the event loop in which to see it.
        f.fakes.quitting.raise();
        for (int i = 0; i < 50; ++i)
            QCoreApplication::processEvents();
        // Not busy, no finished signal, no close question despite the queued No, and an incomplete
        // result: the operation stopped part way.
        QVERIFY(!f.form.busy());
        QCOMPARE(done.size(), 0);
        QVERIFY(f.fakes.messages.calls.isEmpty());
        QVERIFY(f.result() != f.source.mirrored(true, false));
    }

    // The result grows column by column in NewImage while the operation yields.
    void resultShowsWhileRunning()
    {
        Fixture f;
        // A black 400 x 300 picture turned by the default spinner value of 0, so finished columns
        // are black and unfinished ones white.
        QImage tall(400, 300, QImage::Format_RGB32);
        tall.fill(Qt::black);
        tall.save(f.path("black.bmp"), "BMP");
        QVERIFY(f.open(f.path("black.bmp")));
        QSignalSpy done(&f.form, &MForm::operationFinished);
        f.form.cmdRotate->click();
        // Waits for a moment when the operation is still running and the leftmost column is
        // already black.
        QTRY_VERIFY(f.form.busy() && !f.form.NewImage->Picture().isNull()
                    && f.form.NewImage->Picture().pixel(0, 150) == qRgb(0, 0, 0));
        // The rightmost column is still white unless the operation finished between the two
        // checks.
        QVERIFY(f.form.NewImage->Picture().pixel(399, 150) == qRgb(255, 255, 255) || done.size() == 1);
        QVERIFY(done.size() == 1 || done.wait(5000));
    }
};

QTEST_MAIN(MFormTest)
#include "tst_mform.moc"
