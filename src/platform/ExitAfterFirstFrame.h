#pragma once

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

// Start-up is timed from process start to the main window's first frame: with
// NIMBORA_EXIT_AFTER_FIRST_FRAME set, the process ends as soon as that frame has been drawn and
// handed to the display. Header-only, so the bare window it is compared with uses the very same
// code without linking the program.
class ExitAfterFirstFrame : public QObject {
public:
    static void installIfAsked(QWidget& window)
    {
        if (qEnvironmentVariableIsSet("NIMBORA_EXIT_AFTER_FIRST_FRAME"))
            window.installEventFilter(new ExitAfterFirstFrame(&window));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            // The frame reaches the display once the whole paint pass is flushed; a zero timer
            // runs after that.
            QTimer::singleShot(0, [] {
                std::fflush(nullptr);
                std::_Exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    explicit ExitAfterFirstFrame(QObject* parent) : QObject(parent) {}
    bool m_painted = false;
};
