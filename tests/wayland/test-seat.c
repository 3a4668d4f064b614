/* A weston module for the tests' headless compositor: one seat with a keyboard and a pointer.
 * The headless backend has no input devices, and without a seat a compositor gives no client the
 * keyboard focus and no clipboard. Each time a window gets the keyboard focus the seat taps Shift
 * on it: a client may take the clipboard only with the serial of an input event newer than the
 * current selection's, as it has when a user presses a key. */
#include <libweston/libweston.h>

#include <linux/input-event-codes.h>
#include <stdlib.h>
#include <time.h>

/* Exported by libweston but declared only in its private headers. */
void weston_seat_init(struct weston_seat* seat, struct weston_compositor* ec, const char* seat_name);
int weston_seat_init_keyboard(struct weston_seat* seat, struct xkb_keymap* keymap);
int weston_seat_init_pointer(struct weston_seat* seat);
void notify_key(struct weston_seat* seat, const struct timespec* time, uint32_t key, enum wl_keyboard_key_state state,
                int update_state /* STATE_UPDATE_AUTOMATIC */);

struct test_seat {
    struct weston_seat seat;
    struct wl_listener focus;
    struct wl_event_loop* loop;
};

static void tap_shift(void* data)
{
    struct test_seat* ts = data;
    struct timespec now;
    if (!weston_seat_get_keyboard(&ts->seat) || !weston_seat_get_keyboard(&ts->seat)->focus)
        return;
    clock_gettime(CLOCK_MONOTONIC, &now);
    notify_key(&ts->seat, &now, KEY_LEFTSHIFT, WL_KEYBOARD_KEY_STATE_PRESSED, 0);
    notify_key(&ts->seat, &now, KEY_LEFTSHIFT, WL_KEYBOARD_KEY_STATE_RELEASED, 0);
}

static void focus_changed(struct wl_listener* listener, void* data)
{
    struct test_seat* ts = wl_container_of(listener, ts, focus);
    (void)data;
    /* Not inside the focus change itself. */
    wl_event_loop_add_idle(ts->loop, tap_shift, ts);
}

WL_EXPORT int wet_module_init(struct weston_compositor* compositor, int* argc, char* argv[])
{
    struct test_seat* ts = calloc(1, sizeof *ts);
    (void)argc;
    (void)argv;
    if (!ts)
        return -1;
    ts->loop = wl_display_get_event_loop(compositor->wl_display);
    weston_seat_init(&ts->seat, compositor, "nimbora-test");
    weston_seat_init_pointer(&ts->seat);
    if (weston_seat_init_keyboard(&ts->seat, NULL) < 0)
        return -1;
    ts->focus.notify = focus_changed;
    wl_signal_add(&weston_seat_get_keyboard(&ts->seat)->focus_signal, &ts->focus);
    return 0;
}
