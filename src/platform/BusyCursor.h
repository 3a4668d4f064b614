#pragma once

// The hourglass for the lifetime of the guard; every exit path, failures included, restores the
// previous pointer. Guards nest.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};
