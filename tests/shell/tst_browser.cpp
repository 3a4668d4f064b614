// The browser in the main window with the real engine: lazy creation, status texts, history,
// the address row, home page and guest book, and freezing an animated GIF. Pages are local
// files only; the engine never reaches the network.
#include "browser/BrowserCommands.h"
#include "browser/BrowserControl.h"
#include "platform/PanelStatusBar.h"
#include "shell/frmViewer.h"
#include "support/Child.h"
#include "support/FakeServices.h"
#include "support/PictureFixtures.h"

#include <QAction>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <QtTest>
#include <memory>

namespace {
constexpr int kEngineTimeout = 60000;  // the first start of the engine is slow on a loaded machine
// This is the time allowed for one page load or one script answer once the engine is running.
constexpr int kLoadTimeout = 30000;

// Returns true only when the file opened and every byte was written.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
}  // namespace

class tst_Browser : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void statusTextsForOneLoad();
    void backAndForwardAcrossThreePages();
    void addressRowOnEmptyBox();
    void homePageCancelEndsInNormal();
    void guestBookLoadsBehindNormal();
    void stopGifsFreezesAnimation();
    void cleanupTestCase();

private:
    QString page(const QString& name) const { return m_dir.filePath(name); }
    // Returns null until the browser is first shown, because the view is created inside the host
    // only then.
    QWebEngineView* view() const { return child<QWidget>(*m_w, "WebBrowser1").findChild<QWebEngineView*>(); }
    // Only the file name is compared, so the checks do not depend on the temporary folder; the
    // result is empty while there is no view.
    QString currentFile() const { return view() ? view()->url().fileName() : QString(); }
    // Loads through the address box and "Ir"; true once the page has finished.
    bool go(const QString& path);
    QVariant js(const QString& script);

    QTemporaryDir m_dir;
    // Each test queues the answers of the message boxes and file dialogs before the click that
    // asks for them.
    FakeServices m_fakes;
    std::unique_ptr<frmViewer> m_w;
    BrowserCommands* m_commands = nullptr;
    // Counts BrowserControl::DownloadComplete over the whole run.
    int m_finished = 0;
};

bool tst_Browser::go(const QString& path)
{
    const int before = m_finished;
    child<QLineEdit>(*m_w, "Text1").setText(path);
    child<QPushButton>(*m_w, "Command5").click();
    // Both conditions are needed: the counter alone could be met by some other load finishing, and
    // the file name alone is already true when that page was showing before the click.
    return QTest::qWaitFor([&] { return m_finished > before && currentFile() == QFileInfo(path).fileName(); },
                           kLoadTimeout);
}

QVariant tst_Browser::js(const QString& script)
{
    // The callback shares ownership of the result, so an answer that arrives after the wait has
    // given up still writes into live memory.
    auto result = std::make_shared<std::optional<QVariant>>();
    view()->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                                  [result](const QVariant& v) { *result = v; });
    // After kLoadTimeout, the function returns a marker string instead of the script's value.
    if (!QTest::qWaitFor([&] { return result->has_value(); }, kLoadTimeout))
        return QStringLiteral("<no answer>");
    return **result;
}

void tst_Browser::initTestCase()
{
    QVERIFY(m_dir.isValid());
    for (const char* name : {"a", "b", "c", "home", "guest"})
        QVERIFY(writeFile(page(QString("%1.html").arg(name)),
                          QString("<html><head><title>%1</title></head><body>%1</body></html>").arg(name).toUtf8()));

    m_w = std::make_unique<frmViewer>(m_fakes.services(), QString());
    m_w->setExitHandler([] {});
    m_w->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_w.get()));
    // Start-up never pays for the engine: the host stays empty until the browser is needed.
    QVERIFY(!view());
    m_commands = m_w->findChild<BrowserCommands*>(QStringLiteral("browserCommands"));
    QVERIFY(m_commands);
    // The home and guest book addresses point at local files, so those commands stay off the
    // network.
    m_commands->setAddresses(
        {QUrl::fromLocalFile(page("home.html")).toString(), QUrl::fromLocalFile(page("guest.html")).toString()});
    auto* control = m_w->findChild<BrowserControl*>(QStringLiteral("browserControl"));
    QVERIFY(control);
    connect(control, &BrowserControl::DownloadComplete, this, [this] { ++m_finished; });

    // Cmdnave shows the browser, which is the moment the view is created.
    child<QPushButton>(*m_w, "Cmdnave").click();
    QVERIFY(view());
    QVERIFY(child<QWidget>(*m_w, "WebBrowser1").isVisible());
    child<QLineEdit>(*m_w, "Text1").setText(page("a.html"));
    child<QPushButton>(*m_w, "Command5").click();
    // A QSKIP inside initTestCase skips every test of this class.
    if (!QTest::qWaitFor([&] { return m_finished > 0; }, kEngineTimeout))
        QSKIP("The web engine did not start here; the browser tests cannot run.");
}

void tst_Browser::statusTextsForOneLoad()
{
    auto* control = m_w->findChild<BrowserControl*>(QStringLiteral("browserControl"));
    QStringList seen;
    // Reads status panel 1 at each begin and complete signal.
    auto record = [&] { seen << child<PanelStatusBar>(*m_w, "StatusBar1").panelText(1); };
    auto c1 = connect(control, &BrowserControl::DownloadBegin, this, record);
    auto c2 = connect(control, &BrowserControl::DownloadComplete, this, record);
    QVERIFY(go(page("b.html")));
    // The connections are broken before returning, because record writes into the local list by
    // reference and later loads would otherwise reach it after it is gone.
    disconnect(c1);
    disconnect(c2);
    QCOMPARE(seen, (QStringList{"Cargando Página...", "Listo"}));
    QCOMPARE(child<PanelStatusBar>(*m_w, "StatusBar1").panelText(1), QString("Listo"));
}

void tst_Browser::backAndForwardAcrossThreePages()
{
    QVERIFY(go(page("a.html")));
    // Clearing the history leaves a.html as the only entry, so Back has nowhere to go.
    view()->history()->clear();
    // Back with no history: the browser view shows and its page stays.
    child<QPushButton>(*m_w, "Cmdnorm").click();
    child<QPushButton>(*m_w, "atras").click();
    QVERIFY(child<QWidget>(*m_w, "WebBrowser1").isVisible());
    QVERIFY(!child<QFrame>(*m_w, "picArea").isVisible());
    // This gives any navigation that Back might have started time to show before the check.
    QTest::qWait(200);
    QCOMPARE(currentFile(), QString("a.html"));

    QVERIFY(go(page("b.html")));
    QVERIFY(go(page("c.html")));
    const struct {
        QPushButton* button;
        const char* expected;
    } steps[] = {{&child<QPushButton>(*m_w, "atras"), "b.html"},
                 {&child<QPushButton>(*m_w, "atras"), "a.html"},
                 {&child<QPushButton>(*m_w, "adelante"), "b.html"},
                 {&child<QPushButton>(*m_w, "adelante"), "c.html"}};
    // The history is a, b, c: two Back clicks reach a, and two Forward clicks return to c, each
    // starting from the Normal view.
    for (const auto& step : steps) {
        child<QPushButton>(*m_w, "Cmdnorm").click();
        step.button->click();
        QVERIFY(child<QWidget>(*m_w, "WebBrowser1").isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(currentFile(), QString(step.expected), kLoadTimeout);
    }
}

void tst_Browser::addressRowOnEmptyBox()
{
    const QString before = currentFile();
    child<QLineEdit>(*m_w, "Text1").clear();
    child<QPushButton>(*m_w, "Cmdnorm").click();
    child<QPushButton>(*m_w, "Command5").click();  // "Ir" with an empty box does nothing at all
    // Nothing changed: the picture area is still shown and the browser is hidden.
    QVERIFY(!child<QWidget>(*m_w, "WebBrowser1").isVisible());
    QVERIFY(child<QFrame>(*m_w, "picArea").isVisible());
    QTest::keyClick(&child<QLineEdit>(*m_w, "Text1"), Qt::Key_Return);  // Enter still shows the browser
    QVERIFY(child<QWidget>(*m_w, "WebBrowser1").isVisible());
    // Enter only switches the view and loads nothing new.
    QCOMPARE(currentFile(), before);
}

void tst_Browser::homePageCancelEndsInNormal()
{
    const QString before = currentFile();
    child<QPushButton>(*m_w, "Cmdsow").click();
    // The answer is queued first, because the question is asked during the click.
    m_fakes.messages.answers << msgbox::kCancel;
    child<QPushButton>(*m_w, "Command19").click();
    QCOMPARE(m_fakes.messages.calls.last().title, QString(" Hey ! una Pregunta?"));
    QVERIFY(!child<QWidget>(*m_w, "WebBrowser1").isVisible());
    QVERIFY(child<QFrame>(*m_w, "picArea").isVisible());
    // Cancel leaves the Normal view, with Frameshow hidden, zoom enabled and the caption reset.
    QVERIFY(child<QFrame>(*m_w, "Frameshow").isHidden());
    QVERIFY(child<QPushButton>(*m_w, "cmdZoomIn").isEnabled());
    QCOMPARE(m_w->caption(), QString("Nimbora[]"));

    // The launcher's "Sob&re" entry reaches the same command.
    const auto asked = m_fakes.messages.calls.size();
    m_fakes.messages.answers << msgbox::kCancel;
    child<QAction>(*m_w, "mnupwv").trigger();
    QCOMPARE(m_fakes.messages.calls.size(), asked + 1);
    QCOMPARE(m_fakes.messages.calls.last().title, QString(" Hey ! una Pregunta?"));
    // Neither Cancel loaded a page.
    QCOMPARE(currentFile(), before);
}

void tst_Browser::guestBookLoadsBehindNormal()
{
    child<QPushButton>(*m_w, "Cmdnorm").click();
    // This time the answer is OK, so guest.html loads.
    m_fakes.messages.answers << msgbox::kOk;
    child<QAction>(*m_w, "mnuopina").trigger();  // built by the launcher, connected by the browser
    QCOMPARE(m_fakes.messages.calls.last().title, QString("Pregunta"));
    QTRY_COMPARE_WITH_TIMEOUT(currentFile(), QString("guest.html"), kLoadTimeout);
    // The page loads behind the Normal view; Cmdnave then shows it without loading it again.
    QVERIFY(!child<QWidget>(*m_w, "WebBrowser1").isVisible());
    QVERIFY(child<QFrame>(*m_w, "picArea").isVisible());
    child<QPushButton>(*m_w, "Cmdnave").click();
    QVERIFY(child<QWidget>(*m_w, "WebBrowser1").isVisible());
    QCOMPARE(currentFile(), QString("guest.html"));
}

void tst_Browser::stopGifsFreezesAnimation()
{
    // Two frames, red then blue, looping for ever.
    const QString gif = page("anim.gif");
    QString why;
    // An external converter builds the two-frame GIF, and if it is missing the test is skipped
    // rather than failed.
    if (!fixtures::convert({"-delay", "10", "-size", "40x40", "xc:#ff0000", "xc:#0000ff", "-loop", "0", gif}, &why))
        QSKIP(qPrintable("No animated GIF fixture: " + why));
    // The file dialog behind Command1 returns this path, which then appears in Text2.
    m_fakes.dialogs.fileAnswers << gif;
    child<QPushButton>(*m_w, "Cmdnorm").click();
    child<QPushButton>(*m_w, "Command1").click();
    QCOMPARE(m_commands->Text2(), gif);
    QVERIFY(child<QWidget>(*m_w, "WebBrowser1").isVisible());
    // The test waits for exactly one img that has finished loading, so that freezing acts on a
    // loaded picture.
    QTRY_COMPARE_WITH_TIMEOUT(js("document.querySelectorAll('img').length === 1 && "
                                 "document.querySelector('img').complete")
                                  .toBool(),
                              true, kLoadTimeout);

    child<QPushButton>(*m_w, "Command3").click();  // "Parar Gif"
    // Freezing replaces the img with a canvas marked data-frozen-src.
    QTRY_COMPARE_WITH_TIMEOUT(js("document.querySelectorAll('canvas[data-frozen-src]').length").toInt(), 1,
                              kLoadTimeout);
    QCOMPARE(js("document.querySelectorAll('img').length").toInt(), 0);
    // The still holds one of the two frames, read back through the page.
    const QString pixel = js(R"(
        (function () {
            var c = document.querySelector('canvas');
            try { var d = c.getContext('2d').getImageData(20, 20, 1, 1).data;
                  return d[0] + ',' + d[1] + ',' + d[2] + ',' + d[3]; }
            catch (e) { return 'tainted'; }
        })())")
                              .toString();
    qInfo("frozen frame pixel: %s", qPrintable(pixel));
    // Either frame may have been showing at the moment of freezing, so opaque red and opaque blue
    // are both accepted.
    QVERIFY2(QStringList({"255,0,0,255", "0,0,255,255"}).contains(pixel), qPrintable(pixel));

    child<QPushButton>(*m_w, "Command2").click();  // "Continuar Gif 's": the picture loads anew and animates again
    // Resuming puts one img back, removes every canvas and keeps the GIF as the page.
    QTRY_COMPARE_WITH_TIMEOUT(js("document.querySelectorAll('img').length === 1 && "
                                 "document.querySelectorAll('canvas').length === 0")
                                  .toBool(),
                              true, kLoadTimeout);
    QCOMPARE(currentFile(), QString("anim.gif"));
}

void tst_Browser::cleanupTestCase()
{
    // The window and its web view are destroyed before the test object is.
    m_w.reset();
}

QTEST_MAIN(tst_Browser)
#include "tst_browser.moc"
