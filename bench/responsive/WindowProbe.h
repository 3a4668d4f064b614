#pragma once

// What the responsiveness scenarios share: the window built with quiet services, a report line
// printed once whether the run ends or times out, the event-loop gap meter, and watches on the
// caption and on the paints of a control. Everything looks at the window as a user does.
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "shell/RealServices.h"
#include "shell/frmViewer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace responsive {

// The run's clock; main() starts it.
inline QElapsedTimer& runClock()
{
    static QElapsedTimer clock;
    return clock;
}

inline double nowMs()
{
    return runClock().nsecsElapsed() / 1e6;
}

// --- The quiet services: a message is written to stderr; a dialog is cancelled, unless a file
// was chosen for the next Open dialog (as a user picks one).
class QuietMessages : public MessageBoxes {
public:
    int MsgBox(const QString& text, msgbox::Buttons, msgbox::Icon, const QString&) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return msgbox::kOk;
    }
};

class StandInDialogs : public FileDialogs {
public:
    void chooseNextOpen(const QString& path) { m_nextOpen = path; }
    std::optional<QString> openFile(QWidget*, const FileDialogRequest& request) override
    {
        if (m_nextOpen)
            return std::exchange(m_nextOpen, std::nullopt);
        std::fprintf(stderr, "open dialog cancelled: %s\n", qPrintable(request.title));
        return std::nullopt;
    }
    std::optional<QString> saveFile(QWidget*, const FileDialogRequest& request) override
    {
        std::fprintf(stderr, "save dialog cancelled: %s\n", qPrintable(request.title));
        return std::nullopt;
    }
    bool choosePrinter(QWidget*, Printer&) override { return false; }

private:
    std::optional<QString> m_nextOpen;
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
inline void whenTrue(std::function<bool()> condition, std::function<void()> then)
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

inline void after(int ms, std::function<void()> then)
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

// The time the window's caption last changed, and how often it changed.
class CaptionWatch : public QObject {
public:
    explicit CaptionWatch(QWidget& window) : QObject(&window), m_window(window)
    {
        connect(&window, &QWidget::windowTitleChanged, this, [this] {
            changed = nowMs();
            ++changes;
        });
    }
    QString caption() const { return m_window.windowTitle(); }
    double changed = -1;
    int changes = 0;

private:
    QWidget& m_window;
};

// --- The window and its controls.
struct Context {
    Services services;
    StandInDialogs& dialogs;
    Report& report;
    GapMeter& meter;
};

inline std::unique_ptr<frmViewer> makeWindow(const Context& c, const QString& commandLine)
{
    auto w = std::make_unique<frmViewer>(c.services, commandLine);
    w->setExitHandler([] {});
    return w;
}

inline void showWindow(frmViewer& w)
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

// Opening a picture in the window, it has been shown: its caption names the file and the
// surface has been painted since.
inline bool shownAndPainted(const CaptionWatch& caption, const QString& expected, const PaintWatch& paint)
{
    return caption.caption() == expected && caption.changed >= 0 && paint.last > caption.changed;
}

inline QString normalCaption(const QString& path)
{
    return QStringLiteral("Nimbora -[") + path + QStringLiteral("]");
}

// Quiet time for the window to settle after it is first shown (its start-up work done).
constexpr int kSettleMs = 500;

}  // namespace responsive
