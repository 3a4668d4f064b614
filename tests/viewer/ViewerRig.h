#pragma once
// The Normal picture's controls at their sizes, with fakes for the services and the window.

#include "platform/ImageControl.h"
#include "contracts/MainState.h"
#include "platform/PanelStatusBar.h"
#include "platform/StatusLine.h"
#include "support/FakeShellPort.h"
#include "support/FakeServices.h"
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
#include <memory>

// Records what the viewer asks of the window.
struct ViewerRig {
    ViewerRig()
    {
        picArea = new QFrame(&window);
        picArea->setGeometry(0, 40, 777, 433);  // 11655 x 6495 twips
        picDest = new PictureSurface(picArea);
        picDest->Move(0, 0, 1, 1);
        imgSize = new ImageControl(picArea);
        imgSize->hide();
        hsl = new QScrollBar(Qt::Horizontal, &window);
        vsl = new QScrollBar(Qt::Vertical, &window);
        lblStatus = new QLabel(&window);
        sbrMain = new PanelStatusBar({180, 420, 180}, &window);
        status = std::make_unique<StatusLine>(*lblStatus, *sbrMain, 3);
        Textpropi = new QLineEdit(&window);
        mnuPaste = new QAction(&window);
        panel = new ViewerPanel({{*picArea, *picDest, *hsl, *vsl, *status}, *imgSize, *Textpropi,
                                 *mnuPaste, state, settings, shell, &window},
                                {fakes.messages, fakes.dialogs, fakes.clipboard, fakes.shell}, &window);
    }

    // Writes a picture file and opens it through the Open dialog.
    QString open(const QImage& image, const QString& name = QStringLiteral("pic.bmp"))
    {
        const QString path = dir.filePath(name);
        fixtures::save(image, path, "BMP");
        fakes.dialogs.fileAnswers.enqueue(path);
        panel->openClose.Open();
        return path;
    }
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
    QWidget window;
    QFrame* picArea;
    PictureSurface* picDest;
    ImageControl* imgSize;
    QScrollBar* hsl;
    QScrollBar* vsl;
    QLabel* lblStatus;
    PanelStatusBar* sbrMain;
    std::unique_ptr<StatusLine> status;
    QLineEdit* Textpropi;
    QAction* mnuPaste;
    MainState state;
    ProgramSettings settings;
    FakeShellPort shell;
    FakeServices fakes;
    ViewerPanel* panel;
};
