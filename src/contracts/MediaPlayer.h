#pragma once

#include <QString>
#include <QtPlugin>

class QWidget;

// The sound and video player as its module offers it. The player lives in a module of its own,
// opened the first time the player window is needed, so start-up never loads the media framework.
class MediaPlayer {
public:
    virtual ~MediaPlayer() = default;
    // The player's widget: its picture and controls.
    virtual QWidget* widget() = 0;
    // Opens the file; a file the player cannot read is its own to report.
    virtual void setFileName(const QString& path) = 0;
    virtual QString fileName() const = 0;
    virtual void play() = 0;
    virtual void stop() = 0;
};

// The root object of the player module.
class MediaPlayerFactory {
public:
    virtual ~MediaPlayerFactory() = default;
    // A new player whose widget is a child of parent, which owns it.
    virtual MediaPlayer* createPlayer(QWidget* parent) = 0;
};

#define NimboraMediaPlayerFactory_iid "org.nimbora.MediaPlayerFactory/1"
Q_DECLARE_INTERFACE(MediaPlayerFactory, NimboraMediaPlayerFactory_iid)
