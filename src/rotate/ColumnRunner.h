#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

class QuitFlag;

// Runs a pixel operation one column per turn of the event loop, so the window repaints and
// takes input between columns, and asks for the result to be shown at most once per screen
// frame (and once at the end) instead of after every column.
class ColumnRunner : public QObject {
    Q_OBJECT
public:
    using Step = std::function<void(int column)>;

    // A run stops between two columns, without ending normally, once `quitting` is raised.
    explicit ColumnRunner(const QuitFlag& quitting, QObject* parent = nullptr);

    // Runs step(0) .. step(count - 1); false (and nothing started) while a run is going on.
    bool start(int count, Step step);
    bool running() const { return m_running; }
    // Runs the remaining columns at once, without yielding (benchmarks and shutdown).
    void finishNow();

    static constexpr int kFrameMilliseconds = 16;

signals:
    void refresh();
    void finished();

private:
    void tick();
    void end();

    const QuitFlag& m_quitting;
    QTimer m_timer;
    QElapsedTimer m_sinceRefresh;
    Step m_step;
    int m_count = 0;
    int m_next = 0;
    bool m_running = false;
};
