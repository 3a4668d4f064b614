#pragma once
// The Normal picture's controls at their sizes, with fakes for the services and the window.

#include "contracts/MainState.h"
#include "pictures/PicturePool.h"
#include "platform/PanelStatusBar.h"
#include "platform/StatusLine.h"
#include "support/FakeServices.h"
#include "support/FakeShellPort.h"
#include "support/GatedDecoder.h"
#include "support/PictureFixtures.h"
#include "viewer/PictureSurface.h"
#include "viewer/ViewerPanel.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// Records what the viewer asks of the window.
struct ViewerRig {
    // `trash`: the desktop's own in a test that made it private; else the fake.
    explicit ViewerRig(Trash* trash = nullptr)
    {
        picArea = new QFrame(&window);
        picArea->setGeometry(0, 40, 777, 433);  // 11655 x 6495 twips
        picDest = new PictureSurface(picArea);
        picDest->Move(0, 0, 1, 1);
        hsl = new QScrollBar(Qt::Horizontal, &window);
        vsl = new QScrollBar(Qt::Vertical, &window);
        lblStatus = new QLabel(&window);
        sbrMain = new PanelStatusBar({180, 420, 180}, &window);
        status = std::make_unique<StatusLine>(*lblStatus, *sbrMain, 3);
        Textpropi = new QLineEdit(&window);
        mnuPaste = new QAction(&window);
        panel = new ViewerPanel(
            {{*picArea, *picDest, *hsl, *vsl, *status},
             pool,
             &fakes.views,
             *Textpropi,
             *mnuPaste,
             settings,
             shell,
             &window},
            {fakes.messages, fakes.dialogs, fakes.clipboard, fakes.shell, trash ? *trash : fakes.trash}, &window);
    }

    // A decode still held when the test ends must not keep the pool from going.
    ~ViewerRig() { gate.releaseAll(); }

    // Writes a picture file and opens it through the Open dialog.
    QString open(const QImage& image, const QString& name = QStringLiteral("pic.bmp"))
    {
        const QString path = dir.filePath(name);
        fixtures::save(image, path, "BMP");
        fakes.dialogs.fileAnswers.enqueue(path);
        panel->openClose.Open();
        waitLoaded();
        return path;
    }
    // The load under way, if any, has shown its picture or its message.
    void waitLoaded() { QTRY_VERIFY_WITH_TIMEOUT(!panel->openClose.loading(), 20000); }
    QString open(int width, int height) { return open(fixtures::quadrants(width, height)); }
    QSize surfaceSize() const { return picDest->size(); }
    QStringList messageTexts() const
    {
        QStringList texts;
        for (const auto& call : fakes.messages.calls)
            texts << call.text;
        return texts;
    }

    QTemporaryDir dir;
    // Built before the window that owns the panel, so they outlive it. Every decode passes the
    // gate, which counts them and holds those a test asks it to.
    GatedDecoder gate;
    PicturePool pool{gate.decoder()};
    QWidget window;
    QFrame* picArea;
    PictureSurface* picDest;
    QScrollBar* hsl;
    QScrollBar* vsl;
    QLabel* lblStatus;
    PanelStatusBar* sbrMain;
    std::unique_ptr<StatusLine> status;
    QLineEdit* Textpropi;
    QAction* mnuPaste;
    ProgramSettings settings;
    FakeShellPort shell;
    FakeServices fakes;
    ViewerPanel* panel;
};
