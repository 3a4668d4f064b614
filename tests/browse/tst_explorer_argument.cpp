// How the start-up argument becomes the file to preview and the folder to list.
#include "browse/ExplorerArgument.h"

#include <QtTest>

namespace arg = explorerargument;

// Each slot pairs with a _data table, and QtTest runs it once per row; the rows pin down how the
// helpers treat quotes, slashes and relative names, including empty input.
class TestExplorerArgument : public QObject {
    Q_OBJECT
private slots:
    // Quotes come off only as a matching pair at both ends. A quote on one side only is kept. A
    // lone quote is kept too: it is both the first and the last character, but the one-character
    // string is returned unchanged.
    void quotes_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no quotes") << "/fotos/a.jpg"
                                   << "/fotos/a.jpg";
        QTest::newRow("both quotes") << "\"/fotos/a.jpg\""
                                     << "/fotos/a.jpg";
        QTest::newRow("opening quote only is kept") << "\"/fotos/a.jpg"
                                                    << "\"/fotos/a.jpg";
        QTest::newRow("relative name opening with a quote") << "\"inicio.jpg"
                                                            << "\"inicio.jpg";
        QTest::newRow("closing quote only is kept") << "/fotos/a.jpg\""
                                                    << "/fotos/a.jpg\"";
        // Two quotes with nothing between them strip to the empty string.
        QTest::newRow("empty pair") << "\"\""
                                    << "";
        QTest::newRow("lone quote is kept") << "\""
                                            << "\"";
        QTest::newRow("blanks kept") << "\"/mis fotos/a b.jpg\""
                                     << "/mis fotos/a b.jpg";
    }
    void quotes()
    {
        QFETCH(QString, argument);
        QFETCH(QString, expected);
        QCOMPARE(arg::withoutQuotes(argument), expected);
    }

    // folderOf keeps everything up to and including the last slash, after first dropping a
    // trailing slash. So "/fotos/" gives "/" rather than itself. listFolder then drops that slash,
    // except for the root, where "/" stays "/".
    void folders_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("listed");
        QTest::newRow("file in the root keeps the root's slash") << "/a.jpg"
                                                                 << "/"
                                                                 << "/";
        QTest::newRow("file in a folder") << "/fotos/a.jpg"
                                          << "/fotos/"
                                          << "/fotos";
        QTest::newRow("deep folder") << "/home/ana/fotos/2024/a.jpg"
                                     << "/home/ana/fotos/2024/"
                                     << "/home/ana/fotos/2024";
        QTest::newRow("trailing slash gives the parent") << "/fotos/"
                                                         << "/"
                                                         << "/";
        QTest::newRow("deep trailing slash") << "/home/ana/"
                                             << "/home/"
                                             << "/home";
        // After its trailing slash goes, "/" has no slash left, so both results are empty, the
        // same as for a bare name.
        QTest::newRow("root alone") << "/"
                                    << ""
                                    << "";
        QTest::newRow("no slash") << "a.jpg"
                                  << ""
                                  << "";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
        QTest::newRow("blank in a folder name") << "/mis fotos/a b.jpg"
                                                << "/mis fotos/"
                                                << "/mis fotos";
    }
    void folders()
    {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QFETCH(QString, listed);
        QCOMPARE(arg::folderOf(path), folder);
        // listFolder is fed folderOf's output, so each row checks the two steps chained as the
        // panel uses them.
        QCOMPARE(arg::listFolder(arg::folderOf(path)), listed);
    }

    // A relative path is joined under the working folder, and an absolute one passes through
    // unchanged. An empty path stays empty instead of becoming the working folder itself.
    void resolvedAgainstWorkingFolder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("bare name") << "a.jpg"
                                   << "/home/ana/a.jpg";
        QTest::newRow("relative with a folder") << "fotos/a.jpg"
                                                << "/home/ana/fotos/a.jpg";
        QTest::newRow("absolute unchanged") << "/tmp/a.jpg"
                                            << "/tmp/a.jpg";
        QTest::newRow("empty stays empty") << ""
                                           << "";
    }
    void resolvedAgainstWorkingFolder()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(arg::resolved(path, QStringLiteral("/home/ana")), expected);
    }

    // Exactly one slash separates folder and name, whether or not the folder already ends with
    // one; the root gives "/a.jpg", not "//a.jpg".
    void joined_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("expected");
        QTest::newRow("root: a single slash") << "/"
                                              << "/a.jpg";
        QTest::newRow("folder") << "/fotos"
                                << "/fotos/a.jpg";
        QTest::newRow("folder with its slash") << "/fotos/"
                                               << "/fotos/a.jpg";
    }
    void joined()
    {
        QFETCH(QString, folder);
        QFETCH(QString, expected);
        QCOMPARE(arg::joined(folder, QStringLiteral("a.jpg")), expected);
    }
};

// Only string helpers are exercised, so no widgets or display are needed.
QTEST_GUILESS_MAIN(TestExplorerArgument)
#include "tst_explorer_argument.moc"
