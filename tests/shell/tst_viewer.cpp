// The Normal picture in the whole window: the commands reach the viewer and the modes agree.
#include "platform/PanelStatusBar.h"
#include "print/PrintCommands.h"
#include "shell/frmViewer.h"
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
        QCOMPARE(w.picArea->width(), 777);
        QCOMPARE(w.picArea->height(), 433);
        QTemporaryDir dir;
        const QString path = dir.filePath("photo.bmp");
        QVERIFY(fixtures::save(fixtures::quadrants(640, 480), path, "BMP"));

        fakes.dialogs.fileAnswers.enqueue(path);
        w.cmdOpen->click();
        QCOMPARE(w.windowTitle(), QStringLiteral("Nimbora -[") + path + QStringLiteral("]"));
        QCOMPARE(w.lblStatus->text(), QStringLiteral("Width:640    Height:480   Zoom 1:0"));
        QCOMPARE(w.Textpropi->text(), path);
        QVERIFY(w.cmdZoomIn->isEnabled());
        QVERIFY(!w.picDest->isHidden());
        QVERIFY(!w.hslPicDest->isEnabled());
        QCOMPARE(w.vslPicDest->maximum(), 47);
        QVERIFY(w.vslPicDest->isEnabled());

        w.cmdZoomIn->click();
        QCOMPARE(w.picDest->size(), QSize(672, 504));
        w.mnuZoomOut->trigger();
        QCOMPARE(w.picDest->size(), QSize(638, 479));
        QCOMPARE(w.lblStatus->text(), QStringLiteral("Width:640    Height:480   Zoom 1:0"));

        w.vslPicDest->setValue(30);
        QCOMPARE(w.picDest->y(), -30);

        w.hslZoomFactor->setValue(50);
        QCOMPARE(w.settings().ZoomStep, 0.5f);
        w.cmdShrinkToFit->click();
        QCOMPARE(w.picDest->size(), QSize(577, 433));
        QCOMPARE(w.picDest->y(), 0);  // the vertical bar's maximum fell to 0
        w.cmdRestore->click();
        QCOMPARE(w.picDest->size(), QSize(640, 480));

        fakes.clipboard.offered.clear();
        w.mnuClose->trigger();
        QVERIFY(w.picDest->isHidden());
        QVERIFY(!w.mnuSaveAs->isEnabled());
        QVERIFY(!w.mnuPaste->isEnabled());
        QCOMPARE(w.state().picFile, QString());
        QCOMPARE(w.windowTitle(), QStringLiteral("Nimbora -[") + path + QStringLiteral("]"));

        w.Cmdnorm->click();  // the commands come back; the surface shows an empty picture
        QVERIFY(w.mnuSaveAs->isEnabled());
        QVERIFY(!w.picDest->isHidden());
        w.cmdZoomIn->click();  // nothing to zoom
        QCOMPARE(w.picDest->size(), QSize(640, 480));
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
        w.mnuOpen->trigger();

        const QString target = dir.filePath("copy.bmp");
        fakes.dialogs.fileAnswers.enqueue(target);
        w.cmdSave->click();
        QCOMPARE(QImage(target).size(), QSize(64, 48));

        w.mnuCut->trigger();
        QVERIFY(w.mnuPaste->isEnabled());
        QCOMPARE(fakes.clipboard.offered.value(2).size(), QSize(64, 48));
        w.mnuPaste->trigger();
        QCOMPARE(w.picDest->size(), QSize(64, 48));

        w.mnupropi->trigger();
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
            QCOMPARE(w.lblStatus->text(), expected);
            QCOMPARE(w.sbrMain->panelText(3), expected);
        };
        fakes.clipboard.offered.insert(2, fixtures::quadrants(30, 20));  // Open's paste test sees it
        fakes.dialogs.fileAnswers.enqueue(path);
        w.cmdOpen->click();
        same(QStringLiteral("Width:640    Height:480   Zoom 1:0"));
        w.cmdZoomIn->click();
        same(QStringLiteral("Width:640    Height:480   Zoom 1:1"));
        w.cmdShrinkToFit->click();
        same(QStringLiteral("Width:640    Height:480   Zoom 1:0"));
        w.mnuPaste->trigger();
        same(QStringLiteral("Width:30    Height:20   Zoom 1:0"));

        w.printCommands->setModalRunner(
            [&](QDialog&) { same(QStringLiteral("Procesando vista previa impresión") + path); });
        w.mnuPrint->trigger();
        same(QStringLiteral("Width:30    Height:20   Zoom 1:0"));
        QCOMPARE(w.sbrMain->panelText(2), QString());  // the thumbnails' panel is not touched
    }

    // The status label is windowless: it lies beneath the mode and address frames, its text
    // from its top-left, and draws nothing over the "Navega.." button.
    void theStatusLabelLiesBeneathTheFrames()
    {
        FakeServices fakes;
        frmViewer w(fakes.services(), QString());
        w.show();
        const QObjectList stack = w.centre->children();  // bottom to top
        QVERIFY(stack.indexOf(w.lblStatus) < stack.indexOf(w.Frame5));
        QVERIFY(stack.indexOf(w.lblStatus) < stack.indexOf(w.Frame2));
        QVERIFY(w.lblStatus->alignment() & Qt::AlignTop);
        QVERIFY(w.lblStatus->alignment() & Qt::AlignLeft);

        const QRect button(w.Cmdnave->mapTo(w.centre, QPoint(0, 0)), w.Cmdnave->size());
        const QRect caption(w.Frame2->mapTo(w.centre, QPoint(0, 0)), QSize(w.Frame2->width(), 16));
        const QImage clean = w.centre->grab().toImage();
        w.lblStatus->setText(QStringLiteral("Width:640    Height:480   Zoom 1:0"));
        const QImage written = w.centre->grab().toImage();
        QCOMPARE(written.copy(button), clean.copy(button));
        QCOMPARE(written.copy(caption), clean.copy(caption));
    }

    void pasteRightAfterStartUpLeavesTheCommandsOff()
    {
        FakeServices fakes;
        fakes.clipboard.offered.insert(2, fixtures::quadrants(30, 20));
        frmViewer w(fakes.services(), QString());
        QVERIFY(w.mnuPaste->isEnabled());
        w.mnuPaste->trigger();
        QCOMPARE(w.picDest->size(), QSize(30, 20));
        QCOMPARE(w.lblStatus->text(), QStringLiteral("Width:30    Height:20   Zoom 1:0"));
        QVERIFY(!w.mnuSaveAs->isEnabled());
        QVERIFY(!w.cmdZoomIn->isEnabled());
        QCOMPARE(w.windowTitle(), QStringLiteral("Nimbora"));
    }
};

QTEST_MAIN(TestViewer)
#include "tst_viewer.moc"
