/*
 * Carries out one clipboard handover per heap object. start creates it, and request sends the
 * SAVE_TARGETS conversion from an input-only window of its own. finish runs once: after the
 * manager's SelectionNotify (through a queued call), when the time limit fires, or at once when
 * request returns false. It removes the filter and window, schedules deletion, then calls `done`.
 * Without XCB support request always fails, so `done` runs immediately.
 */
#include "platform/ClipboardHandover.h"

#include <QClipboard>
#include <QGuiApplication>

#ifdef NIMBORA_HAVE_XCB
#include "platform/X11Link.h"

#include <cstdlib>
#include <memory>
#endif

void ClipboardHandover::start(std::function<void()> done)
{
    // Nothing owns this object; finish deletes it with deleteLater, so every path must reach
    // finish.
    auto* handover = new ClipboardHandover(std::move(done));
    if (!handover->request())
        handover->finish();
}

ClipboardHandover::ClipboardHandover(std::function<void()> done) : m_done(std::move(done))
{
    m_limit.setSingleShot(true);
    m_limit.setInterval(kTimeLimitMs);
    connect(&m_limit, &QTimer::timeout, this, &ClipboardHandover::finish);
}

#ifdef NIMBORA_HAVE_XCB
using x11link::atom;
using x11link::connection;

bool ClipboardHandover::request()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    xcb_connection_t* c = connection();
    // There is nothing to hand over unless an X connection exists and this program owns the
    // clipboard.
    if (!c || !clipboard || !clipboard->ownsClipboard())
        return false;
    m_managerAtom = atom(c, "CLIPBOARD_MANAGER");
    const xcb_atom_t saveTargets = atom(c, "SAVE_TARGETS");
    const xcb_atom_t property = atom(c, "_NIMBORA_CLIPBOARD_SAVED");
    if (m_managerAtom == XCB_ATOM_NONE || saveTargets == XCB_ATOM_NONE || property == XCB_ATOM_NONE)
        return false;
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, m_managerAtom), nullptr), &std::free);
    // No client owns CLIPBOARD_MANAGER, so there is nobody to hand over to.
    if (!owner || owner->owner == XCB_NONE)
        return false;

    // A window of our own receives the manager's answer, apart from Qt's windows.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    m_window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    // No property given: the manager saves every target the clipboard offers.
    xcb_delete_property(c, m_window, property);
    // The filter and the timer are set only once the request really goes out; finish removes the
    // filter only when m_window is set.
    QCoreApplication::instance()->installNativeEventFilter(this);
    xcb_convert_selection(c, m_window, m_managerAtom, saveTargets, property, XCB_CURRENT_TIME);
    xcb_flush(c);
    m_limit.start();
    return true;
}

bool ClipboardHandover::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (m_finished || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit of response_type marks an event sent by another client, as the manager's
    // SelectionNotify is, so it is masked off before comparing.
    if ((event->response_type & ~0x80) != XCB_SELECTION_NOTIFY)
        return false;
    const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(event);
    if (notify->requestor != m_window || notify->selection != m_managerAtom)
        return false;
    // Saved or refused (property None), the manager has finished with us; later, since the
    // filter must not remove itself while Qt walks the filters.
    QMetaObject::invokeMethod(this, &ClipboardHandover::finish, Qt::QueuedConnection);
    return true;
}

#else
bool ClipboardHandover::request()
{
    return false;
}

bool ClipboardHandover::nativeEventFilter(const QByteArray&, void*, qintptr*)
{
    return false;
}

#endif

void ClipboardHandover::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    m_limit.stop();
#ifdef NIMBORA_HAVE_XCB
    if (m_window != 0) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
        if (xcb_connection_t* c = connection()) {
            xcb_destroy_window(c, m_window);
            xcb_flush(c);
        }
    }
#endif
    // `done` is taken out first and called last, after the cleanup. A second finish, from the
    // timer and an answer both arriving, finds m_finished set and nothing to run.
    const std::function<void()> done = std::move(m_done);
    deleteLater();
    if (done)
        done();
}
