// The rotate and flip window from the main window's menu: one modeless instance at a time.
#include "platform/ImageControl.h"
#include "rotate/MForm.h"
#include "shell/frmViewer.h"
#include "support/Child.h"
#include "support/FakeServices.h"

#include <QAction>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// Rotate windows are found as MForm children of the viewer, so counting those children shows how
// many rotate windows exist.
class RotateWiringTest : public QObject {
    Q_OBJECT
private slots:
    void menuShowsOneModelessWindow()
    {
        FakeServices fakes;
        frmViewer w(fakes.services(), QString());
        w.show();
        QVERIFY(w.findChildren<MForm*>().isEmpty());

        // The menu opens the rotate window as a visible top-level window that is not modal.
        child<QAction>(w, "mnugvert").trigger();
        auto forms = w.findChildren<MForm*>();
        QCOMPARE(forms.size(), 1);
        MForm* form = forms.first();
        QVERIFY(form->isVisible());
        QVERIFY(!form->isModal());
        QVERIFY(form->isWindow());

        // A second trigger reuses the open window, so the list of children is unchanged.
        child<QAction>(w, "mnugvert").trigger();
        QCOMPARE(w.findChildren<MForm*>(), forms);
    }

    void closedWindowStartsEmptyNextTime()
    {
        FakeServices fakes;
        QTemporaryDir dir;
        QImage picture(6, 4, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QVERIFY(picture.save(dir.filePath("p.bmp"), "BMP"));
        frmViewer w(fakes.services(), QString());
        w.show();
        child<QAction>(w, "mnugvert").trigger();
        // A QPointer turns null once the closed window is deleted, and the test waits for that.
        QPointer<MForm> first = w.findChild<MForm*>();
        fakes.dialogs.fileAnswers.enqueue(dir.filePath("p.bmp"));
        first->mnuOpen->trigger();
        // Rotate becomes enabled only once the opened picture has loaded, which can happen after
        // trigger returns.
        QTRY_VERIFY(first->cmdRotate->isEnabled());
        QVERIFY(first->close());
        QTRY_VERIFY(first.isNull());

        // The next window starts with no picture, Rotate disabled and a title with no file name.
        child<QAction>(w, "mnugvert").trigger();
        MForm* second = w.findChild<MForm*>();
        QVERIFY(second);
        QVERIFY(!second->cmdRotate->isEnabled());
        QVERIFY(second->Original->Picture().isNull());
        QCOMPARE(second->windowTitle(), QStringLiteral("Nimbora: Rotar y Voltear imagen "));
    }
};

QTEST_MAIN(RotateWiringTest)
#include "tst_rotate.moc"
