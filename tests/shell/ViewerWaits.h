#pragma once
// The main window decodes the Normal picture off its thread: a test that opens one waits until
// it is shown (or its message is), as a person waits for the picture.

#include "viewer/ViewerPanel.h"

#include <QTest>
#include <QWidget>

inline void waitForPicture(QWidget& window)
{
    if (auto* viewer = window.findChild<ViewerPanel*>())
        QTRY_VERIFY_WITH_TIMEOUT(!viewer->openClose.loading(), 20000);
}
