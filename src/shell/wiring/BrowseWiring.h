#pragma once

class FramethumbPanel;
class MessageBoxes;
class PanelStatusBar;
class PicturePool;
class PictureViews;
class QAction;
class QFrame;
class QMenu;
class QPushButton;
class QWidget;
class QuitFlag;
class SettingsStore;

namespace wiring {

struct BrowseControls {
    QFrame& Framethumb;
    PanelStatusBar& sbrMain;
    QPushButton& Command12;
    QAction& View1;
    QAction& mnuparar;
    QMenu& mnuvis;
};

struct BrowseServices {
    PicturePool& pool;
    MessageBoxes& messages;
    SettingsStore& settings;
    const QuitFlag& quitting;
    PictureViews& views;
};

// The thumbnail view, and the full-screen view of its selected picture from "View1" and a double click.
// stopThumbs is the shared request that ends a grid being built.
FramethumbPanel& installBrowse(const BrowseControls& controls, BrowseServices services, bool& stopThumbs,
                               QWidget& owner);

}  // namespace wiring
