#pragma once

#include "viewer/ViewerPanel.h"

class PictureViews;
class PicturePool;
class PictureSurface;
class QAction;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QWidget;
class ShellPort;
class StatusLine;
struct ProgramSettings;

namespace wiring {

// The controls the Normal picture's commands show it in and are started from.
struct ViewerControls {
    QWidget& picArea;
    PictureSurface& picDest;
    QScrollBar& hslPicDest;
    QScrollBar& vslPicDest;
    StatusLine& statusLine;
    QLineEdit& Textpropi;
    QAction& mnuOpen;
    QPushButton& cmdOpen;
    QAction& mnuClose;
    QAction& mnuZoomIn;
    QPushButton& cmdZoomIn;
    QAction& mnuZoomOut;
    QPushButton& cmdZoomOut;
    QAction& mnuShrinkToFit;
    QPushButton& cmdShrinkToFit;
    QAction& mnurestore;
    QPushButton& cmdRestore;
    QAction& mnuSaveAs;
    QPushButton& cmdSave;
    QAction& mnuCopy;
    QAction& mnuCut;
    QAction& mnuPaste;
    QAction& mnupropi;
    QScrollBar& hslZoomFactor;
};

// Builds the Normal picture's document, view and commands and connects the entries and buttons
// to them. owner parents the panel and the dialogs and holds the picture keys, which are live
// while the zoom entry is; folderNames lists the pictures those keys walk through.
ViewerPanel& installViewer(const ViewerControls& controls, ViewerServices services, ShellPort& shell,
                           PictureViews& views, PicturePool& pool, ProgramSettings& settings, QWidget& owner,
                           PictureWalk::FolderNames folderNames);

}  // namespace wiring
