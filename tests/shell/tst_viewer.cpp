// The Normal picture in the whole window: the commands reach the viewer and the modes agree.
#include "ViewerWaits.h"
#include "platform/PanelStatusBar.h"
#include "print/PrintCommands.h"
#include "shell/frmViewer.h"
#include "support/Child.h"
#include "support/FakeServices.h"
#include "support/PictureFixtures.h"

#include <QAction>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

class TestViewer : public QObject {
    Q_OBJECT
private slots:
    void openZoomFitCloseThroughTheWindow()
    {
        FakeServices fakes;
        frmViewer w(fakes.services(), QString());
        // The picture area is 777 by 433, and the scroll and fit sizes below are traced against
        // it.
        QCOMPARE(child<QFrame>(w, "picArea").width(), 777);
        QCOMPARE(child<QFrame>(w, "picArea").height(), 433);
        QTemporaryDir dir;
        const QString path = dir.filePath("photo.bmp");
        QVERIFY(fixtures::save(fixtures::quadrants(640, 480), path, "BMP"));

        fakes.dialogs.fileAnswers.enqueue(path);
        child<QPushButton>(w, "cmdOpen").click();
        waitForPicture(w);
        QCOMPARE(w.windowTitle(), QStringLiteral("Nimbora -[") + path + QStringLiteral("]"));
        QCOMPARE(child<QLabel>(w, "lblStatus").text(), QStringLiteral("Width:640    Height:480   Zoom 1:0"));
        QCOMPARE(child<QLineEdit>(w, "Textpropi").text(), path);
        QVERIFY(child<QPushButton>(w, "cmdZoomIn").isEnabled());
        QVERIFY(!child<PictureSurface>(w, "picDest").isHidden());
        // At 640 wide the picture fits the 777 width, so the horizontal bar is off; 480 is 47 more
        // than 433, which gives the vertical bar's maximum.
        QVERIFY(!child<QScrollBar>(w, "hslPicDest").isEnabled());
        QCOMPARE(child<QScrollBar>(w, "vslPicDest").maximum(), 47);
        QVERIFY(child<QScrollBar>(w, "vslPicDest").isEnabled());

        child<QPushButton>(w, "cmdZoomIn").click();
        // One zoom step scales by 1.05, so 640 by 480 becomes 672 by 504.
        QCOMPARE(child<PictureSurface>(w, "picDest").size(), QSize(672, 504));
        child<QAction>(w, "mnuZoomOut").trigger();
        // Zooming out from 672 by 504 gives 638 by 479 (each side times 0.95, rounded), not the
        // original size, yet the status count returns to 0.
        QCOMPARE(child<PictureSurface>(w, "picDest").size(), QSize(638, 479));
        QCOMPARE(child<QLabel>(w, "lblStatus").text(), QStringLiteral("Width:640    Height:480   Zoom 1:0"));

        child<QScrollBar>(w, "vslPicDest").setValue(30);
        // The surface moves up by the vertical bar's value.
        QCOMPARE(child<PictureSurface>(w, "picDest").y(), -30);

        child<QScrollBar>(w, "hslZoomFactor").setValue(50);
        // The zoom factor bar stores its value divided by 100 as ZoomStep, so 50 gives 0.5.
        QCOMPARE(w.settings().ZoomStep, 0.5f);
        child<QPushButton>(w, "cmdShrinkToFit").click();
        // Shrink to fit matches the 433 height: 640 × 433 / 480 is 577.3, so the surface becomes
        // 577 by 433.
        QCOMPARE(child<PictureSurface>(w, "picDest").size(), QSize(577, 433));
        QCOMPARE(child<PictureSurface>(w, "picDest").y(), 0);  // the vertical bar's maximum fell to 0
        child<QPushButton>(w, "cmdRestore").click();
        // Restore returns to the picture's own 640 by 480.
        QCOMPARE(child<PictureSurface>(w, "picDest").size(), QSize(640, 480));

        // The clipboard is emptied first, so Paste is disabled after closing.
        fakes.clipboard.offered.clear();
        child<QAction>(w, "mnuClose").trigger();
        QVERIFY(child<PictureSurface>(w, "picDest").isHidden());
        QVERIFY(!child<QAction>(w, "mnuSaveAs").isEnabled());
        QVERIFY(!child<QAction>(w, "mnuPaste").isEnabled());
        QCOMPARE(w.current().picFile(), QString());
        // Closing the picture clears its file name but leaves the window title as it was.
        QCOMPARE(w.windowTitle(), QStringLiteral("Nimbora -[") + path + QStringLiteral("]"));

        child<QPushButton>(w, "Cmdnorm").click();  // the commands come back; the surface shows an empty picture
        QVERIFY(child<QAction>(w, "mnuSaveAs").isEnabled());
        QVERIFY(!child<PictureSurface>(w, "picDest").isHidden());
        child<QPushButton>(w, "cmdZoomIn").click();  // nothing to zoom
        // Zooming an empty picture changes nothing, so the surface keeps 640 by 480.
        QCOMPARE(child<PictureSurface>(w, "picDest").size(), QSize(640, 480));
        QVERIFY(fakes.messages.calls.isEmpty());
    }

    void saveCopyPastePropertiesThroughTheWindow()
    {
        FakeServices fakes;
        frmViewer w(fakes.services(), QString());
        QTemporaryDir dir;
        const QString path = dir.filePath("photo.bmp");
        QVERIFY(fixtures::save(fixtures::quadrants(64, 48), path, "BMP"));
        fakes.dialogs.fileAnswers.enqueue(path);
        child<QAction>(w, "mnuOpen").trigger();
        waitForPicture(w);

        const QString target = dir.filePath("copy.bmp");
        fakes.dialogs.fileAnswers.enqueue(target);
        // Save asks for a target through the fake dialogs and writes a 64 by 48 copy there.
        child<QPushButton>(w, "cmdSave").click();
        QCOMPARE(QImage(target).size(), QSize(64, 48));

        // Cut offers the picture to the clipboard under key 2 and enables Paste; pasting puts the
        // same 64 by 48 picture back on the surface.
        child<QAction>(w, "mnuCut").trigger();
        QVERIFY(child<QAction>(w, "mnuPaste").isEnabled());
        QCOMPARE(fakes.clipboard.offered.value(2).size(), QSize(64, 48));
        child<QAction>(w, "mnuPaste").trigger();
        QCOMPARE(child<PictureSurface>(w, "picDest").size(), QSize(64, 48));

        // Properties passes the opened file's path to the shell service, once.
        child<QAction>(w, "mnupropi").trigger();
        QCOMPARE(fakes.shell.calls, QStringList{path});
        QVERIFY(fakes.messages.calls.isEmpty());
    }

    // The status bar's third panel repeats every status text, where the label cannot be read.
    void theStatusTextIsAlsoInTheStatusBar()
    {
        FakeServices fakes;
        frmViewer w(fakes.services(), QString());
        QTemporaryDir dir;
        const QString path = dir.filePath("photo.bmp");
        QVERIFY(fixtures::save(fixtures::quadrants(640, 480), path, "BMP"));
        const auto same = [&w](const QString& expected) {
            QCOMPARE(child<QLabel>(w, "lblStatus").text(), expected);
            QCOMPARE(child<PanelStatusBar>(w, "sbrMain").panelText(3), expected);
        };
        // The paste made after the zoom steps reads this 30 by 20 picture.
        fakes.clipboard.offered.insert(2, fixtures::quadrants(30, 20));  // Open's paste test sees it
        fakes.dialogs.fileAnswers.enqueue(path);
        child<QPushButton>(w, "cmdOpen").click();
        waitForPicture(w);
        same(QStringLiteral("Width:640    Height:480   Zoom 1:0"));
        child<QPushButton>(w, "cmdZoomIn").click();
        same(QStringLiteral("Width:640    Height:480   Zoom 1:1"));
        child<QPushButton>(w, "cmdShrinkToFit").click();
        same(QStringLiteral("Width:640    Height:480   Zoom 1:0"));
        child<QAction>(w, "mnuPaste").trigger();
        same(QStringLiteral("Width:30    Height:20   Zoom 1:0"));

        // During the preview, the label and panel 3 both show the processing text with the opened
        // file's path, which the paste did not replace.
        child<PrintCommands>(w, "printCommands").setModalRunner([&](QDialog&) {
            same(QStringLiteral("Procesando vista previa impresión") + path);
        });
        child<QAction>(w, "mnuPrint").trigger();
        // After the preview, both return to the pasted picture's status.
        same(QStringLiteral("Width:30    Height:20   Zoom 1:0"));
        QCOMPARE(child<PanelStatusBar>(w, "sbrMain").panelText(2), QString());  // the thumbnails' panel is not touched
    }

    // The longest status texts are read whole in the label's font (Arial, bold): the panel
    // gives them the window's width, and more lines when a long path needs them. The other
    // panels keep their widths.
    void theStatusPanelShowsTheLongestTextsWhole()
    {
        FakeServices fakes;
        frmViewer w(fakes.services(), QString());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        PanelStatusBar& bar = child<PanelStatusBar>(w, "sbrMain");
        QLabel& panel = child<QLabel>(bar, "panel3");
        const QFont font = panel.font();
        QCOMPARE(font.family(), QStringLiteral("Arial"));
        QVERIFY(font.bold());
        QCOMPARE(font.pointSizeF(), 9.75);
        // Panels 1 and 2 keep their widths of 180 and 420.
        QCOMPARE(bar.panelRect(1).width(), 180);
        QCOMPARE(bar.panelRect(2).width(), 420);

        // Every line of the text has room: the lines it takes at the panel's width at the least,
        // and all of the panel lies inside the window.
        const auto readWhole = [&](const QString& text) {
            if (bar.panelText(3) != text)
                return false;
            const QFontMetrics metrics(font);
            const int width = panel.contentsRect().width();
            // The number of lines is a ceiling division: a text 1500 wide in a panel 700 wide
            // needs (1500 + 699) / 700 = 3 lines.
            const int lines = (metrics.horizontalAdvance(text) + width - 1) / width;
            const QRect inWindow(panel.mapTo(&w, QPoint(0, 0)), panel.size());
            // The panel must be tall enough for those lines, and its whole rectangle must lie
            // inside the window.
            return panel.contentsRect().height() >= lines * metrics.height() && w.rect().contains(inWindow);
        };

        QTemporaryDir dir;
        const QString path = dir.filePath("photo.bmp");
        QVERIFY(fixtures::save(fixtures::quadrants(1000, 500), path, "BMP"));
        fakes.dialogs.fileAnswers.enqueue(path);
        child<QPushButton>(w, "cmdOpen").click();
        waitForPicture(w);
        // Twelve zoom-outs give the status ending in Zoom 1:-12.
        for (int i = 0; i < 12; ++i)
            child<QPushButton>(w, "cmdZoomOut").click();
        QTRY_VERIFY(readWhole(QStringLiteral("Width:1000    Height:500   Zoom 1:-12")));
        // The one-line height is kept so the test can check that the panel grows for the long path
        // and then shrinks back.
        const int oneLine = panel.height();

        // The long path is set only on the document; the processing text built from it during the
        // preview needs more than one line.
        const QString longPath = QStringLiteral("/home/usuario/")
            + QStringLiteral("carpeta con nombre largo/").repeated(4)
            + QStringLiteral("fotografia_de_las_vacaciones_de_verano_en_la_playa_2024.jpg");
        w.current().setPicFile(longPath);
        bool shownWhole = false;
        child<PrintCommands>(w, "printCommands").setModalRunner([&](QDialog&) {
            shownWhole = readWhole(QStringLiteral("Procesando vista previa impresión") + longPath);
            QVERIFY(panel.height() > oneLine);
        });
        child<QAction>(w, "mnuPrint").trigger();
        QVERIFY(shownWhole);
        // QTRY_COMPARE is used because the panel shrinks only after the preview has returned.
        QTRY_COMPARE(panel.height(), oneLine);  // back to one line with the picture's status
    }

    // The status label is windowless: it lies beneath the mode and address frames, its text
    // from its top-left, and draws nothing over the "Navega.." button.
    void theStatusLabelLiesBeneathTheFrames()
    {
        FakeServices fakes;
        frmViewer w(fakes.services(), QString());
        w.show();
        // Children of centre are stacked in creation order, so a smaller index lies lower in the
        // stack.
        const QObjectList stack = child<QWidget>(w, "centre").children();  // bottom to top
        QVERIFY(stack.indexOf(&child<QLabel>(w, "lblStatus")) < stack.indexOf(&child<QGroupBox>(w, "Frame5")));
        QVERIFY(stack.indexOf(&child<QLabel>(w, "lblStatus")) < stack.indexOf(&child<QGroupBox>(w, "Frame2")));
        QVERIFY(child<QLabel>(w, "lblStatus").alignment() & Qt::AlignTop);
        QVERIFY(child<QLabel>(w, "lblStatus").alignment() & Qt::AlignLeft);

        // The button's rectangle and a 16 pixel strip at the top of Frame2 are grabbed before and
        // after the status text is written, and both must be unchanged.
        const QRect button(child<QPushButton>(w, "Cmdnave").mapTo(&child<QWidget>(w, "centre"), QPoint(0, 0)),
                           child<QPushButton>(w, "Cmdnave").size());
        const QRect caption(child<QGroupBox>(w, "Frame2").mapTo(&child<QWidget>(w, "centre"), QPoint(0, 0)),
                            QSize(child<QGroupBox>(w, "Frame2").width(), 16));
        const QImage clean = child<QWidget>(w, "centre").grab().toImage();
        child<QLabel>(w, "lblStatus").setText(QStringLiteral("Width:640    Height:480   Zoom 1:0"));
        const QImage written = child<QWidget>(w, "centre").grab().toImage();
        QCOMPARE(written.copy(button), clean.copy(button));
        QCOMPARE(written.copy(caption), clean.copy(caption));
    }

    void pasteRightAfterStartUpLeavesTheCommandsOff()
    {
        FakeServices fakes;
        // A picture already on the clipboard enables Paste at start-up.
        fakes.clipboard.offered.insert(2, fixtures::quadrants(30, 20));
        frmViewer w(fakes.services(), QString());
        QVERIFY(child<QAction>(w, "mnuPaste").isEnabled());
        child<QAction>(w, "mnuPaste").trigger();
        QCOMPARE(child<PictureSurface>(w, "picDest").size(), QSize(30, 20));
        QCOMPARE(child<QLabel>(w, "lblStatus").text(), QStringLiteral("Width:30    Height:20   Zoom 1:0"));
        // Pasting before anything has been opened shows the picture but leaves Save As and zoom
        // disabled and the title plain.
        QVERIFY(!child<QAction>(w, "mnuSaveAs").isEnabled());
        QVERIFY(!child<QPushButton>(w, "cmdZoomIn").isEnabled());
        QCOMPARE(w.windowTitle(), QStringLiteral("Nimbora"));
    }
};

QTEST_MAIN(TestViewer)
#include "tst_viewer.moc"
