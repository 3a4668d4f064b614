#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>

// Hands the clipboard this program owns to the desktop's clipboard manager, so what was copied
// outlives the program (the ICCCM clipboard-manager protocol: convert the selection
// CLIPBOARD_MANAGER to SAVE_TARGETS; the manager then reads every target from Qt's clipboard,
// which the event loop keeps serving). Qt does this only when the application object is
// destroyed, which a program that ends at once never reaches.
//
// `done` runs once: when the manager has answered, at once when there is nothing to hand over
// (not X11, the clipboard is another program's, no manager), or after kTimeLimitMs at the most.
// The object deletes itself afterwards.
class ClipboardHandover : public QObject, public QAbstractNativeEventFilter {
public:
    static constexpr int kTimeLimitMs = 5000;  // as long as Qt's own handover waits

    static void start(std::function<void()> done);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    explicit ClipboardHandover(std::function<void()> done);
    // Whether the request went out; false when there is nothing to hand over.
    bool request();
    void finish();

    std::function<void()> m_done;
    QTimer m_limit;
    std::uint32_t m_window = 0;  // ours, the requestor
    std::uint32_t m_managerAtom = 0;
    bool m_finished = false;
};
