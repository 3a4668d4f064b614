// Start-up with an argument: the explorer opens on the argument's folder with the file previewed,
// or the single error box reports the last failure.
#include "browse/ExplorerFileList.h"
#include "browse/ExplorerPanel.h"
#include "browse/ExplorerPreview.h"
#include "platform/DirListBox.h"
#include "platform/DriveListBox.h"
#include "platform/PictureBox.h"
#include "platform/ProcessInfo.h"
#include "shell/frmViewer.h"
#include "support/Child.h"
#include "support/FakeServices.h"
#include "support/PictureFixtures.h"

#include <QAction>
#include <QFrame>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

// Each test builds its own frmViewer from a command-line string and reads the explorer panel, the
// caption and the fake message box. The picture folder is made once in initTestCase and shared by
// every test; the QTemporaryDir member keeps it alive until the test object goes.
class TestExplorerStartup : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Cleaned once, so paths built by at() compare equal to the cleaned paths the panels report.
    QString root;  // the temporary folder, with no trailing slash

    // Joins with one slash: "fotos/a.jpg" becomes root + "/fotos/a.jpg".
    QString at(const QString& relative) const { return root + QLatin1Char('/') + relative; }
    // Cleaned like root, so a trailing slash or a doubled separator cannot make the comparisons
    // with Dir2->Path() fail.
    static QString programFolder() { return QDir::cleanPath(processinfo::programFolder()); }

private slots:
    // Makes the shared files: "fotos" holds a JPEG and a text file named like a JPEG, and "mis
    // fotos" holds a BMP whose name has a blank, so both the folder and the file name contain
    // blanks.
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        root = QDir::cleanPath(dir.path());
        QVERIFY(QDir().mkpath(at("fotos")));
        QVERIFY(QDir().mkpath(at("mis fotos")));
        // 700 wide, more than 621, so goodArguments expects the preview's horizontal scroll bar to
        // be on for it.
        QVERIFY(fixtures::save(fixtures::quadrants(700, 450), at("fotos/a.jpg"), "JPEG"));
        // 40 wide, under 621, so the scroll bar stays off for this one.
        QVERIFY(fixtures::save(fixtures::quadrants(40, 30), at("mis fotos/a b.bmp"), "BMP"));
        // A .jpg name over plain text, which gives the kInvalidPicture row.
        QVERIFY(fixtures::writeFile(at("fotos/nota.jpg"), "just words"));
    }

    // With an empty command line the explorer is never shown: no box, the bare caption, the folder
    // list still on the program folder and no explorer file.
    void withoutArgumentNothingHappens()
    {
        FakeServices fakes;
        frmViewer w(fakes.services(), QString());
        QVERIFY(fakes.messages.calls.isEmpty());
        QCOMPARE(w.caption(), QStringLiteral("Nimbora"));
        QVERIFY(child<QFrame>(w, "Frameexplora").isHidden());
        QCOMPARE(child<ExplorerPanel>(w, "explorerPanel").Dir2->Path(), programFolder());
        QCOMPARE(child<ExplorerPanel>(w, "explorerPanel").explorerFile, QString());
    }

    // Each row gives the raw command line, the absolute file it must resolve to and the picture
    // size the preview must load.
    void goodArguments_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("size");
        const QString a = at("fotos/a.jpg");
        QTest::newRow("plain path") << a << a << QSize(700, 450);
        QTest::newRow("in double quotes") << "\"" + a + "\"" << a << QSize(700, 450);
        // The folder and the file are given as two arguments split at the blank; the expected file
        // joins them back into "mis fotos/a b.bmp".
        QTest::newRow("name with blanks given as two arguments")
            << processinfo::commandArgument({"nimbora", at("mis"), "fotos/a b.bmp"}) << at("mis fotos/a b.bmp")
            << QSize(40, 30);
    }
    void goodArguments()
    {
        QFETCH(QString, commandLine);
        QFETCH(QString, file);
        QFETCH(QSize, size);
        FakeServices fakes;
        frmViewer w(fakes.services(), commandLine);
        // Waits until the panel stops showing, that is, until the start-up preview has finished,
        // before any state is read.
        QTRY_VERIFY(!child<ExplorerPanel>(w, "explorerPanel").showing());
        const QString folder = QFileInfo(file).path();
        QVERIFY(fakes.messages.calls.isEmpty());
        QCOMPARE(child<ExplorerPanel>(w, "explorerPanel").explorerFile, file);
        // The caption is "Nimbora -" directly followed by the path, with no blank in between.
        QCOMPARE(w.caption(), QStringLiteral("Nimbora -") + file);
        QCOMPARE(child<ExplorerPanel>(w, "explorerPanel").Dir2->Path(), folder);
        QCOMPARE(child<ExplorerPanel>(w, "explorerPanel").File1->Path(), folder);
        QCOMPARE(child<ExplorerPanel>(w, "explorerPanel").Drive2->DrivePath(), DriveListBox::volumeOf(folder));
        QCOMPARE(child<ExplorerPanel>(w, "explorerPanel").preview->picture().size(), size);
        // Ties the scroll bar to the width: 700 > 621 turns it on, while 40 leaves it off.
        QCOMPARE(child<ExplorerPanel>(w, "explorerPanel").preview->hsbScroll->isEnabled(), size.width() > 621);
        // The Explora column, then the start-up defaults.
        QVERIFY(!child<QFrame>(w, "Frameexplora").isHidden());
        QVERIFY(child<QFrame>(w, "Frameexplora").isEnabled());
        QVERIFY(child<QAction>(w, "mnuqme").isEnabled());
        QVERIFY(!child<QPushButton>(w, "cmdSave").isEnabled());
        // The argument only goes to the explorer preview; the Normal view has no file loaded.
        QCOMPARE(w.current().picFile(), QString());
    }

    // A bare name is in the working folder; quotes at one end only are part of it.
    void bareNameIsTakenFromTheWorkingFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "a.jpg";
        QTest::newRow("opening with a quote") << "\"q.jpg";
        QTest::newRow("ending with a quote") << "q.jpg\"";
    }
    // The working folder is changed only while the window is built and is restored before any
    // check, so a failing check cannot leave later tests in the wrong folder.
    void bareNameIsTakenFromTheWorkingFolder()
    {
        QFETCH(QString, name);
        const QString folder = at("nombres");
        QVERIFY(QDir().mkpath(folder));
        // Saved under the literal name, so a quote at one end is a real character of the file
        // name.
        QVERIFY(fixtures::save(fixtures::quadrants(20, 10), folder + "/" + name, "JPEG"));
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(folder));
        FakeServices fakes;
        frmViewer w(fakes.services(), name);
        QDir::setCurrent(before);
        QTRY_VERIFY(!child<ExplorerPanel>(w, "explorerPanel").showing());
        QVERIFY(fakes.messages.calls.isEmpty());
        // The expected file is the working folder plus the name exactly as given, quote included.
        QCOMPARE(child<ExplorerPanel>(w, "explorerPanel").explorerFile, folder + "/" + name);
        QCOMPARE(w.caption(), QStringLiteral("Nimbora -") + folder + "/" + name);
        QCOMPARE(child<ExplorerPanel>(w, "explorerPanel").Dir2->Path(), folder);
        QCOMPARE(child<ExplorerPanel>(w, "explorerPanel").preview->picture().size(), QSize(20, 10));
    }

    // Each row gives the command line, the path the panel must still record as explorerFile, and
    // the error number the single box must report.
    void badArguments_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("error");
        const QString a = at("fotos/a.jpg");
        // An unmatched opening quote stays in the name, which makes it relative to the working
        // folder; that folder has no entry named like this, so the path is not found.
        QTest::newRow("opening quote without a closing one: part of a relative name")
            << "\"" + a << QDir::currentPath() + "/\"" + a << vberr::kPathNotFound;
        QTest::newRow("trailing slash: the parent folder, and a folder is no picture")
            << at("fotos/") << at("fotos/") << vberr::kPathFileAccess;
        QTest::newRow("missing folder") << at("nada/a.jpg") << at("nada/a.jpg") << vberr::kPathNotFound;
        QTest::newRow("not a picture") << at("fotos/nota.jpg") << at("fotos/nota.jpg") << vberr::kInvalidPicture;
        // A file name at the top of the file system that is not expected to exist.
        QTest::newRow("missing file in the root") << "/nimbora-no-such-picture-7.jpg"
                                                  << "/nimbora-no-such-picture-7.jpg" << vberr::kFileNotFound;
        // Empty quotes leave an empty file, so there is no folder to list and explorerFile stays
        // empty.
        QTest::newRow("empty quotes: no folder to list") << "\"\""
                                                         << "" << vberr::kPathNotFound;
    }
    // Every failure gives exactly one critical box with only OK, titled "Nimbora". The caption
    // keeps only "Nimbora -", and both lists fall back to the program folder. Still, explorerFile
    // keeps the argument and the Explora column stays shown.
    void badArguments()
    {
        QFETCH(QString, commandLine);
        QFETCH(QString, file);
        QFETCH(int, error);
        FakeServices fakes;
        frmViewer w(fakes.services(), commandLine);
        QTRY_VERIFY(!child<ExplorerPanel>(w, "explorerPanel").showing());
        QCOMPARE(fakes.messages.calls.size(), 1);
        const auto& call = fakes.messages.calls.first();
        QCOMPARE(call.text, VbError::fromNumber(error).message());
        // The text must end with " Error " and then the error number, on top of matching the whole
        // VbError message.
        QVERIFY(call.text.endsWith(QStringLiteral(" Error ") + QString::number(error)));
        QCOMPARE(call.icon, msgbox::Icon::Critical);
        QCOMPARE(call.buttons, msgbox::Buttons::Ok);
        QCOMPARE(call.title, QStringLiteral("Nimbora"));
        QCOMPARE(w.caption(), QStringLiteral("Nimbora -"));
        QCOMPARE(child<ExplorerPanel>(w, "explorerPanel").Dir2->Path(), programFolder());
        QCOMPARE(child<ExplorerPanel>(w, "explorerPanel").File1->Path(), programFolder());
        QCOMPARE(child<ExplorerPanel>(w, "explorerPanel").explorerFile, file);
        QVERIFY(!child<QFrame>(w, "Frameexplora").isHidden());
    }

    // The drive list keeps the volume set from the argument, because the error only moves the
    // folder list back.
    void trailingSlashListsTheParentBeforeTheError()
    {
        // The lists are set before the failing preview; the error then moves the folder list only.
        FakeServices fakes;
        frmViewer w(fakes.services(), at("fotos/"));
        QTRY_VERIFY(!child<ExplorerPanel>(w, "explorerPanel").showing());
        QCOMPARE(child<ExplorerPanel>(w, "explorerPanel").Drive2->DrivePath(), DriveListBox::volumeOf(root));
        QCOMPARE(fakes.messages.calls.size(), 1);
    }

    // Leaving with mnuqme hides and disables the column but keeps mnuqme on, and turns the zoom
    // button off.
    void leavingExploraAfterStartupKeepsTheEntry()
    {
        FakeServices fakes;
        frmViewer w(fakes.services(), at("fotos/a.jpg"));
        QTRY_VERIFY(!child<ExplorerPanel>(w, "explorerPanel").showing());
        child<QAction>(w, "mnuqme").trigger();
        QVERIFY(child<QFrame>(w, "Frameexplora").isHidden());
        QVERIFY(!child<QFrame>(w, "Frameexplora").isEnabled());
        QVERIFY(child<QAction>(w, "mnuqme").isEnabled());
        QVERIFY(!child<QPushButton>(w, "cmdZoomIn").isEnabled());
        // Coming back shows the same preview.
        child<QAction>(w, "mnuexp").trigger();
        // After coming back, the preview again holds the 700×450 start-up picture.
        QCOMPARE(child<ExplorerPanel>(w, "explorerPanel").preview->picture().size(), QSize(700, 450));
    }
};

// QTEST_MAIN runs the private slots in the order they are declared, and each _data slot feeds rows
// to the slot of the same name.
QTEST_MAIN(TestExplorerStartup)
#include "tst_explorer_startup.moc"
