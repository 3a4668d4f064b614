// What every test program runs in: folders of its own that nobody else can read and that do
// not outlive the run (a settings file of one run must not be read by the next).
#include <QDir>
#include <QFileInfo>
#include <QtTest>

#include <unistd.h>

class TestEnvironmentTest : public QObject {
    Q_OBJECT
private slots:
    void xdgFoldersArePrivateFreshAndTemporary_data()
    {
        QTest::addColumn<QString>("variable");
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void xdgFoldersArePrivateFreshAndTemporary()
    {
        QFETCH(QString, variable);
        const QString folder = qEnvironmentVariable(variable.toLatin1().constData());
        QVERIFY2(!folder.isEmpty(), "not set");
        const QFileInfo info(folder);
        QVERIFY(info.isDir());
        QCOMPARE(info.ownerId(), uint(getuid()));
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
            | QFile::WriteOther | QFile::ExeOther;
        QVERIFY2(!(info.permissions() & others), qPrintable(QString::number(info.permissions(), 16)));
        QVERIFY2(QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), "left over from before");
        const QString canonical = info.canonicalFilePath() + QLatin1Char('/');
        QVERIFY(canonical.startsWith(QFileInfo(QDir::tempPath()).canonicalFilePath() + QLatin1Char('/')));
        const QString build = QFileInfo(qEnvironmentVariable("NIMBORA_BUILD_DIR")).canonicalFilePath();
        QVERIFY(build.isEmpty() || !canonical.startsWith(build + QLatin1Char('/')));
        QVERIFY(!canonical.startsWith(QFileInfo(QDir::homePath()).canonicalFilePath() + QLatin1Char('/')));
    }
};

QTEST_GUILESS_MAIN(TestEnvironmentTest)
#include "tst_testenvironment.moc"
