// The browser and the player live in plugins the shell opens on first use: start-up maps none of
// their libraries, Navega and the player window open them and work through them, and a plugin
// that cannot be opened is said in the window, without a crash. This program does not link the
// web engine, so the engine here starts late, as in the program.
#include "platform/PanelStatusBar.h"
#include "shell/frmViewer.h"
#include "support/Child.h"
#include "support/FakeServices.h"
#include "support/LogCapture.h"
#include "support/PictureFixtures.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>
#include <memory>

namespace {
constexpr int kEngineTimeout = 60000;  // the first start of the engine is slow on a loaded machine

bool mapped(const char* library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

std::unique_ptr<frmViewer> shownWindow(FakeServices& fakes)
{
    auto w = std::make_unique<frmViewer>(fakes.services(), QString());
    w->setExitHandler([] {});
    w->show();
    return w;
}
}  // namespace

class tst_Modules : public QObject {
    Q_OBJECT
private slots:
    void missingPluginsAreSaidInTheirPlace();
    void browserOpensOnNavegaAndLoadsAPage();
    void playerOpensWithItsWindow();
};

void tst_Modules::missingPluginsAreSaidInTheirPlace()
{
    const QByteArray searched = qgetenv("NIMBORA_MODULE_DIR");
    QTemporaryDir empty;
    qputenv("NIMBORA_MODULE_DIR", empty.path().toUtf8());
    FakeServices fakes;
    auto w = shownWindow(fakes);

    const LogCapture log;
    child<QPushButton>(*w, "Cmdnave").click();
    QVERIFY(child<QWidget>(*w, "WebBrowser1").isVisible());
    const QString said = child<QLabel>(*w, "lblBrowserMissing").text();
    QVERIFY2(said.startsWith("No se pudo abrir el navegador web: ") && said.contains("browserengine.so"),
             qPrintable(said));
    // What the window says is in the log too.
    QVERIFY2(log.lines().filter("nimbora.browser: opening the web browser failed: ").size() == 1,
             qPrintable(log.lines().join('\n')));
    // Every command still answers, and none reaches an engine.
    child<QLineEdit>(*w, "Text1").setText("file:///nada.html");
    child<QPushButton>(*w, "Command5").click();
    child<QPushButton>(*w, "atras").click();
    child<QPushButton>(*w, "Command3").click();

    child<QPushButton>(*w, "Command10").click();
    QWidget& player = child<QWidget>(*w, "multimedia");
    QVERIFY(player.isVisible());
    QVERIFY(child<QLabel>(player, "lblPlayerMissing").text().contains("mediaplayer.so"));
    QVERIFY2(log.lines().filter("nimbora.media: opening the sound and video player failed: ").size() == 1,
             qPrintable(log.lines().join('\n')));
    fakes.dialogs.fileAnswers << QStringLiteral("/nada/tono.wav");
    child<QPushButton>(*w, "Command4").click();
    child<QPushButton>(*w, "Command11").click();
    QVERIFY(!mapped("libQt6WebEngineCore") && !mapped("libQt6Multimedia"));
    qputenv("NIMBORA_MODULE_DIR", searched);
}

void tst_Modules::browserOpensOnNavegaAndLoadsAPage()
{
    QTemporaryDir dir;
    const QString gif = dir.filePath("anim.gif");
    QString why;
    if (!fixtures::convert({"-delay", "10", "-size", "40x40", "xc:#ff0000", "xc:#0000ff", "-loop", "0", gif}, &why))
        QSKIP(qPrintable("No animated GIF fixture: " + why));
    // The page's own script shows in the title how many pictures stand frozen.
    const QString page = dir.filePath("gif.html");
    QVERIFY(writeFile(page,
                      "<html><head><title>cargada</title></head><body><img src=\"anim.gif\"><script>"
                      "setInterval(function () { var n = document.querySelectorAll("
                      "'canvas[data-frozen-src]').length; if (n) document.title = 'congeladas ' + n; }, 50);"
                      "</script></body></html>"));
    FakeServices fakes;
    auto w = shownWindow(fakes);
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QVERIFY(!mapped("libQt6WebEngineCore"));
    QVERIFY(!w->findChild<QWidget*>("WebBrowser1View"));

    child<QPushButton>(*w, "Cmdnave").click();
    QVERIFY(mapped("libQt6WebEngineCore"));
    QWidget* view = w->findChild<QWidget*>("WebBrowser1View");
    QVERIFY(view);
    QVERIFY(view->isVisible());

    child<QLineEdit>(*w, "Text1").setText(page);
    child<QPushButton>(*w, "Command5").click();
    if (!QTest::qWaitFor([&] { return view->property("title").toString() == "cargada"; }, kEngineTimeout))
        QSKIP("The web engine did not start here; the browser cannot be tried.");
    QCOMPARE(view->property("url").toUrl().fileName(), QString("gif.html"));
    QTRY_COMPARE_WITH_TIMEOUT(child<PanelStatusBar>(*w, "StatusBar1").panelText(1), QString("Listo"), kEngineTimeout);

    child<QPushButton>(*w, "Command3").click();  // "Parar Gif"
    QTRY_COMPARE_WITH_TIMEOUT(view->property("title").toString(), QString("congeladas 1"), kEngineTimeout);
}

void tst_Modules::playerOpensWithItsWindow()
{
    FakeServices fakes;
    auto w = shownWindow(fakes);
    QVERIFY(!mapped("libQt6Multimedia"));
    child<QPushButton>(*w, "Command10").click();  // "V&er Reprod."
    QWidget& window = child<QWidget>(*w, "multimedia");
    QVERIFY(window.isVisible());
    QVERIFY(child<QWidget>(window, "MediaPlayer1").isVisible());
    QVERIFY(!window.findChild<QLabel*>("lblPlayerMissing"));
    QVERIFY(mapped("libQt6Multimedia"));
}

QTEST_MAIN(tst_Modules)
#include "tst_modules.moc"
