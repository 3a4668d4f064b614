#include "pictures/FailureLog.h"

#include <QLoggingCategory>
#include <QtTest>

namespace {
struct Logged {
    QString category;
    QtMsgType type;
    QString text;
};
QList<Logged> logged;

void record(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    logged.append({QString::fromUtf8(context.category), type, text});
}
}  // namespace

class FailureLogTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        logged.clear();
        m_previous = qInstallMessageHandler(record);
    }
    void cleanup()
    {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
    }

    // Stepping over stays as silent as it always was unless the category is turned on.
    void silentByDefault()
    {
        failure::stepOver(Status(VbError::fromNumber(vberr::kPathNotFound)), "listing a folder");
        QVERIFY(logged.isEmpty());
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
        QLoggingCategory::setFilterRules(QStringLiteral("nimbora.failure.debug=true"));
        const VbError error = VbError::fromNumber(vberr::kPathNotFound);
        if (asResult)
            failure::stepOver(fails ? Result<int>(error) : Result<int>(1), "listing a folder");
        else
            failure::stepOver(fails ? Status(error) : Status(), "listing a folder");
        if (!fails) {
            QVERIFY(logged.isEmpty());
            return;
        }
        QCOMPARE(logged.size(), 1);
        QCOMPARE(logged[0].category, QStringLiteral("nimbora.failure"));
        QCOMPARE(logged[0].type, QtDebugMsg);
        QVERIFY2(logged[0].text.startsWith(QStringLiteral("listing a folder")), qPrintable(logged[0].text));
        QVERIFY2(logged[0].text.contains(error.message()), qPrintable(logged[0].text));
    }

private:
    QtMessageHandler m_previous = nullptr;
};

QTEST_MAIN(FailureLogTest)
#include "tst_failurelog.moc"
