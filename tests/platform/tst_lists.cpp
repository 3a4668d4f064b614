/*
 * Qt Test cases for the list-style controls, the folder and drive pickers, and the spin control. A
 * temporary folder holds a fixed set of files and subfolders, created once in initTestCase and
 * shared by every case. The file cases check pattern matching, the hidden flag, sort order,
 * selection and the error path of setPath. The folder, drive and plain list cases check what each
 * control lists, its index rules and which of its signals fire. The spin case checks clamping to
 * the range and that only real changes signal.
 */
#include "platform/DirListBox.h"
#include "platform/DriveListBox.h"
#include "platform/FileListBox.h"
#include "platform/UpDown.h"
#include "platform/VbListBox.h"

#include <QSignalSpy>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

class ListsTest : public QObject {
    Q_OBJECT
private:
    // Lives for the whole test object, so the files made once in initTestCase stay put for every
    // case and are removed when the test ends.
    QTemporaryDir m_dir;

    void touch(const QString& name)
    {
        // Opening for writing is enough to create an empty file; the QFile closes it when it goes
        // out of scope.
        QFile f(m_dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

private slots:
    void initTestCase()
    {
        // Mixed case, numbers of one and two digits, a leading dot and a name without an extension
        // let one folder serve every filter and sort rule the file list cases check.
        for (const char* name : {"img10.jpg", "img2.JPG", "Img1.bmp", "b.gif", "notes.txt", ".hidden.jpg", "noext"})
            touch(name);
        // Three subfolders whose names differ by a blank, by case and by the length of a digit
        // run, to pin down the folder sort order.
        QVERIFY(QDir(m_dir.path()).mkpath("sub 2"));
        QVERIFY(QDir(m_dir.path()).mkpath("Sub10"));
        QVERIFY(QDir(m_dir.path()).mkpath("sub1"));
    }

    void fileListFiltersAndSorts_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<QStringList>("names");
        // A dot pattern matches extensions without regard to case, so img2.JPG passes *.jpg. The
        // order is case-blind and compares digit runs by value, which puts img2 before img10.
        QTest::newRow("pictures") << "*.bmp;*.jpg;*.gif" << false
                                  << QStringList{"b.gif", "Img1.bmp", "img2.JPG", "img10.jpg"};
        // The blank before *.gif must be ignored, or the second pattern would match nothing.
        QTest::newRow("blank after semicolon")
            << "*.jpg; *.gif" << false << QStringList{"b.gif", "img2.JPG", "img10.jpg"};
        // *.* also takes noext, a name with no dot at all. Without the hidden flag, .hidden.jpg
        // stays out.
        QTest::newRow("everything") << "*.*" << false
                                    << QStringList{"b.gif", "Img1.bmp", "img2.JPG", "img10.jpg", "noext", "notes.txt"};
        // An empty pattern lists the same files as *.*.
        QTest::newRow("no pattern") << "" << false
                                    << QStringList{"b.gif", "Img1.bmp", "img2.JPG", "img10.jpg", "noext", "notes.txt"};
        // With hidden on, the dot file comes first because '.' sorts before any letter.
        QTest::newRow("hidden") << "*.jpg" << true << QStringList{".hidden.jpg", "img2.JPG", "img10.jpg"};
    }
    void fileListFiltersAndSorts()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, hidden);
        QFETCH(QStringList, names);
        FileListBox list;
        list.setPattern(pattern);
        list.setHidden(hidden);
        // The spy is attached before setPath, so the single PathChange counted is the one from the
        // successful change of folder.
        QSignalSpy changed(&list, &FileListBox::PathChange);
        QVERIFY(list.setPath(m_dir.path()).ok());
        QCOMPARE(changed.count(), 1);
        QStringList listed;
        for (int i = 0; i < list.ListCount(); ++i)
            listed << list.List(i);
        QCOMPARE(listed, names);
        // Asking for the index equal to ListCount, one past the last row, gives an empty string
        // rather than failing.
        QCOMPARE(list.List(list.ListCount()), QString());
    }

    void fileListSelectionAndRefresh()
    {
        FileListBox list;
        // Passing 2 here lets several rows be selected at once, which the two setSelected calls
        // below rely on.
        list.setMultiSelect(2);
        // Lists Img1.bmp, img2.JPG and img10.jpg in that order, so row 1 is img2.JPG.
        list.setPattern("*.jpg;*.bmp");
        QVERIFY(list.setPath(m_dir.path()).ok());
        list.setSelected(0, true);
        list.setSelected(2, true);
        QVERIFY(list.Selected(0));
        QVERIFY(!list.Selected(1));
        QVERIFY(list.Selected(2));
        list.setListIndex(1);
        QCOMPARE(list.FileName(), QString("img2.JPG"));
        // Refresh reloads the folder and clears every selection made before.
        list.Refresh();
        for (int i = 0; i < list.ListCount(); ++i)
            QVERIFY(!list.Selected(i));
    }

    void unreadableFoldersGiveErrors()
    {
        FileListBox files;
        QVERIFY(files.setPath(m_dir.path()).ok());
        // A folder that does not exist returns error 76. The control keeps the folder it had, in
        // cleaned form, as the next line checks.
        QCOMPARE(files.setPath(m_dir.filePath("missing")).error().number, 76);
        QCOMPARE(files.Path(), QDir::cleanPath(m_dir.path()));
        DirListBox dirs;
        QSignalSpy changed(&dirs, &DirListBox::Change);
        QCOMPARE(dirs.setPath(m_dir.filePath("missing")).error().number, 76);
        // A failed setPath on the folder list emits no Change.
        QCOMPARE(changed.count(), 0);
    }

    void folderListShowsAncestorsAndSubfolders()
    {
        DirListBox dirs;
        QSignalSpy changed(&dirs, &DirListBox::Change);
        QVERIFY(dirs.setPath(m_dir.path()).ok());
        QCOMPARE(changed.count(), 1);
        // Splitting the cleaned path on '/' and dropping empty parts gives one entry per folder
        // below the root. The folder list shows the root plus one row for each of these.
        const QStringList parts = QDir::cleanPath(m_dir.path()).split('/', Qt::SkipEmptyParts);
        QCOMPARE(dirs.folderAt(0), QString("/"));
        // For example /tmp/abc gives parts {tmp, abc}, so here is 2: row 0 is "/", row 1 is /tmp
        // and row 2 is the temporary folder itself.
        const int here = int(parts.size());
        QCOMPARE(dirs.folderAt(here), QDir::cleanPath(m_dir.path()));
        QCOMPARE(dirs.currentRow(), here);
        // The ancestors up to and including the current folder fill here + 1 rows, and the three
        // subfolders follow.
        QCOMPARE(dirs.ListCount(), here + 1 + 3);
        // A blank sorts before a digit; digit runs by value, case ignored.
        QCOMPARE(dirs.folderAt(here + 1), m_dir.filePath("sub 2"));
        QCOMPARE(dirs.folderAt(here + 2), m_dir.filePath("sub1"));
        QCOMPARE(dirs.folderAt(here + 3), m_dir.filePath("Sub10"));

        // A double click on a folder opens it.
        emit dirs.itemDoubleClicked(dirs.item(here + 1));
        // Opening a subfolder makes it the new path and emits a second Change.
        QCOMPARE(dirs.Path(), m_dir.filePath("sub 2"));
        QCOMPARE(changed.count(), 2);
    }

    // Opening a FIFO blocks and a device never ends: neither belongs in a list, whatever Hidden
    // and System say, and a link is judged by what it points to.
    void specialFilesAreNeverListed()
    {
        // A private folder of its own, so the special files do not disturb the shared folder's
        // lists.
        QTemporaryDir dir;
        // Turns a name into the local 8-bit path that mkfifo and symlink need.
        const auto at = [&](const char* name) { return QFile::encodeName(dir.filePath(name)); };
        QFile regular(dir.filePath("a.jpg"));
        QVERIFY(regular.open(QIODevice::WriteOnly));
        regular.close();
        QVERIFY(QDir(dir.path()).mkdir("sub"));
        // The FIFO and the links carry picture extensions, so only their file type, not the
        // pattern, can keep them out of the list.
        QCOMPARE(::mkfifo(at("fifo.jpg").constData(), 0600), 0);
        QCOMPARE(::symlink("/dev/zero", at("zero.bmp").constData()), 0);
        QCOMPARE(::symlink(at("fifo.jpg").constData(), at("tofifo.gif").constData()), 0);
        QCOMPARE(::symlink(at("a.jpg").constData(), at("link.jpg").constData()), 0);
        // A link to a folder counts as a folder and should show in the folder list.
        QCOMPARE(::symlink(at("sub").constData(), at("sublink").constData()), 0);

        FileListBox files;
        // Hidden and System are both turned on, so nothing but the type rule can be what drops the
        // FIFO and the device.
        files.setHidden(true);
        files.setSystem(true);
        QVERIFY(files.setPath(dir.path()).ok());
        QStringList listed;
        for (int i = 0; i < files.ListCount(); ++i)
            listed << files.List(i);
        // link.jpg points at a regular file and is kept. zero.bmp (a device) and tofifo.gif (a
        // FIFO) are dropped, like fifo.jpg itself.
        QCOMPARE(listed, (QStringList{"a.jpg", "link.jpg"}));

        DirListBox dirs;
        QVERIFY(dirs.setPath(dir.path()).ok());
        // Same count as in folderListShowsAncestorsAndSubfolders: the rows after here are the
        // subfolders.
        const int here = int(QDir::cleanPath(dir.path()).split('/', Qt::SkipEmptyParts).size());
        QStringList folders;
        for (int i = here + 1; i < dirs.ListCount(); ++i)
            folders << QFileInfo(dirs.folderAt(i)).fileName();
        QCOMPARE(folders, (QStringList{"sub", "sublink"}));
    }

    void driveListStartsWithRoot()
    {
        DriveListBox drives;
        // At least the root is always listed.
        QVERIFY(drives.count() >= 1);
        // Row text can carry more after a blank, so only its first word is compared.
        QCOMPARE(drives.itemText(0).section(' ', 0, 0), QString("/"));
        QSignalSpy changed(&drives, &DriveListBox::Change);
        QVERIFY(drives.setDrive(m_dir.path()).ok());
        QCOMPARE(changed.count(), 1);
        // The chosen drive is the volume that holds the temporary folder, as volumeOf computes it.
        QCOMPARE(drives.DrivePath(), DriveListBox::volumeOf(m_dir.path()));
        // The bracketed label after the blank is dropped and the mount path is kept.
        QCOMPARE(DriveListBox::rootOfText("/media/usb [FOTOS]"), QString("/media/usb"));
        // A path that is no volume returns error 68.
        QCOMPARE(drives.setDrive("/no/such/volume").error().number, 68);
    }

    void listBoxIndexRules()
    {
        VbListBox list;
        QVERIFY(list.setList(0, "a"));   // ListCount 0: appends
        QVERIFY(list.setList(1, "b"));   // appends
        QVERIFY(list.setList(0, "A"));   // replaces
        // An index past ListCount is refused and returns false, which leaves the count at 2.
        QVERIFY(!list.setList(5, "x"));  // beyond the end: ignored
        QCOMPARE(list.ListCount(), 2);
        QCOMPARE(list.List(0), QString("A"));
        QCOMPARE(list.List(1), QString("b"));
        QCOMPARE(list.List(2), QString());
        list.setSelected(1, true);
        QVERIFY(list.Selected(1));
        // Removing row 0 moves "b" up to row 0.
        list.RemoveItem(0);
        QCOMPARE(list.ListCount(), 1);
        QCOMPARE(list.List(0), QString("b"));
        QCOMPARE(list.TopIndex(), 0);
        list.Clear();
        QCOMPARE(list.ListCount(), 0);
    }

    void upDownClampsAndSignals()
    {
        UpDown updown;
        // Setting the range pulls the value up into it, from whatever it was to the minimum 1.
        updown.setRange(1, 5);
        QCOMPARE(updown.Value(), 1);
        QSignalSpy changed(&updown, &UpDown::Change);
        // stepUp moves 1 to 2: first signal. setValue(9) is clamped to 5: second signal.
        updown.stepUp();
        updown.setValue(9);
        QCOMPARE(updown.Value(), 5);
        updown.stepUp();  // already at the maximum: no change, no signal
        QCOMPARE(changed.count(), 2);
        // -3 is clamped to the minimum 1, which is a real change from 5 and so emits the third
        // signal.
        updown.setValue(-3);
        QCOMPARE(updown.Value(), 1);
        QCOMPARE(changed.count(), 3);
    }
};

QTEST_MAIN(ListsTest)
#include "tst_lists.moc"
