// A view's model: what it shows and what it waits for, and when a load may land.
#include "pictures/ModalGate.h"
#include "pictures/PictureDocument.h"
#include "pictures/PictureModel.h"
#include "pictures/PicturePool.h"
#include "pictures/PictureViews.h"
#include "support/GatedDecoder.h"
#include "support/PictureFixtures.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class TestPictureModel : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Fixture paths are written once in initTestCase and shared by every test.
    QString m_a, m_b, m_bad;

    // Lets every decode end and everything it announces arrive.
    static void settle(PicturePool& pool)
    {
        // An idle pool only means the decodes returned; repeated event rounds also deliver events
        // posted while earlier ones were handled.
        QVERIFY(pool.waitForIdle(10000));
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

private slots:
    void initTestCase()
    {
        m_a = m_dir.filePath("a.bmp");
        m_b = m_dir.filePath("b.bmp");
        m_bad = m_dir.filePath("bad.bmp");
        QVERIFY(fixtures::save(fixtures::quadrants(40, 30), m_a, "BMP"));
        // The two sizes differ, so naturalSize identifies which file landed.
        QVERIFY(fixtures::save(fixtures::quadrants(20, 10), m_b, "BMP"));
        // A file named as a BMP whose content does not decode, used to make a load fail.
        QVERIFY(fixtures::writeFile(m_bad, "BM not really"));
    }

    void loadLandsAndReplacesTheShownDocument()
    {
        GatedDecoder gate;
        // The decoder passes straight through because this test holds no path.
        PicturePool pool(gate.decoder());
        PictureModel model(pool, PicturePool::Shown);
        QSignalSpy changed(&model, &PictureModel::changed);
        model.load(m_a);
        // loading and pendingPath are set before load returns, ahead of any decode.
        QVERIFY(model.loading());
        QCOMPARE(model.pendingPath(), m_a);
        QTRY_COMPARE(changed.size(), 1);
        QVERIFY(!model.loading());
        QCOMPARE(model.shown()->path(), m_a);
        QCOMPARE(model.shown()->naturalSize(), QSize(40, 30));

        // A failure leaves the shown document and says which load failed.
        QSignalSpy failed(&model, &PictureModel::failed);
        model.load(m_bad);
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(failed.first().first().value<std::shared_ptr<PictureDocument>>()->path(), m_bad);
        // A failed load emits no changed signal and leaves the previously shown document in place.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(model.shown()->path(), m_a);
    }

    // Superseded, cancelled or dropped by another view: the load never changes anything.
    void aLoadLeftNeverLands_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("newer load") << "newer";
        QTest::newRow("cancel") << "cancel";
        QTest::newRow("views drop their loads") << "views";
        QTest::newRow("close") << "close";
    }
    void aLoadLeftNeverLands()
    {
        QFETCH(QString, how);
        GatedDecoder gate;
        PicturePool pool(gate.decoder());
        PictureViews views;
        // The model is registered with the views and given their gate, so views.dropLoads()
        // reaches it.
        PictureModel model(pool, PicturePool::Shown, &views.gate());
        views.add(model);
        gate.hold(m_a);
        QSignalSpy changed(&model, &PictureModel::changed);
        QSignalSpy failed(&model, &PictureModel::failed);
        QSignalSpy dropped(&model, &PictureModel::dropped);
        model.load(m_a);
        // The load is left only after its decode is inside the decoder, so each way of leaving
        // meets work that is already running.
        QTRY_VERIFY(gate.waiting(m_a));
        if (how == "newer")
            model.load(m_b);
        else if (how == "cancel")
            model.cancel();
        else if (how == "views")
            views.dropLoads();
        else
            model.close();
        // Released after the load was left, so the decode's finished result arrives at a model
        // that no longer wants it.
        gate.release(m_a);
        settle(pool);
        if (how == "newer") {
            // Only the newer load lands: one change, showing m_b, and nothing from m_a.
            QCOMPARE(changed.size(), 1);
            QCOMPARE(model.shown()->path(), m_b);
        } else {
            QCOMPARE(changed.size(), 0);
            QVERIFY(!model.shown());
            // Each of the other ways of leaving emits dropped once and never shows a document.
            QCOMPARE(dropped.size(), 1);
        }
        QCOMPARE(failed.size(), 0);
        // No row leaves the model waiting.
        QVERIFY(!model.loading());
    }

    // Under a modal window of ours a picture or a failure waits; it lands when the window closes,
    // unless it was left meanwhile.
    void landingWaitsForTheGate_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("leftUnderTheWindow");
        QTest::newRow("picture") << false << false;
        QTest::newRow("failure") << true << false;
        QTest::newRow("picture left under the window") << false << true;
    }
    void landingWaitsForTheGate()
    {
        QFETCH(bool, fails);
        QFETCH(bool, leftUnderTheWindow);
        GatedDecoder gate;
        PicturePool pool(gate.decoder());
        ModalGate modals;
        PictureModel model(pool, PicturePool::Shown, &modals);
        QSignalSpy changed(&model, &PictureModel::changed);
        QSignalSpy failed(&model, &PictureModel::failed);
        {
            // While this scope lives, a modal window is open, and finished loads must wait instead
            // of landing.
            const ModalGate::Scope window(&modals);
            model.load(fails ? m_bad : m_a);
            settle(pool);
            // The decode has finished, yet nothing is announced and the model is still loading.
            QCOMPARE(changed.size() + failed.size(), 0);
            QVERIFY(model.loading());
            if (leftUnderTheWindow)
                model.cancel();
            {
                // Opening and closing a nested window must not let the load land while the outer
                // window is still open.
                const ModalGate::Scope second(&modals);  // a box over the box
            }
            settle(pool);
            QCOMPARE(changed.size() + failed.size(), 0);
        }
        settle(pool);
        // The held result lands once the outer window closes, unless it was cancelled while under
        // the window.
        QCOMPARE(changed.size(), !fails && !leftUnderTheWindow ? 1 : 0);
        QCOMPARE(failed.size(), fails ? 1 : 0);
    }

    // A document read ahead and done already lands at once, decoded only the once.
    void adoptedDocumentLandsAtOnce()
    {
        GatedDecoder gate;
        PicturePool pool(gate.decoder());
        PictureModel model(pool, PicturePool::Shown);
        // Read ahead at Background priority, with no model involved.
        auto ahead = PictureDocument::load(pool, m_b, PictureRequest::whole(), PicturePool::Background);
        QTRY_VERIFY(ahead->isShown());
        QSignalSpy changed(&model, &PictureModel::changed);
        model.adopt(ahead);
        // A document that is already done lands synchronously, without waiting for any events.
        QCOMPARE(changed.size(), 1);
        QVERIFY(!model.loading());
        QCOMPARE(model.shown(), ahead);
        // The adopted document's decode is reused: m_b reached the decoder only once.
        QCOMPARE(gate.calls(m_b), 1);
    }
};

QTEST_MAIN(TestPictureModel)
#include "tst_picture_model.moc"
