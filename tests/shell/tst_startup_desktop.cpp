// "Abrir con Nimbora" from the file manager: the launcher entry offers every format the explorer
// lists, and the command line it builds opens the explorer on the file.
#include "browse/ExplorerPanel.h"
#include "platform/DirListBox.h"
#include "platform/ProcessInfo.h"
#include "shell/frmViewer.h"
#include "support/Child.h"
#include "support/FakeServices.h"
#include "support/PictureFixtures.h"

#include <QFrame>
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The values of the [Desktop Entry] group.
QHash<QString, QString> desktopEntry(const QString& path)
{
    QHash<QString, QString> values;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return values;
    bool inEntry = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('[')))
            inEntry = line == QLatin1String("[Desktop Entry]");
        else if (inEntry && line.contains(QLatin1Char('=')))
            values.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));
    }
    return values;
}
}  // namespace

class TestStartupDesktop : public QObject {
    Q_OBJECT
    QHash<QString, QString> entry;

private slots:
    void initTestCase()
    {
        const QString path = qEnvironmentVariable("NIMBORA_TEST_DATA") + "/../../data/org.nimbora.Nimbora.desktop";
        QVERIFY(QFileInfo::exists(path));
        entry = desktopEntry(path);
        QVERIFY(!entry.isEmpty());
    }

    void offersEveryFormatTheExplorerLists()
    {
        const QStringList offered = entry.value("MimeType").split(QLatin1Char(';'), Qt::SkipEmptyParts);
        const QMimeDatabase db;
        for (QString glob : QString::fromLatin1(ExplorerPanel::kFilePattern).split(QLatin1Char(';'))) {
            const QString name = glob.replace(QLatin1Char('*'), QStringLiteral("picture"));
            const QMimeType type = db.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
            QVERIFY2(offered.contains(type.name()), qPrintable(name + " is " + type.name()));
        }
    }

    // Today's photo formats are not in the explorer's pattern but open by content, so the
    // entry offers them by the types the desktop gives their names.
    void offersTodaysPhotoFormats()
    {
        const QStringList offered = entry.value("MimeType").split(QLatin1Char(';'), Qt::SkipEmptyParts);
        const QMimeDatabase db;
        for (const char* name : {"foto.heic", "foto.heif", "foto.avif", "foto.jxl"}) {
            const QMimeType type = db.mimeTypeForFile(QString::fromLatin1(name), QMimeDatabase::MatchExtension);
            QVERIFY2(offered.contains(type.name()), qPrintable(QString::fromLatin1(name) + " is " + type.name()));
        }
    }

    // Camera RAW files too; the desktop's database names Samsung's SRW only in newer releases.
    void offersCameraRawFiles()
    {
        const QStringList offered = entry.value("MimeType").split(QLatin1Char(';'), Qt::SkipEmptyParts);
        const QMimeDatabase db;
        for (const char* name : {"foto.dng", "foto.cr2", "foto.cr3", "foto.nef", "foto.arw", "foto.orf", "foto.rw2",
                                 "foto.raf", "foto.pef"}) {
            const QMimeType type = db.mimeTypeForFile(QString::fromLatin1(name), QMimeDatabase::MatchExtension);
            QVERIFY2(offered.contains(type.name()), qPrintable(QString::fromLatin1(name) + " is " + type.name()));
        }
    }

    void openWithStartsInTheExplorerOnTheFile()
    {
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.path() + "/mis fotos"));
        const QString file = QDir::cleanPath(dir.path()) + "/mis fotos/playa 1.jpg";
        QVERIFY(fixtures::save(fixtures::quadrants(64, 48), file, "JPEG"));

        // The file manager replaces %f with the path as one argument, never through a shell.
        QStringList argv = entry.value("Exec").split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QCOMPARE(argv.first(), QStringLiteral("nimbora"));
        QCOMPARE(argv.count(QStringLiteral("%f")), 1);
        argv.replace(argv.indexOf(QStringLiteral("%f")), file);

        FakeServices fakes;
        frmViewer w(fakes.services(), processinfo::commandArgument(argv));
        QVERIFY(!child<QFrame>(w, "Frameexplora").isHidden());
        // The preview is decoded off the window's thread; the caption follows it.
        QTRY_COMPARE(w.caption(), QStringLiteral("Nimbora -") + file);
        QVERIFY(fakes.messages.calls.isEmpty());
        QCOMPARE(child<ExplorerPanel>(w, "explorerPanel").Dir2->Path(), QFileInfo(file).path());
    }
};

QTEST_MAIN(TestStartupDesktop)
#include "tst_startup_desktop.moc"
