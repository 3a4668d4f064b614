// Times the rotate window's turn at 45 degrees on a 24-megapixel picture, end to end through the
// window (one column per turn of the event loop, the result shown once per frame), beside the
// bare loop over the same mapping into a result it allocates and fills, runs alternating; and
// ImageMagick's -rotate on the same file, for scale.
//
//   bench_rotate [--reps N] [--picture FILE] [--convert PROGRAM]   timings
//   bench_rotate --demo PICTURE OUT.bmp SECONDS   drives the window on screen for screenshots
#include "pictures/PicturePool.h"
#include "pictures/Pictures.h"
#include "platform/FileDialogs.h"
#include "platform/ImageControl.h"
#include "platform/MessageBoxes.h"
#include "platform/PictureBox.h"
#include "platform/PixelAccess.h"
#include "platform/QuitFlag.h"
#include "rotate/MForm.h"
#include "rotate/Rotation.h"
#include "shell/Application.h"
#include "shell/RealServices.h"
#include "shell/frmViewer.h"
#include "support/PhotoLike.h"

#include "BenchTiming.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using benchtiming::median;
using benchtiming::timeMs;

// Answers every file dialog with the next queued path.
class ScriptedDialogs : public FileDialogs {
public:
    QStringList answers;
    std::optional<QString> openFile(QWidget*, const FileDialogRequest&) override { return next(); }
    std::optional<QString> saveFile(QWidget*, const FileDialogRequest&) override { return next(); }
    bool choosePrinter(QWidget*, Printer&) override { return false; }

private:
    std::optional<QString> next()
    {
        if (answers.isEmpty())
            return std::nullopt;
        return answers.takeFirst();
    }
};

class SilentMessages : public MessageBoxes {
public:
    int MsgBox(const QString& text, msgbox::Buttons, msgbox::Icon, const QString&) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return msgbox::kNo;
    }
};

// The picture is decoded on the pool: the window takes it through the event loop.
void waitForOpen(MForm& form)
{
    while (form.opening())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void waitFor(MForm& form, QPushButton* button)
{
    QEventLoop loop;
    QObject::connect(&form, &MForm::operationFinished, &loop, &QEventLoop::quit);
    button->click();
    if (form.busy())
        loop.exec();
}

// ImageMagick itself (not a wrapper earlier on PATH), with its resource limits lifted through a
// policy file of our own: under the stock policy a 24 MP turn pages the picture to disk.
QString magickProgram()
{
    const QString direct = QStringLiteral("/usr/bin/convert");
    return QFileInfo(direct).isExecutable() ? direct : QStringLiteral("convert");
}

bool writePolicy(const QString& folder)
{
    QFile policy(folder + QStringLiteral("/policy.xml"));
    if (!policy.open(QIODevice::WriteOnly))
        return false;
    policy.write("<policymap>\n"
                 "  <policy domain=\"resource\" name=\"memory\" value=\"8GiB\"/>\n"
                 "  <policy domain=\"resource\" name=\"map\" value=\"8GiB\"/>\n"
                 "  <policy domain=\"resource\" name=\"area\" value=\"4GP\"/>\n"
                 "  <policy domain=\"resource\" name=\"disk\" value=\"16GiB\"/>\n"
                 "  <policy domain=\"resource\" name=\"width\" value=\"64KP\"/>\n"
                 "  <policy domain=\"resource\" name=\"height\" value=\"64KP\"/>\n"
                 "</policymap>\n");
    return true;
}

double runTool(const QString& program, const QStringList& args, const QString& policyFolder)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MAGICK_CONFIGURE_PATH"), policyFolder);
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return -1;
    return t.nsecsElapsed() / 1e6;
}

int timings(int reps, QString picturePath, QString convert)
{
    QTemporaryDir dir;
    if (picturePath.isEmpty()) {
        picturePath = dir.filePath(QStringLiteral("photo24mp.bmp"));
        if (!fixtures::photoLike(6000, 4000).save(picturePath, "BMP")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(picturePath));
            return 1;
        }
    }
    const auto loaded = LoadPicture(picturePath);
    if (!loaded) {
        std::fprintf(stderr, "cannot load %s\n", qPrintable(picturePath));
        return 1;
    }
    const QImage source = toSurfaceFormat(*loaded);
    std::printf("picture: %dx%d (%.1f MP), %s\n", source.width(), source.height(),
                source.width() * double(source.height()) / 1e6, qPrintable(picturePath));

    // The window, set up once: opened on the picture, the spinner at 45.
    ScriptedDialogs dialogs;
    SilentMessages messages;
    QuitFlag quitting;
    PicturePool pool;
    MForm form(pool, messages, dialogs, quitting);
    form.show();
    dialogs.answers << picturePath;
    form.mnuOpen->trigger();
    waitForOpen(form);
    form.cmdUpDown->setValue(45);

    // Runs alternate, so both sides meet the same state of a shared, loaded machine. The floor is
    // the mapping alone, no window and no yields, but like the window it pays for a result of its
    // own: a fresh buffer, filled white, then turned into (freed outside the timing).
    std::vector<double> floor, window;
    const pixelops::Rotation rotation(source.size(), 45);
    for (int i = 0; i < reps; ++i) {
        QImage result;
        floor.push_back(timeMs([&] {
            result = QImage(source.size(), QImage::Format_RGB32);
            result.fill(Qt::white);
            rotation.run(source, result);
        }));
        result = QImage();
        // End to end: the window's RotateIt, from the click to the shown result.
        window.push_back(timeMs([&] { waitFor(form, form.cmdRotate); }));
    }
    if (form.NewImage->Picture().convertToFormat(QImage::Format_RGB32) != pixelops::rotated(source, 45)) {
        std::fprintf(stderr, "the window's result differs from the bare loop's\n");
        return 1;
    }

    // ImageMagick on the same file: rotate (it interpolates and enlarges the canvas), and decode alone.
    std::vector<double> magick, decode;
    const QString out = QStringLiteral("null:");
    if (convert.isEmpty())
        convert = magickProgram();
    const bool policy = writePolicy(dir.path());
    for (int i = 0; i < reps && policy; ++i) {
        magick.push_back(
            runTool(convert, {picturePath, QStringLiteral("-rotate"), QStringLiteral("45"), out}, dir.path()));
        decode.push_back(runTool(convert, {picturePath, out}, dir.path()));
    }
    const auto ran = [](const std::vector<double>& v) {
        return !v.empty() && std::all_of(v.begin(), v.end(), [](double x) { return x >= 0; });
    };
    const bool haveMagick = ran(magick) && ran(decode);

    const double f = median(floor), w = median(window);
    std::printf("rotate 45, median of %d, interleaved:\n", reps);
    std::printf("  bare loop, allocating and filling its result (floor)  %8.1f ms\n", f);
    std::printf("  window RotateIt, end to end                           %8.1f ms\n", w);
    std::printf("  window / floor = %.2f   (goal <= 2.00)\n", w / f);
    if (haveMagick) {
        const double m = median(magick), d = median(decode);
        std::printf("  convert -rotate 45 (total)   %8.1f ms   window/convert = %.2f   (%s)\n", m, w / m,
                    qPrintable(convert));
        std::printf("  convert decode only          %8.1f ms   window/(convert - decode) = %.2f\n", d,
                    w / std::max(1.0, m - d));
    } else {
        std::printf("  convert: not available\n");
    }
    return 0;
}

void pause(int seconds)
{
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
}

// Opens the picture in the window reached from the main window's menu and turns it by 30
// degrees, stays on screen for the given seconds, then mirrors it, saves it and stays again.
int demo(const QString& picture, const QString& out, int seconds)
{
    RealServices real;
    ScriptedDialogs dialogs;
    Services base = real.services();
    Services services{base.messages, dialogs,    base.programs, base.settings, base.clipboard,
                      base.printer,  base.shell, base.quitting, base.views};
    frmViewer window(services, QString());
    window.show();
    auto* rotateEntry = window.findChild<QAction*>(QStringLiteral("mnugvert"));
    if (!rotateEntry)
        return 1;
    rotateEntry->trigger();
    MForm* form = window.findChild<MForm*>();
    if (!form)
        return 1;
    dialogs.answers << picture << out;
    form->mnuOpen->trigger();
    waitForOpen(*form);
    form->cmdUpDown->setValue(30);
    waitFor(*form, form->cmdRotate);
    std::printf("turned by 30\n");
    std::fflush(stdout);
    pause(seconds);
    form->VFlipO->setChecked(true);
    waitFor(*form, form->cmdFlip);
    form->mnuSave->trigger();
    std::printf("mirrored and saved: %s, ImageSaved=%d\n", qPrintable(out), form->ImageSaved());
    std::fflush(stdout);
    pause(seconds);
    return 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    const bool isDemo = argc > 1 && QByteArray(argv[1]) == "--demo";
    if (!isDemo && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    configureApplication(app);
    const QStringList args = app.arguments();
    if (isDemo) {
        if (args.size() < 5)
            return 2;
        return demo(args[2], args[3], args[4].toInt());
    }
    int reps = 5;
    QString picture, convert;
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--reps"))
            reps = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--picture"))
            picture = args[++i];
        else if (args[i] == QLatin1String("--convert"))
            convert = args[++i];
    }
    return timings(reps, picture, convert);
}
