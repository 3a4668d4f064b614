/*
 * Tests how bar-separated filter text becomes Qt name filters and dialog entries, and how
 * CommonDialog behaves on cancel and on success. CommonDialog asks a FakeFileDialogs object, which
 * answers from queued replies and records each request, so the tests can see what was asked and
 * what was returned. A queued std::nullopt stands for the user cancelling. One test uses a real
 * non-native QFileDialog to check what its file-type list shows.
 */
#include "platform/CommonDialog.h"
#include "platform/FileDialogs.h"
#include "platform/VbFilter.h"
#include "support/FakeFileDialogs.h"
#include "support/FakePrinter.h"

#include <QComboBox>
#include <QFileDialog>
#include <QtTest>

Q_DECLARE_METATYPE(QList<FilterEntry>)

class DialogsTest : public QObject {
    Q_OBJECT
private slots:
    void parsesFilters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("qtFilters");
        // Each description|patterns pair becomes the description followed by its patterns in
        // parentheses, with semicolons turned into spaces, even when the description already has
        // its own parenthesised patterns.
        QTest::newRow("pairs") << "Bitmap (*.bmp)|*.bmp|JPEG (*.jpg)|*.jpg;*.jpeg"
                               << QStringList{"Bitmap (*.bmp) (*.bmp)", "JPEG (*.jpg) (*.jpg *.jpeg)"};
        // A trailing bar adds no empty entry.
        QTest::newRow("trailing bar") << "Pictures|*.bmp;*.gif|" << QStringList{"Pictures (*.bmp *.gif)"};
        // A trailing blank after the last pattern is dropped.
        QTest::newRow("trailing blank") << "Pictures|*.bmp;*.jpg " << QStringList{"Pictures (*.bmp *.jpg)"};
        QTest::newRow("ico and everything") << "Iconos|*.ico;*" << QStringList{"Iconos (*.ico *)"};
        QTest::newRow("blanks in description")
            << "Todos los archivos   de imagen|*.*" << QStringList{"Todos los archivos   de imagen (*)"};
        // A description without patterns after it (B here) is dropped rather than turned into an
        // empty filter.
        QTest::newRow("description without patterns") << "A|*.a|B" << QStringList{"A (*.a)"};
        QTest::newRow("empty") << "" << QStringList{};
    }
    void parsesFilters()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, qtFilters);
        QCOMPARE(toQtNameFilters(parseVbFilter(filter)), qtFilters);
    }

    // What the user reads in Qt's dialog: each description as the filter text gives it, once.
    void dialogShowsDescriptionsOnly_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("patterns in description") << "Mapa de Bips(*.bmp)|*.bmp|Imagen JPEG(*.jpg;*.jpeg)|*.jpg;*.jpeg"
                                                 << QStringList{"Mapa de Bips(*.bmp)", "Imagen JPEG(*.jpg;*.jpeg)"};
        // The trailing blank in the first description is trimmed, and the trailing semicolon after
        // *.gif adds no empty pattern.
        QTest::newRow("plain descriptions") << "Gifs Animados *.gif |*.gif;|Todos los  archivos|*.*"
                                            << QStringList{"Gifs Animados *.gif", "Todos los  archivos"};
    }
    void dialogShowsDescriptionsOnly()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, shown);
        FileDialogRequest request;
        request.nameFilters = toQtNameFilters(parseVbFilter(filter));
        request.filterIndex = 1;
        QFileDialog dialog;
        // The non-native dialog is forced so that Qt's widget dialog, with its fileTypeCombo
        // child, exists and can be inspected.
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        prepareFileDialog(dialog, request, false);
        auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        QVERIFY(types);
        QStringList items;
        for (int i = 0; i < types->count(); ++i)
            items << types->itemText(i);
        QCOMPARE(items, shown);
        QCOMPARE(types->currentIndex(), 1);
    }

    void filterEntriesKeepPatterns()
    {
        const auto entries = parseVbFilter("Iconos|*.ico;*|Todo|*.*|");
        QCOMPARE(entries.size(), 2);
        // Entries keep the raw patterns, with *.* left as *.*; it turns into * only when converted
        // to Qt name filters.
        QCOMPARE(entries[0].patterns, (QStringList{"*.ico", "*"}));
        QCOMPARE(entries[1].patterns, (QStringList{"*.*"}));
    }

    void cancelSemantics_data()
    {
        QTest::addColumn<bool>("save");
        QTest::addColumn<bool>("cancelError");
        QTest::newRow("open, error on") << false << true;
        QTest::newRow("open, error off") << false << false;
        QTest::newRow("save, error on") << true << true;
        QTest::newRow("save, error off") << true << false;
    }
    void cancelSemantics()
    {
        QFETCH(bool, save);
        QFETCH(bool, cancelError);
        FakeFileDialogs dialogs;
        // A queued std::nullopt makes the fake dialog answer as if the user cancelled.
        dialogs.fileAnswers.enqueue(std::nullopt);
        CommonDialog dialog(dialogs);
        dialog.CancelError = cancelError;
        dialog.FileName = "/tmp/kept.bmp";
        const Status status = save ? dialog.ShowSave() : dialog.ShowOpen();
        // With CancelError on, cancelling returns error 32755; with it off, the call still
        // succeeds.
        QCOMPARE(status.ok(), !cancelError);
        if (cancelError)
            QCOMPARE(status.error().number, 32755);
        // Either way Cancelled() reports the cancel, and the preset FileName is left as it was.
        QVERIFY(dialog.Cancelled());
        QCOMPARE(dialog.FileName, QString("/tmp/kept.bmp"));
        // FileTitle is the last part of the path after the final slash.
        QCOMPARE(dialog.FileTitle(), QString("kept.bmp"));
    }

    void chosenNameIsKeptForNextShowing()
    {
        FakeFileDialogs dialogs;
        dialogs.fileAnswers.enqueue(QString("/data/fotos/playa 1.jpg"));
        CommonDialog dialog(dialogs);
        dialog.DialogTitle = "Abrir imagen";
        dialog.Filter = "Imágenes|*.bmp;*.jpg|Todos|*.*";
        dialog.FilterIndex = 2;
        dialog.FileName = "preset.bmp";
        QVERIFY(dialog.ShowOpen().ok());
        QVERIFY(!dialog.Cancelled());
        QCOMPARE(dialog.FileName, QString("/data/fotos/playa 1.jpg"));
        QCOMPARE(dialog.FileTitle(), QString("playa 1.jpg"));
        QCOMPARE(dialogs.calls.size(), 1);
        const FileDialogRequest first = dialogs.calls[0].request;
        QCOMPARE(first.title, QString("Abrir imagen"));
        QCOMPARE(first.fileName, QString("preset.bmp"));
        // *.* is sent to Qt as *, and each description keeps its accented text.
        QCOMPARE(first.nameFilters, (QStringList{"Imágenes (*.bmp *.jpg)", "Todos (*)"}));
        // FilterIndex 2 on the dialog becomes index 1 in the request, because the dialog counts
        // from 1 and the request counts from 0.
        QCOMPARE(first.filterIndex, 1);

        dialogs.fileAnswers.enqueue(std::nullopt);
        // CancelError is left unset here, so the cancelled save still returns ok.
        QVERIFY(dialog.ShowSave().ok());
        QCOMPARE(dialogs.calls[1].kind, FakeFileDialogs::Kind::Save);
        // The second showing starts from the name chosen at the first showing, not from the
        // preset.
        QCOMPARE(dialogs.calls[1].request.fileName, QString("/data/fotos/playa 1.jpg"));
    }

    void printerDialogCancel()
    {
        FakeFileDialogs dialogs;
        FakePrinter printer;
        CommonDialog dialog(dialogs);
        dialog.CancelError = true;
        dialogs.printerAnswers.enqueue(true);
        QVERIFY(dialog.ShowPrinter(printer).ok());
        const Status cancelled = dialog.ShowPrinter(printer);  // empty script: cancel
        QCOMPARE(cancelled.error().number, 32755);
        // The cancelled showing still reaches the fake, so both calls are recorded.
        QCOMPARE(dialogs.calls.size(), 2);
    }
};

QTEST_MAIN(DialogsTest)
#include "tst_dialogs.moc"
