/*
 * Declares the controls and services the slideshow panel is built from, and the function that
 * builds it and returns it by reference.
 */
#pragma once

class MessageBoxes;
class PicturePool;
class QAction;
class QFrame;
class QTimer;
class QWidget;
class SettingsStore;
class SlideshowPanel;

namespace wiring {

struct SlideshowControls {
    QFrame& Frameshow;
    QTimer& Timer1;
    QAction& mnuinishow;
};

struct SlideshowServices {
    MessageBoxes& messages;
    SettingsStore& settings;
    PicturePool& pool;
};

SlideshowPanel& installSlideshow(const SlideshowControls& controls, SlideshowServices services, QWidget& owner);

}  // namespace wiring
