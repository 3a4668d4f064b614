// Responsiveness of the real main window: how long its thread stays away from its event loop
// (the largest gap between ticks of a 5-ms timer on that thread) while one scenario runs, beside
// the decode of the same file (LoadPicture) in the same process. One scenario, one run per process;
// bench/run-responsive.sh repeats the runs and takes the medians.
//
// Usage: bench_responsive <scenario> <picture or folder> [--timeout seconds]
//   normal    <picture>  opened in the Normal view, until it is shown and painted
//   explorer  <picture>  given as the command line (the explorer view), until its preview is painted
//   thumbs    <folder>   chosen in the thumbnail view's folder list, until "Images: <count>"
//   slideshow <folder>   every picture of it in the Show view's playlist, 1 s apart, until each was shown
//   walk      <folder>   the first picture opened, then Right every 0.6 s to the last: key to picture
//                        painted, and the peak memory of the walk against the memory before it
// Prints one line of name=value words; a run that does not end within the timeout (decode
// included, 120 s unless given) prints "timeout" for the figures it lacks and ends by itself.
//
// Each scenario touches only what a user would: the window built with its services and command
// line, controls found by object name, key events, the caption and status texts. Dialog and
// message services are quiet stand-ins, so nothing modal is ever shown.
#include "browse/ExplorerFileList.h"
#include "browse/ExplorerPanel.h"
#include "pictures/Pictures.h"
#include "platform/DirListBox.h"
#include "platform/DriveListBox.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "shell/Application.h"
#include "shell/RealServices.h"
#include "shell/frmViewer.h"
#include "viewer/ViewerPanel.h"

#include "BenchTiming.h"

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

QElapsedTimer g_clock;

double nowMs()
{
    return g_clock.nsecsElapsed() / 1e6;
}

// --- The quiet services: a message is written to stderr, a dialog is cancelled.
class QuietMessages : public MessageBoxes {
public:
    int MsgBox(const QString& text, msgbox::Buttons, msgbox::Icon, const QString&) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return msgbox::kOk;
    }
};

class CancelledDialogs : public FileDialogs {
public:
    std::optional<QString> openFile(QWidget*, const FileDialogRequest& request) override
    {
        std::fprintf(stderr, "open dialog cancelled: %s\n", qPrintable(request.title));
        return std::nullopt;
    }
    std::optional<QString> saveFile(QWidget*, const FileDialogRequest& request) override
    {
        std::fprintf(stderr, "save dialog cancelled: %s\n", qPrintable(request.title));
        return std::nullopt;
    }
    bool choosePrinter(QWidget*, Printer&) override { return false; }
};

// --- What one run reports, printed once, whether it ends or times out.
class Report {
public:
    void set(const char* name, const QString& value)
    {
        const std::lock_guard lock(m_mutex);
        m_values.emplace_back(name, value);
    }
    void set(const char* name, double value) { set(name, QString::number(value, 'f', 1)); }
    // Prints the line (the figures not yet known as "timeout") and ends the process: a window
    // caught in the middle of its work is not taken apart.
    [[noreturn]] void finish(const std::vector<const char*>& missing = {})
    {
        {
            const std::lock_guard lock(m_mutex);
            QStringList words;
            for (const auto& [name, value] : m_values)
                words << QString::fromLatin1(name) + QLatin1Char('=') + value;
            for (const char* name : missing) {
                const bool known = std::any_of(m_values.begin(), m_values.end(),
                                               [name](const auto& v) { return qstrcmp(v.first, name) == 0; });
                if (!known)
                    words << QString::fromLatin1(name) + QStringLiteral("=timeout");
            }
            std::printf("%s\n", qPrintable(words.join(QLatin1Char(' '))));
        }
        std::fflush(nullptr);
        std::_Exit(0);
    }

private:
    std::mutex m_mutex;
    std::vector<std::pair<const char*, QString>> m_values;
};

// Ends the process from another thread when the window's thread never comes back: a run that
// blocks for good still prints its line.
class Watchdog {
public:
    Watchdog(Report& report, int seconds, std::vector<const char*> figures)
        : m_thread([this, &report, seconds, figures] {
              const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
              while (!m_stop.load()) {
                  if (std::chrono::steady_clock::now() >= end)
                      report.finish(figures);
                  std::this_thread::sleep_for(std::chrono::milliseconds(100));
              }
          })
    {
    }
    ~Watchdog()
    {
        m_stop = true;
        m_thread.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The largest gap between ticks of a 5-ms timer on this thread: the longest time the thread
// did not come back to an event loop.
class GapMeter : public QObject {
public:
    GapMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, &GapMeter::tick);
    }
    void start()
    {
        m_longest = 0;
        m_last = nowMs();
        m_timer.start();
    }
    // The gap under way when the scenario ends counts too: the meter stops at its next tick.
    void stopAtNextTick(std::function<void()> then) { m_then = std::move(then); }
    double longestMs() const { return m_longest; }

private:
    void tick()
    {
        const double now = nowMs();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
        if (m_then) {
            m_timer.stop();
            std::exchange(m_then, nullptr)();
        }
    }

    QTimer m_timer;
    double m_last = 0;
    double m_longest = 0;
    std::function<void()> m_then;
};

// Calls `then` once `condition` holds, looking every 5 ms from the event loop.
void whenTrue(std::function<bool()> condition, std::function<void()> then)
{
    auto* poll = new QTimer(qApp);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, condition = std::move(condition), then = std::move(then)] {
        if (!condition())
            return;
        poll->stop();
        poll->deleteLater();
        then();
    });
    poll->start();
}

void after(int ms, std::function<void()> then)
{
    QTimer::singleShot(ms, qApp, std::move(then));
}

// The time of the latest paint of a widget.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* widget) : QObject(widget)
    {
        if (widget)
            widget->installEventFilter(this);
    }
    double last = -1;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            last = nowMs();
        return false;
    }
};

// The time the window's caption last changed.
class CaptionWatch : public QObject {
public:
    explicit CaptionWatch(QWidget& window) : QObject(&window), m_window(window)
    {
        connect(&window, &QWidget::windowTitleChanged, this, [this] { changed = nowMs(); });
    }
    QString caption() const { return m_window.windowTitle(); }
    double changed = -1;

private:
    QWidget& m_window;
};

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

// --- The window and its controls.
struct Context {
    Services services;
    Report& report;
    GapMeter& meter;
};

std::unique_ptr<frmViewer> makeWindow(const Context& c, const QString& commandLine)
{
    auto w = std::make_unique<frmViewer>(c.services, commandLine);
    w->setExitHandler([] {});
    return w;
}

void showWindow(frmViewer& w)
{
    w.show();
    w.activateWindow();
}

template <typename T>
T* control(QWidget& w, const char* name)
{
    T* found = w.findChild<T*>(QString::fromLatin1(name));
    if (!found) {
        std::fprintf(stderr, "no control %s\n", name);
        std::fflush(nullptr);
        std::_Exit(2);
    }
    return found;
}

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

// Opening a picture in the window, it has been shown: its caption names the file and the
// surface has been painted since.
bool shownAndPainted(const CaptionWatch& caption, const QString& expected, const PaintWatch& paint)
{
    return caption.caption() == expected && caption.changed >= 0 && paint.last > caption.changed;
}

QString normalCaption(const QString& path)
{
    return QStringLiteral("Nimbora -[") + path + QStringLiteral("]");
}

// Quiet time for the window to settle after it is first shown (its start-up work done).
constexpr int kSettleMs = 500;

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
    g_clock.start();
    QApplication app(argc, argv);
    configureApplication(app);
    QApplication::setQuitOnLastWindowClosed(false);
    const QStringList args = app.arguments();
    const QStringList scenarios{"normal", "explorer", "thumbs", "slideshow", "walk"};
    if (args.size() < 3 || !scenarios.contains(args[1])) {
        std::fprintf(stderr, "usage: bench_responsive <%s> <picture or folder> [--timeout seconds]\n",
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
    const std::vector<const char*> figures = scenario == QLatin1String("walk")
        ? std::vector<const char*>{"decode_ms", "gap_ms", "key_to_paint_ms", "peak_mb"}
        : std::vector<const char*>{"decode_ms", "gap_ms"};
    const Watchdog watchdog(report, timeout, figures);
    // The decode the figures are compared with: the file the scenario opens, or the folder's first.
    const QString decoded =
        input.isDir() ? QDir(path).absoluteFilePath(QDir(path).entryList(QDir::Files, QDir::Name).value(0)) : path;
    const double decodeMs = benchtiming::timeMs([&] {
        if (!LoadPicture(decoded))
            std::fprintf(stderr, "cannot load %s\n", qPrintable(decoded));
    });
    report.set("decode_ms", decodeMs);

    RealServices real;
    QuietMessages messages;
    CancelledDialogs dialogs;
    const Services base = real.services();
    GapMeter meter;
    const Context c{Services{messages, dialogs, base.programs, base.settings, base.clipboard, base.printer, base.shell,
                             base.quitting},
                    report, meter};

    if (scenario == QLatin1String("normal"))
        runNormal(c, path);
    else if (scenario == QLatin1String("explorer"))
        runExplorer(c, path);
    else if (scenario == QLatin1String("thumbs"))
        runThumbs(c, path);
    else if (scenario == QLatin1String("slideshow"))
        runSlideshow(c, path);
    else
        runWalk(c, path);
    return app.exec();
}
