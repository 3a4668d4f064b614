#include "support/ClipboardManagerStandIn.h"

#include <QFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#ifdef NIMBORA_HAVE_XCB
#include <xcb/xcb.h>

#include <poll.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// XCB replies and events are malloc'd by the library, so each is held with std::free as its
// deleter and released on every return path.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// Interns the atom with only_if_exists set to 0, so the name is created if the server does not
// know it yet; a failed reply yields XCB_ATOM_NONE.
xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    Reply<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr), &std::free);
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Used to turn the raw atom numbers of a TARGETS reply into names; a failed reply yields an empty
// QString.
QString atomName(xcb_connection_t* c, xcb_atom_t a)
{
    Reply<xcb_get_atom_name_reply_t> r(xcb_get_atom_name_reply(c, xcb_get_atom_name(c, a), nullptr), &std::free);
    return r ? QString::fromLatin1(xcb_get_atom_name_name(r.get()), xcb_get_atom_name_name_length(r.get())) : QString();
}

}  // namespace

// Every field is filled by the constructor before the thread starts; afterwards only the thread
// uses the connection until the destructor joins it.
struct ClipboardManagerStandIn::Impl {
    xcb_connection_t* c = nullptr;
    xcb_window_t window = 0;
    xcb_atom_t manager = 0, saveTargets = 0, clipboard = 0, targets = 0, png = 0, property = 0;

    // Waits for one event on this connection, a second at a time, until stop is asked.
    Reply<xcb_generic_event_t> next(const std::atomic<bool>& stop)
    {
        // Each pass first drains events already queued, then sleeps in poll for at most 100 ms, so
        // a raised stop flag is seen within about that time. A connection error ends the loop with
        // a null event, which ends the caller's while loop too.
        while (!stop) {
            if (xcb_generic_event_t* e = xcb_poll_for_event(c))
                return {e, &std::free};
            if (xcb_connection_has_error(c))
                break;
            pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
            ::poll(&fd, 1, 100);
        }
        return {nullptr, &std::free};
    }

    // Converts the clipboard to `target` on our window, as a manager reads a target.
    QByteArray read(xcb_atom_t target, const std::atomic<bool>& stop)
    {
        // Asks the clipboard owner to write `target` into our own property, then waits for the
        // matching SelectionNotify; other event types arriving meanwhile are skipped.
        xcb_convert_selection(c, window, clipboard, target, property, XCB_CURRENT_TIME);
        xcb_flush(c);
        while (auto e = next(stop)) {
            // Masking 0x80 clears the bit that marks events delivered through SendEvent, since the
            // owner sends this notify that way.
            if ((e->response_type & ~0x80) != XCB_SELECTION_NOTIFY)
                continue;
            const auto* n = reinterpret_cast<xcb_selection_notify_event_t*>(e.get());
            // A notify with no property means the owner refused the conversion, so the result is
            // empty.
            if (n->property == XCB_NONE)
                return {};
            // The delete flag of 1 removes the property once it is read, and the length of 1<<24
            // four-byte units lets a large picture come back in one reply.
            Reply<xcb_get_property_reply_t> p(
                xcb_get_property_reply(
                    c, xcb_get_property(c, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 24), nullptr),
                &std::free);
            if (!p)
                return {};
            return QByteArray(static_cast<const char*>(xcb_get_property_value(p.get())),
                              xcb_get_property_value_length(p.get()));
        }
        // Reached only when stop was asked or the connection failed before any notify arrived.
        return {};
    }
};

ClipboardManagerStandIn::ClipboardManagerStandIn(const QByteArray& display) : d(new Impl)
{
    d->c = xcb_connect(display.constData(), nullptr);
    // On a failed connection nothing is claimed and no thread starts.
    if (!d->c || xcb_connection_has_error(d->c))
        return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(d->c)).data;
    d->window = xcb_generate_id(d->c);
    xcb_create_window(d->c, XCB_COPY_FROM_PARENT, d->window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    d->manager = atom(d->c, "CLIPBOARD_MANAGER");
    d->saveTargets = atom(d->c, "SAVE_TARGETS");
    d->clipboard = atom(d->c, "CLIPBOARD");
    d->targets = atom(d->c, "TARGETS");
    d->png = atom(d->c, "image/png");
    d->property = atom(d->c, "_STAND_IN_SAVED");
    // Claims the manager selection, then reads the owner back; only if the server reports this
    // window as the owner does the listening thread start.
    xcb_set_selection_owner(d->c, d->window, d->manager, XCB_CURRENT_TIME);
    Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(d->c, xcb_get_selection_owner(d->c, d->manager), nullptr), &std::free);
    m_running = owner && owner->owner == d->window;
    if (m_running)
        m_thread = std::thread([this] { run(); });
}

ClipboardManagerStandIn::~ClipboardManagerStandIn()
{
    // The thread sees the flag within one poll timeout; it is joined before the connection is
    // closed because the thread still uses it.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (d->c)
        xcb_disconnect(d->c);
    delete d;
}

// Returns a copy taken under the lock, so callers never share the thread's live Record.
ClipboardManagerStandIn::Record ClipboardManagerStandIn::record() const
{
    QMutexLocker lock(&m_mutex);
    return m_record;
}

void ClipboardManagerStandIn::run()
{
    // Only SelectionRequest events for the manager selection are answered; everything else is
    // dropped.
    while (auto e = d->next(m_stop)) {
        if ((e->response_type & ~0x80) != XCB_SELECTION_REQUEST)
            continue;
        const auto request = *reinterpret_cast<xcb_selection_request_event_t*>(e.get());
        if (request.selection != d->manager)
            continue;
        xcb_selection_notify_event_t answer{};
        answer.response_type = XCB_SELECTION_NOTIFY;
        answer.time = request.time;
        answer.requestor = request.requestor;
        answer.selection = request.selection;
        answer.target = request.target;
        // A property of XCB_NONE tells the requestor its request was refused; every target other
        // than SAVE_TARGETS gets that answer.
        answer.property = XCB_NONE;
        if (request.target == d->saveTargets) {
            {
                QMutexLocker lock(&m_mutex);
                // The request is counted before reading, so a save whose reads fail still shows up
                // in the count.
                ++m_record.saveRequests;
            }
            const QByteArray list = d->read(d->targets, m_stop);
            QStringList names;
            // TARGETS arrives as packed 32-bit atoms in native order; a trailing fragment shorter
            // than 4 bytes is ignored. For example, 12 bytes give three names.
            for (qsizetype at = 0; at + 4 <= list.size(); at += 4) {
                xcb_atom_t a;
                std::memcpy(&a, list.constData() + at, 4);
                names << atomName(d->c, a);
            }
            const QByteArray png = names.contains(QStringLiteral("image/png")) ? d->read(d->png, m_stop) : QByteArray();
            {
                QMutexLocker lock(&m_mutex);
                m_record.targets = names;
                m_record.png = png;
            }
            // Echoing the request's property signals that the save succeeded.
            answer.property = request.property;
        }
        xcb_send_event(d->c, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&answer));
        xcb_flush(d->c);
    }
}
#else
struct ClipboardManagerStandIn::Impl {};
ClipboardManagerStandIn::ClipboardManagerStandIn(const QByteArray&) : d(new Impl) {}
ClipboardManagerStandIn::~ClipboardManagerStandIn()
{
    delete d;
}
ClipboardManagerStandIn::Record ClipboardManagerStandIn::record() const
{
    return {};
}
void ClipboardManagerStandIn::run() {}
#endif

// Leaves m_pid and m_display unset when Xvfb is not found or the pipe cannot be made.
PrivateXServer::PrivateXServer()
{
    const QByteArray xvfb = QFile::encodeName(QStandardPaths::findExecutable(QStringLiteral("Xvfb")));
    int pipe[2];
    if (xvfb.isEmpty() || ::pipe(pipe) != 0)
        return;
    // -displayfd: Xvfb picks a free display and writes its number once it accepts clients.
    const QByteArray fd = QByteArray::number(pipe[1]);
    // TCP listening is turned off, and one 1024x768 screen at 24-bit depth is requested.
    const char* argv[] = {xvfb.constData(), "-displayfd", fd.constData(), "-nolisten", "tcp",
                          "-screen",        "0",          "1024x768x24",  nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, the read end is closed and stderr goes to /dev/null; the write end stays open
    // for -displayfd.
    posix_spawn_file_actions_addclose(&actions, pipe[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = ::posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    if (failed) {
        ::close(pipe[0]);
        return;
    }
    m_pid = pid;
    QByteArray number;
    char c = 0;
    // Reads the display number one byte at a time up to the newline; for example "99\n" gives the
    // display ":99".
    while (::read(pipe[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(pipe[0]);
    if (!number.isEmpty())
        m_display = ":" + number;
}

PrivateXServer::~PrivateXServer()
{
    // Stops Xvfb and then reaps it, so no zombie process outlives the test.
    if (m_pid > 0) {
        ::kill(pid_t(m_pid), SIGTERM);
        ::waitpid(pid_t(m_pid), nullptr, 0);
    }
}
