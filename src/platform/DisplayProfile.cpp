/*
 * Tracks the X11 root window's _ICC_PROFILE property and turns it into a ColourOutput. The
 * constructor asks for property-change events on the first screen's root and installs the object
 * as a native event filter. nativeEventFilter calls read for each change of that property, and
 * read emits changed only when the derived output differs from the stored one. Without XCB
 * support, an X connection or the atom, nothing is read and output() keeps its default value.
 */
#include "platform/DisplayProfile.h"

#include <QCoreApplication>
#include <QGuiApplication>

#ifdef NIMBORA_HAVE_XCB
#include "platform/X11Link.h"

#include <cstdlib>
#include <memory>
#endif

#ifdef NIMBORA_HAVE_XCB
namespace {

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// Real display profiles are a few kilobytes; a lookup-table one may reach a megabyte or two.
constexpr uint32_t kLongestProfileWords = (16u << 20) / 4;

}  // namespace

DisplayProfile::DisplayProfile(QObject* parent) : QObject(parent)
{
    xcb_connection_t* c = x11link::connection();
    if (!c)
        return;
    m_atom = x11link::atom(c, "_ICC_PROFILE");
    if (m_atom == XCB_ATOM_NONE)
        return;
    // The first screen's root: Qt's own default screen on X11.
    m_root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // Property changes on the root come to us as well as to what Qt already asked for there.
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, m_root), nullptr), &std::free);
    // OR-ing in the mask already selected on the root keeps Qt's own event selections, which
    // replacing the mask would drop. If the attributes reply fails, only property changes are
    // selected.
    const uint32_t mask = (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, m_root, XCB_CW_EVENT_MASK, &mask);
    // The selection request is sent to the server now, before any property event can be expected.
    xcb_flush(c);
    QCoreApplication::instance()->installNativeEventFilter(this);
    // One read at start, so output() already holds the current profile before the first change
    // arrives.
    read();
}

DisplayProfile::~DisplayProfile()
{
    // m_atom is non-zero only when the constructor got as far as installing the filter, so only an
    // installed filter is removed.
    if (m_atom && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

void DisplayProfile::read()
{
    xcb_connection_t* c = x11link::connection();
    if (!c || !m_atom)
        return;
    // The length is counted in 32-bit units: kLongestProfileWords words is 16 MiB of profile.
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            c, xcb_get_property(c, 0, m_root, m_atom, XCB_GET_PROPERTY_TYPE_ANY, 0, kLongestProfileWords), nullptr),
        &std::free);
    QByteArray icc;
    // Only a complete 8-bit property is taken. A missing property, another format, or one longer
    // than the limit (bytes_after non-zero) leaves icc empty, and that is what fromIcc receives.
    if (reply && reply->format == 8 && reply->bytes_after == 0)
        icc = QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                         xcb_get_property_value_length(reply.get()));
    const ColourOutput output = ColourOutput::fromIcc(icc);
    // A property rewritten with the same profile emits nothing.
    if (output == m_output)
        return;
    m_output = output;
    emit changed();
}

bool DisplayProfile::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // Masking off the high bit, which marks events sent by another client, lets those property
    // notices count as well.
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
    if (notify->window == m_root && notify->atom == m_atom)
        read();
    // Always false, so Qt still handles every event it sees here.
    return false;
}

#else

DisplayProfile::DisplayProfile(QObject* parent) : QObject(parent) {}
DisplayProfile::~DisplayProfile() = default;
void DisplayProfile::read() {}
bool DisplayProfile::nativeEventFilter(const QByteArray&, void*, qintptr*)
{
    return false;
}

#endif
