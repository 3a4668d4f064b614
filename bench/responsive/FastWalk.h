#pragma once

#include "WindowProbe.h"

#include <QString>

namespace responsive {

// How the Right key comes during a fast walk.
enum class KeyPace {
    Held,    // held down: one press, then the keyboard's auto-repeat
    Tapped,  // tapped five times a second
};

// A fast walk through a folder of pictures: the first picture opened with Ctrl+I, then Right
// held or tapped for ten seconds. The keys come from another thread at their own pace and queue
// up like a keyboard's while the window's thread is busy. Reports the new pictures painted per
// second and the longest time without one while keys come.
void runFastWalk(const Context& c, const QString& folder, KeyPace pace);

}  // namespace responsive
