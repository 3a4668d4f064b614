#pragma once

#include <functional>

class MediaPlayerFactory;
class QString;

// Opens the module that holds the player and gives its root, or nullptr with the reason in *why.
using PlayerOpener = std::function<MediaPlayerFactory*(QString* why)>;

// The real module: mediaplayer.
MediaPlayerFactory* openPlayerModule(QString* why);
