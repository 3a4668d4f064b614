/*
 * Checks how failures are logged in the pictures category. stepOver writes one debug line, only
 * for a Status or Result that failed, starting with the text saying what was being done and
 * holding the error's message. told writes one info line built from what was being done, the file
 * when there is one, the error number and its description. LogCapture collects the entries that
 * pass the filter rule it is given.
 */
#include "pictures/FailureLog.h"
#include "pictures/PicturesLog.h"
#include "support/LogCapture.h"

#include <QtTest>

class FailureLogTest : public QObject {
    Q_OBJECT
private slots:
    // Failures stepped over and failures told stay silent unless the category is turned on.
    void silentByDefault()
    {
        // With an empty rule string, neither the stepped-over failure nor the told one is
        // recorded.
        const LogCapture log{QString()};
        const VbError error = VbError::fromNumber(vberr::kPathNotFound);
        failure::stepOver(lcPictures(), Status(error), "listing a folder");
        failure::told(lcPictures(), "opening the picture", QStringLiteral("/fotos/a.jpg"), error);
        QVERIFY(log.entries().isEmpty());
    }

    void onlyFailuresAreLogged_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("asResult");
        QTest::newRow("status ok") << false << false;
        QTest::newRow("status failed") << true << false;
        QTest::newRow("result ok") << false << true;
        QTest::newRow("result failed") << true << true;
    }
    void onlyFailuresAreLogged()
    {
        QFETCH(bool, fails);
        QFETCH(bool, asResult);
        // This rule turns on debug output for every category under nimbora, so a failure that was
        // stepped over gets recorded.
        const LogCapture log(QStringLiteral("nimbora.*.debug=true"));
        const VbError error = VbError::fromNumber(vberr::kPathNotFound);
        // The same call is made with a Result<int> and with a Status, each either ok or failed;
        // only the failed ones may log.
        if (asResult)
            failure::stepOver(lcPictures(), fails ? Result<int>(error) : Result<int>(1), "listing a folder");
        else
            failure::stepOver(lcPictures(), fails ? Status(error) : Status(), "listing a folder");
        if (!fails) {
            QVERIFY(log.entries().isEmpty());
            return;
        }
        // Exactly one debug line, in the pictures category, beginning with the text of what was
        // being done and containing the error's message.
        QCOMPARE(log.entries().size(), 1);
        QCOMPARE(log.entries()[0].category, QStringLiteral("nimbora.pictures"));
        QCOMPARE(log.entries()[0].type, QtDebugMsg);
        QVERIFY2(log.entries()[0].text.startsWith(QStringLiteral("listing a folder")),
                 qPrintable(log.entries()[0].text));
        QVERIFY2(log.entries()[0].text.contains(error.message()), qPrintable(log.entries()[0].text));
    }

    // A failure shown in a box is one info line: what, the file, the number and the text.
    void toldFailuresAreInfoLines_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("expected");
        // Each expected line reads: what was being done, then "failed:", then the file when given,
        // then "error N:" and the description belonging to that number.
        QTest::newRow("file and number") << QStringLiteral("/fotos/a b.jpg") << vberr::kInvalidPicture
                                         << QStringLiteral("opening the picture failed: /fotos/a b.jpg: error 481: ")
                + VbError::fromNumber(vberr::kInvalidPicture).description;
        QTest::newRow("no file") << QString() << vberr::kOutOfMemory
                                 << QStringLiteral("opening the picture failed: error 7: ")
                + VbError::fromNumber(vberr::kOutOfMemory).description;
        // With number 0 there is no "error" part; only the error's own text follows the file.
        QTest::newRow("no number") << QStringLiteral("/fotos/a.jpg") << 0
                                   << QStringLiteral("opening the picture failed: /fotos/a.jpg: no picture");
    }
    void toldFailuresAreInfoLines()
    {
        QFETCH(QString, file);
        QFETCH(int, number);
        QFETCH(QString, expected);
        // The capture made with no rule records the info line.
        const LogCapture log;
        // For number 0 the error is built by hand with its own text, since there is no number to
        // take a description from.
        const VbError error = number ? VbError::fromNumber(number) : VbError{0, QStringLiteral("no picture")};
        failure::told(lcPictures(), "opening the picture", file, error);
        QCOMPARE(log.entries().size(), 1);
        QCOMPARE(log.entries()[0].category, QStringLiteral("nimbora.pictures"));
        QCOMPARE(log.entries()[0].type, QtInfoMsg);
        QCOMPARE(log.entries()[0].text, expected);
    }
};

QTEST_MAIN(FailureLogTest)
#include "tst_failurelog.moc"
