#pragma once

#include "contracts/MediaPlayer.h"

#include <QObject>

// The root of the player module (mediaplayer.so): builds the Qt Multimedia player.
class MediaPlayerModule : public QObject, public MediaPlayerFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID NimboraMediaPlayerFactory_iid)
    Q_INTERFACES(MediaPlayerFactory)
public:
    MediaPlayer* createPlayer(QWidget* parent) override;
};
