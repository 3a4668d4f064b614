// Hostile files and the main window. One scenario per process:
//   normal <file>            the file opened in the Normal view
//   explorer <file>          the file clicked in the explorer (started on a small picture beside it)
//   stop <folder> <picture>  a thumbnail build of the folder stopped with "Parar lectura de Thums"
//                            1.5 s in, then the picture opened in the Normal view
// Prints one line: the longest time the window's thread stayed away from its event loop
// (gap_ms), the time to the answer (a picture painted or a message given, answer_ms), which
// answer, the processor time of the whole process from the open to the answer (cpu_s, every
// thread), its peak memory (peak_mb); for stop, the time from "Parar" to the picture painted
// (stop_to_picture_ms). A run that never answers prints "timeout" for what it lacks (after
// --timeout seconds, 120 unless given).
#include "browse/ExplorerFileList.h"
#include "browse/ExplorerPanel.h"
#include "platform/DirListBox.h"
#include "platform/DriveListBox.h"
#include "shell/Application.h"
#include "viewer/ViewerPanel.h"

#include "responsive/WindowProbe.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalBlocker>

#include <atomic>
#include <cstdio>

#include <sys/resource.h>

namespace {

using namespace responsive;

double processCpuSeconds()
{
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) + (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

double peakMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// Messages are answered at once, and the time of the latest one is kept: a refusal is an answer.
class TimedMessages : public QuietMessages {
public:
    int MsgBox(const QString& text, msgbox::Buttons buttons, msgbox::Icon icon, const QString& title) override
    {
        last = nowMs();
        return QuietMessages::MsgBox(text, buttons, icon, title);
    }
    double last = -1;
};

struct Run {
    const Context& c;
    TimedMessages& messages;
};

// Reports the answer that came after `started`: a paint of `paint` once `shown` holds, or a message.
void whenAnswered(const Run& r, double started, std::function<bool()> shown, PaintWatch* paint,
                  std::function<void()> more = {})
{
    const double cpuBefore = processCpuSeconds();
    whenTrue([=, &r] { return r.messages.last > started || (shown() && paint->last > started); },
             [=, &r] {
                 const bool message = r.messages.last > started;
                 const double answered = message ? r.messages.last : paint->last;
                 r.c.report.set("answer", QString::fromLatin1(message ? "message" : "picture"));
                 r.c.report.set("answer_ms", answered - started);
                 r.c.report.set("cpu_s", QString::number(processCpuSeconds() - cpuBefore, 'f', 2));
                 r.c.report.set("peak_mb", peakMb());
                 if (more)
                     more();
                 r.c.meter.stopAtNextTick([&r] {
                     r.c.report.set("gap_ms", r.c.meter.longestMs());
                     r.c.report.finish();
                 });
             });
}

void runNormal(const Run& r, const QString& path)
{
    auto* w = makeWindow(r.c, QString()).release();
    showWindow(*w);
    after(kSettleMs, [=, &r] {
        auto* caption = new CaptionWatch(*w);
        auto* paint = new PaintWatch(control<QWidget>(*w, "picDest"));
        r.c.meter.start();
        const double started = nowMs();
        QTimer::singleShot(0, w, [w, path] { w->findChild<ViewerPanel*>()->openClose.OpenPath(path); });
        whenAnswered(
            r, started, [=] { return shownAndPainted(*caption, normalCaption(path), *paint); }, paint);
    });
}

void runExplorer(const Run& r, const QString& path, const QString& first)
{
    auto* w = makeWindow(r.c, first).release();
    showWindow(*w);
    auto* explorer = control<ExplorerPanel>(*w, "explorerPanel");
    whenTrue(
        [=] { return !explorer->showing(); },
        [=, &r] {
            after(kSettleMs, [=, &r] {
                auto* caption = new CaptionWatch(*w);
                auto* paint = new PaintWatch(control<QWidget>(*w, "Picture1"));
                const auto items = explorer->File1->findItems(QFileInfo(path).fileName(), Qt::MatchExactly);
                if (items.isEmpty())
                    r.c.report.finish({"gap_ms", "answer_ms"});
                explorer->File1->setCurrentItem(items.first());
                r.c.meter.start();
                const double started = nowMs();
                emit explorer->File1->Click();
                whenAnswered(
                    r, started,
                    [=] { return !explorer->showing() && caption->caption() == QStringLiteral("Nimbora -") + path; },
                    paint);
            });
        });
}

void runStop(const Run& r, const QString& folder, const QString& picture)
{
    auto* w = makeWindow(r.c, QString()).release();
    showWindow(*w);
    after(kSettleMs, [=, &r] {
        control<QAbstractButton>(*w, "Command17")->click();  // the thumbnail view
        after(kSettleMs, [=, &r] {
            auto* drive = control<DriveListBox>(*w, "Drive1");
            auto* dir = control<DirListBox>(*w, "Dir1");
            {
                const QSignalBlocker quiet(drive);
                (void)drive->setDrive(DriveListBox::volumeOf(folder));
            }
            if (!dir->setPath(folder))
                std::fprintf(stderr, "cannot open %s\n", qPrintable(folder));
            after(1500, [=, &r] {
                auto* stop = control<QAbstractButton>(*w, "Command12");
                if (!stop->isVisible() || !stop->isEnabled())
                    std::fprintf(stderr, "Parar is not there to press\n");
                auto* caption = new CaptionWatch(*w);
                auto* paint = new PaintWatch(control<QWidget>(*w, "picDest"));
                r.c.meter.start();
                const double started = nowMs();
                stop->click();
                w->findChild<ViewerPanel*>()->openClose.OpenPath(picture);
                whenAnswered(
                    r, started, [=] { return shownAndPainted(*caption, normalCaption(picture), *paint); }, paint,
                    [=, &r] { r.c.report.set("stop_to_picture_ms", paint->last - started); });
            });
        });
    });
}

}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    runClock().start();
    QApplication app(argc, argv);
    configureApplication(app);
    QApplication::setQuitOnLastWindowClosed(false);
    const QStringList args = app.arguments();
    const QString scenario = args.value(1);
    const int inputs = scenario == QLatin1String("stop") ? 2 : 1;
    const QStringList scenarios{"normal", "explorer", "stop"};
    if (!scenarios.contains(scenario) || args.size() < 2 + inputs) {
        std::fprintf(stderr,
                     "usage: bench_hostile_window normal|explorer <file> | stop <folder> <picture> [--timeout s]\n");
        return 2;
    }
    int timeout = 120;
    for (int i = 2 + inputs; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--timeout"))
            timeout = std::max(1, args[++i].toInt());
    }
    const QString input = QFileInfo(args[2]).absoluteFilePath();
    const QString second = inputs == 2 ? QFileInfo(args[3]).absoluteFilePath() : QString();
    if (!QFileInfo::exists(input) || (inputs == 2 && !QFileInfo::exists(second))) {
        std::fprintf(stderr, "an input does not exist\n");
        return 2;
    }

    Report report;
    report.set("scenario", scenario);
    report.set("file", QFileInfo(input).fileName());
    std::vector<const char*> figures{"gap_ms", "answer_ms", "cpu_s", "peak_mb"};
    if (scenario == QLatin1String("stop"))
        figures.push_back("stop_to_picture_ms");
    const Watchdog watchdog(report, timeout, figures);

    RealServices real;
    TimedMessages messages;
    StandInDialogs dialogs;
    const Services base = real.services();
    GapMeter meter;
    const Context c{Services{messages, dialogs, base.programs, base.settings, base.clipboard, base.printer, base.shell,
                             base.quitting, base.views, base.trash},
                    dialogs, report, meter};
    const Run run{c, messages};

    if (scenario == QLatin1String("normal")) {
        runNormal(run, input);
    } else if (scenario == QLatin1String("explorer")) {
        // The explorer starts on a small picture beside the file, then the file is clicked.
        const QString first = QFileInfo(input).absolutePath() + QStringLiteral("/0-start.bmp");
        QImage small(16, 16, QImage::Format_RGB32);
        small.fill(Qt::gray);
        if (!QFileInfo::exists(first) && !small.save(first, "BMP"))
            std::fprintf(stderr, "cannot write %s\n", qPrintable(first));
        runExplorer(run, input, first);
    } else {
        runStop(run, input, second);
    }
    return app.exec();
}
