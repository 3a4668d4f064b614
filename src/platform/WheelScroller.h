#pragma once

#include <QObject>
#include <QPoint>

class QScrollBar;
class QWheelEvent;
class QWidget;

// Scrolls a picture view's two bars with the wheel over the view: a notch moves kNotchPixels,
// Shift turns it across, and a touchpad's pixel deltas move by their pixels. Fine-stepped wheels
// add up to whole pixels.
class WheelScroller : public QObject {
    Q_OBJECT
public:
    static constexpr int kNotchPixels = 100;  // the Normal picture bars' small change

    WheelScroller(QScrollBar& horizontal, QScrollBar& vertical, QObject* parent = nullptr);

    // Scrolls with every wheel event that reaches `view`.
    void watch(QWidget& view);

    // Moves the bars for `event` (also for callers with their own filter).
    void scroll(const QWheelEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QScrollBar& m_horizontal;
    QScrollBar& m_vertical;
    QPoint m_remainder;  // wheel eighths of a degree not yet worth a pixel
};
