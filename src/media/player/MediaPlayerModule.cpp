/*
 * Each call returns a new MediaPlayerView; parent owns it, as the factory contract asks.
 */
#include "media/player/MediaPlayerModule.h"

#include "media/player/MediaPlayerView.h"

MediaPlayer* MediaPlayerModule::createPlayer(QWidget* parent)
{
    return new MediaPlayerView(parent);
}
