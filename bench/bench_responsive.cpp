// Responsiveness of the real main window: how long its thread stays away from its event loop
// (the largest gap between ticks of a 5-ms timer on that thread) while one scenario runs, beside
// the decode of the same file (LoadPicture) in the same process. One scenario, one run per process;
// bench/run-responsive.sh repeats the runs and takes the medians.
//
// Usage: bench_responsive <scenario> <picture or folder> [--timeout seconds] [--no-decode]
//   normal    <picture>  opened in the Normal view, until it is shown and painted
//   explorer  <picture>  given as the command line (the explorer view), until its preview is painted
//   thumbs    <folder>   chosen in the thumbnail view's folder list, until "Images: <count>"
//   slideshow <folder>   every picture of it in the Show view's playlist, 1 s apart, until each was shown
//   walk      <folder>   the first picture opened, then Right every 0.6 s to the last: key to picture
//                        painted, and the peak memory of the walk against the memory before it
//   hold, tap <folder>   the first picture opened, then Right held (auto-repeat) or tapped 5 times a
//                        second for 10 s: new pictures painted per second and the longest time
//                        without one (responsive/FastWalk.h)
// Prints one line of name=value words; a run that does not end within the timeout (decode
// included, 120 s unless given) prints "timeout" for the figures it lacks and ends by itself.
// --no-decode leaves the decode beside the scenario out. NIMBORA_BENCH_TRACE=1 writes every look
// the fast walk takes at the picture surface to stderr.
//
// Each scenario touches only what a user would: the window built with its services and command
// line, controls found by object name, key events, the caption and status texts. Dialog and
// message services are quiet stand-ins, so nothing modal is ever shown.
#include "browse/ExplorerFileList.h"
#include "browse/ExplorerPanel.h"
#include "pictures/Pictures.h"
#include "platform/DirListBox.h"
#include "platform/DriveListBox.h"
#include "shell/Application.h"
#include "viewer/ViewerPanel.h"

#include "BenchTiming.h"
#include "responsive/FastWalk.h"
#include "responsive/WindowProbe.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace responsive;

// --- Memory of the process.
qint64 statusKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

// The peak resident memory from reset() on: the kernel's high-water mark (reset through
// clear_refs) and, where that cannot be reset, a sampler thread.
class PeakMemory {
public:
    void reset()
    {
        QFile refs(QStringLiteral("/proc/self/clear_refs"));
        m_hwmReset = refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
        refs.close();
        m_sampled = statusKb("VmRSS:");
        m_stop = false;
        m_sampler = std::thread([this] {
            while (!m_stop.load()) {
                m_sampled = std::max<qint64>(m_sampled.load(), statusKb("VmRSS:"));
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    }
    qint64 peakKb()
    {
        m_stop = true;
        if (m_sampler.joinable())
            m_sampler.join();
        return std::max<qint64>(m_sampled.load(), m_hwmReset ? statusKb("VmHWM:") : 0);
    }
    ~PeakMemory()
    {
        m_stop = true;
        if (m_sampler.joinable())
            m_sampler.join();
    }

private:
    bool m_hwmReset = false;
    std::atomic<qint64> m_sampled{0};
    std::atomic<bool> m_stop{false};
    std::thread m_sampler;
};

void chooseFolder(DriveListBox* drive, DirListBox* dir, const QString& folder)
{
    {
        // The drive follows the folder, as a drop of the folder sets it.
        const QSignalBlocker quiet(drive);
        (void)drive->setDrive(DriveListBox::volumeOf(folder));
    }
    if (!dir->setPath(folder))
        std::fprintf(stderr, "cannot open %s\n", qPrintable(folder));
}

// --- 1. A big picture opened in the Normal view.
void runNormal(const Context& c, const QString& path)
{
    auto* w = makeWindow(c, QString()).release();
    showWindow(*w);
    after(kSettleMs, [=] {
        auto* caption = new CaptionWatch(*w);
        auto* paint = new PaintWatch(control<QWidget>(*w, "picDest"));
        c.meter.start();
        QTimer::singleShot(0, w, [w, path] { w->findChild<ViewerPanel*>()->openClose.OpenPath(path); });
        whenTrue([=] { return shownAndPainted(*caption, normalCaption(path), *paint); },
                 [=] {
                     c.meter.stopAtNextTick([=] {
                         c.report.set("gap_ms", c.meter.longestMs());
                         c.report.finish();
                     });
                 });
    });
}

// --- 2. The same picture given as the command line: the explorer view shows it.
void clickInExplorer(const Context& c, QWidget& w, const QString& path);

void runExplorer(const Context& c, const QString& path)
{
    // Building the window is on the same thread: a window without a file tells that part apart.
    after(0, [=] {
        const double plain = benchtiming::timeMs([&] { makeWindow(c, QString()); });
        c.report.set("plain_window_ms", plain);
        after(kSettleMs, [=] {
            c.meter.start();
            after(0, [=] {
                const double started = nowMs();
                auto* w = makeWindow(c, path).release();
                auto* caption = new CaptionWatch(*w);
                // A caption set while the window was built counts from the end of building.
                if (caption->caption() == QStringLiteral("Nimbora -") + path)
                    caption->changed = nowMs();
                auto* paint = new PaintWatch(control<QWidget>(*w, "Picture1"));
                showWindow(*w);
                whenTrue([=] { return shownAndPainted(*caption, QStringLiteral("Nimbora -") + path, *paint); },
                         [=] {
                             c.report.set("shown_ms", paint->last - started);
                             c.meter.stopAtNextTick([=] {
                                 c.report.set("start_gap_ms", c.meter.longestMs());
                                 after(kSettleMs, [=] { clickInExplorer(c, *w, path); });
                             });
                         });
            });
        });
    });
}

// The same file clicked in the explorer's file list once the window is up: from the click to
// the preview painted, the window's start-up left out.
void clickInExplorer(const Context& c, QWidget& w, const QString& path)
{
    auto* explorer = control<ExplorerPanel>(w, "explorerPanel");
    auto* paint = new PaintWatch(control<QWidget>(w, "Picture1"));
    const auto items = explorer->File1->findItems(QFileInfo(path).fileName(), Qt::MatchExactly);
    if (items.isEmpty()) {
        c.report.set("gap_ms", QStringLiteral("timeout"));
        c.report.finish();
        return;
    }
    explorer->File1->setCurrentItem(items.first());
    c.meter.start();
    const double clicked = nowMs();
    emit explorer->File1->Click();
    whenTrue([=] { return !explorer->showing() && paint->last > clicked; },
             [=] {
                 c.report.set("click_ms", paint->last - clicked);
                 c.meter.stopAtNextTick([=] {
                     c.report.set("gap_ms", c.meter.longestMs());
                     c.report.finish();
                 });
             });
}

// --- 3. A thumbnail grid of a folder, the folder chosen in the thumbnail view's folder list.
void runThumbs(const Context& c, const QString& folder)
{
    const int files = int(QDir(folder).entryList(QDir::Files).size());
    auto* w = makeWindow(c, QString()).release();
    showWindow(*w);
    after(kSettleMs, [=] {
        control<QAbstractButton>(*w, "Command17")->click();  // the thumbnail view
        after(kSettleMs, [=] {
            auto* count = control<QLabel>(*w, "lblCount");
            auto* drive = control<DriveListBox>(*w, "Drive1");
            auto* dir = control<DirListBox>(*w, "Dir1");
            const double started = nowMs();
            c.meter.start();
            QTimer::singleShot(0, w, [=] { chooseFolder(drive, dir, folder); });
            whenTrue([=] { return count->text() == QStringLiteral("Images: ") + QString::number(files); },
                     [=] {
                         c.report.set("build_ms", nowMs() - started);
                         c.meter.stopAtNextTick([=] {
                             c.report.set("gap_ms", c.meter.longestMs());
                             c.report.finish();
                         });
                     });
        });
    });
}

// The show's window: the top-level window holding the show's label.
QWidget* showWindowOpen()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && top->findChild<QLabel*>(QStringLiteral("Label1show")))
            return top;
    }
    return nullptr;
}

// --- 4. A slideshow of every picture of a folder, one second apart.
void runSlideshow(const Context& c, const QString& folder)
{
    const int files = int(QDir(folder).entryList(QDir::Files).size());
    const QString prefix = QDir(folder).absolutePath() + QLatin1Char('/');
    auto* w = makeWindow(c, QString()).release();
    showWindow(*w);
    after(kSettleMs, [=] {
        control<QAbstractButton>(*w, "Cmdsow")->click();  // the Show view
        chooseFolder(control<DriveListBox>(*w, "Driveshow"), control<DirListBox>(*w, "Dirshow"), folder);
        control<QAbstractButton>(*w, "Commandst")->click();    // select every file
        control<QAbstractButton>(*w, "Commandagre")->click();  // add them to the playlist
        control<QLineEdit>(*w, "Text1show")->setText(QStringLiteral("1"));
        after(kSettleMs, [=] {
            auto* seen = new std::set<QString>;
            auto* labelChanged = new double(-1);
            auto* paint = new QPointer<PaintWatch>;
            const double started = nowMs();
            c.meter.start();
            // The show may run in a loop of its own until its window closes: the click comes from
            // the event loop, and the watching goes on inside that loop.
            QTimer::singleShot(0, w, [w] { control<QAbstractButton>(*w, "Commandini")->click(); });
            whenTrue(
                [=] {
                    QWidget* form = showWindowOpen();
                    if (!form)
                        return false;
                    if (!*paint)
                        *paint = new PaintWatch(control<QWidget>(*form, "Image1"));
                    const QString text = control<QLabel>(*form, "Label1show")->text();
                    if (text.startsWith(prefix) && seen->insert(text).second)
                        *labelChanged = nowMs();
                    return int(seen->size()) == files && (*paint)->last > *labelChanged;
                },
                [=] {
                    c.report.set("show_ms", nowMs() - started);
                    c.report.set("pictures", QString::number(files));
                    c.meter.stopAtNextTick([=] {
                        c.report.set("gap_ms", c.meter.longestMs());
                        // Esc closes the show, as a user ends it.
                        if (QWidget* form = showWindowOpen()) {
                            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                            QCoreApplication::sendEvent(form, &esc);
                        }
                        c.report.finish();
                    });
                });
        });
    });
}

// --- 5. A steady walk with the Right key through a folder of pictures.
void runWalk(const Context& c, const QString& folder)
{
    const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
    const QString first = QDir(folder).absoluteFilePath(names.value(0));
    const int steps = int(names.size()) - 1;
    auto* w = makeWindow(c, QString()).release();
    showWindow(*w);
    auto* caption = new CaptionWatch(*w);
    auto* paint = new PaintWatch(control<QWidget>(*w, "picDest"));
    after(kSettleMs, [=] {
        w->findChild<ViewerPanel*>()->openClose.OpenPath(first);
        whenTrue([=] { return shownAndPainted(*caption, normalCaption(first), *paint); },
                 [=] {
                     after(kSettleMs, [=] {
                         // The keys are the window's: nothing that keeps its own keys has the focus.
                         w->activateWindow();
                         if (QWidget* focus = QApplication::focusWidget())
                             focus->clearFocus();
                         auto* peak = new PeakMemory;
                         const qint64 baselineKb = statusKb("VmRSS:");
                         c.report.set("baseline_mb", baselineKb / 1024.0);
                         peak->reset();
                         auto* latencies = new std::vector<double>;
                         auto* pressed = new double(-1);  // the pending step's key, -1 when none
                         auto* before = new QString;
                         auto* pace = new QTimer(qApp);
                         pace->setTimerType(Qt::PreciseTimer);
                         pace->setInterval(600);
                         c.meter.start();
                         const auto press = [=] {
                             if (*pressed >= 0)
                                 return;  // the last step is still under way: this beat is skipped
                             *before = caption->caption();
                             *pressed = nowMs();
                             QTest::keyClick(w, Qt::Key_Right);
                         };
                         QObject::connect(pace, &QTimer::timeout, pace, press);
                         auto* step = new QTimer(qApp);
                         step->setInterval(5);
                         QObject::connect(step, &QTimer::timeout, step, [=] {
                             if (*pressed < 0 || caption->caption() == *before || paint->last <= caption->changed)
                                 return;
                             latencies->push_back(paint->last - *pressed);
                             *pressed = -1;
                             if (int(latencies->size()) < steps)
                                 return;
                             pace->stop();
                             step->stop();
                             c.report.set("key_to_paint_ms", benchtiming::median(*latencies));
                             c.report.set("slowest_step_ms", *std::max_element(latencies->begin(), latencies->end()));
                             c.report.set("steps", QString::number(latencies->size()));
                             c.report.set("peak_mb", peak->peakKb() / 1024.0);
                             c.meter.stopAtNextTick([=] {
                                 c.report.set("gap_ms", c.meter.longestMs());
                                 c.report.finish();
                             });
                         });
                         step->start();
                         pace->start();
                         press();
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
    const QStringList scenarios{"normal", "explorer", "thumbs", "slideshow", "walk", "hold", "tap"};
    if (args.size() < 3 || !scenarios.contains(args[1])) {
        std::fprintf(stderr, "usage: bench_responsive <%s> <picture or folder> [--timeout seconds] [--no-decode]\n",
                     qPrintable(scenarios.join(QLatin1Char('|'))));
        return 2;
    }
    const QString scenario = args[1];
    const QFileInfo input(args[2]);
    int timeout = 120;
    for (int i = 3; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--timeout"))
            timeout = std::max(1, args[++i].toInt());
    }
    if (!input.exists()) {
        std::fprintf(stderr, "%s does not exist\n", qPrintable(input.filePath()));
        return 2;
    }
    const QString path = input.absoluteFilePath();

    Report report;
    report.set("scenario", scenario);
    const bool fastWalk = scenario == QLatin1String("hold") || scenario == QLatin1String("tap");
    const bool decode = !args.contains(QStringLiteral("--no-decode"));
    std::vector<const char*> figures{"gap_ms"};
    if (decode)
        figures.push_back("decode_ms");
    if (scenario == QLatin1String("walk"))
        figures.insert(figures.end(), {"key_to_paint_ms", "peak_mb"});
    if (fastWalk)
        figures.insert(figures.end(), {"pictures_per_s", "longest_blank_ms"});
    const Watchdog watchdog(report, timeout, figures);
    // The decode the figures are compared with: the file the scenario opens, or the folder's first.
    const QString decoded =
        input.isDir() ? QDir(path).absoluteFilePath(QDir(path).entryList(QDir::Files, QDir::Name).value(0)) : path;
    if (decode) {
        const double decodeMs = benchtiming::timeMs([&] {
            if (!LoadPicture(decoded))
                std::fprintf(stderr, "cannot load %s\n", qPrintable(decoded));
        });
        report.set("decode_ms", decodeMs);
    }

    RealServices real;
    QuietMessages messages;
    StandInDialogs dialogs;
    const Services base = real.services();
    GapMeter meter;
    const Context c{Services{messages, dialogs, base.programs, base.settings, base.clipboard, base.printer, base.shell,
                             base.quitting, base.views, base.trash},
                    dialogs, report, meter};

    if (scenario == QLatin1String("normal"))
        runNormal(c, path);
    else if (scenario == QLatin1String("explorer"))
        runExplorer(c, path);
    else if (scenario == QLatin1String("thumbs"))
        runThumbs(c, path);
    else if (scenario == QLatin1String("slideshow"))
        runSlideshow(c, path);
    else if (scenario == QLatin1String("walk"))
        runWalk(c, path);
    else
        runFastWalk(c, path, scenario == QLatin1String("hold") ? KeyPace::Held : KeyPace::Tapped);
    return app.exec();
}
