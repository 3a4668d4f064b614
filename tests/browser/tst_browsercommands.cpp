// The browser commands against a recording browser and shell: which calls, in which order,
// which questions, and which mode switches each command makes.
#include "FakeBrowser.h"
#include "browser/BrowserCommands.h"
#include "browser/BrowserOptionsDialog.h"
#include "browser/LocalFileKinds.h"
#include "platform/PanelStatusBar.h"
#include "support/FakeServices.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Home and guest-book addresses handed to the commands; the home-page and guest-book rows expect
// navigation to exactly these strings, and the guest-book question ends with the home address.
const BrowserAddresses kAddresses{QStringLiteral("http://home.test/"), QStringLiteral("http://guest.test/libro")};

// Members are built in declaration order. The line edit and status bar are children of owner,
// which is declared before them, and commands comes last because it binds references to everything
// above it.
struct Rig {
    FakeServices fakes;
    FakeBrowser browser;
    FakeShellPort shell;
    QWidget owner;
    QLineEdit* Text1 = new QLineEdit(&owner);
    PanelStatusBar* StatusBar1 = new PanelStatusBar({97}, &owner);
    // The one FakeBrowser fills both the control role and the options role, so the options dialog
    // and the navigation commands write to the same call list.
    BrowserCommands commands{
        browser,   browser, shell, fakes.messages, fakes.dialogs, fakes.programs, {*Text1, *StatusBar1, &owner},
        kAddresses};
};

// Succeeds only if the file opens and every byte is written, so a short write counts as failure;
// empty bytes write zero of zero and succeed.
bool writeText(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
}  // namespace

class tst_BrowserCommands : public QObject {
    Q_OBJECT
private slots:
    void addressRow_data();
    void addressRow();
    void historyButtons_data();
    void historyButtons();
    void statusTexts();
    void homePage_data();
    void homePage();
    void guestBook_data();
    void guestBook();
    void animatedGif();
    void animatedGifCancelled();
    void stopAndRestartGifs();
    void anyFileCancelledAtQuestion();
    void anyFile_data();
    void anyFile();
    void anyFileDialogCancelled();
    void fileKinds_data();
    void fileKinds();
    void optionsDialog();
    void addressesFromSettingsOrStartPage_data();
    void addressesFromSettingsOrStartPage();
    void startPageIsFoundBesideTheProgram();
};

// The rows show three behaviours. go ignores an empty box entirely, enter switches to the browser
// view even with nothing to load, and the hidden navigateToAddress never switches mode.
void tst_BrowserCommands::addressRow_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QStringList>("switches");
    const QStringList none;
    const QStringList navega{QStringLiteral("Navega")};
    // An empty box with go leaves both the browser and the shell untouched.
    QTest::newRow("Ir, empty box: nothing at all") << "go"
                                                   << "" << none << none;
    QTest::newRow("Ir") << "go"
                        << "example.test" << QStringList{"Navigate example.test"} << navega;
    QTest::newRow("Enter, empty box: view only") << "enter"
                                                 << "" << none << navega;
    // The path with a space reaches Navigate unchanged, so the box text is not split or encoded.
    QTest::newRow("Enter") << "enter"
                           << "/tmp/a b.html" << QStringList{"Navigate /tmp/a b.html"} << navega;
    QTest::newRow("hidden go-to-address, empty box") << "address"
                                                     << "" << none << none;
    QTest::newRow("hidden go-to-address") << "address"
                                          << "x.test" << QStringList{"Navigate x.test"} << none;
}

void tst_BrowserCommands::addressRow()
{
    QFETCH(QString, command);
    QFETCH(QString, text);
    Rig rig;
    rig.Text1->setText(text);
    // The command column picks which of the three entry points runs against the same box text.
    if (command == "go")
        rig.commands.go();
    else if (command == "enter")
        rig.commands.enterKey();
    else
        rig.commands.navigateToAddress();
    QFETCH(QStringList, calls);
    QCOMPARE(rig.browser.calls, calls);
    QFETCH(QStringList, switches);
    QCOMPARE(rig.shell.calls, switches);
}

// Each command string is the exact name of a slot on BrowserCommands, called by name in the test
// below.
void tst_BrowserCommands::historyButtons_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QStringList>("switches");
    QTest::newRow("atras") << "back"
                           << "GoBack" << QStringList{"Navega"};
    QTest::newRow("adelante") << "forward"
                              << "GoForward" << QStringList{"Navega"};
    QTest::newRow("actualizar") << "refresh"
                                << "Refresh" << QStringList{"Navega"};
    // Stop is the only history button that leaves the shell mode unchanged.
    QTest::newRow("parar: view unchanged") << "stop"
                                           << "Stop" << QStringList{};
}

void tst_BrowserCommands::historyButtons()
{
    QFETCH(QString, command);
    Rig rig;
    // Calls the slot by its name, so renaming a slot makes invokeMethod return false and the check
    // fail.
    QVERIFY(QMetaObject::invokeMethod(&rig.commands, qPrintable(command)));
    QFETCH(QString, call);
    QCOMPARE(rig.browser.calls, QStringList{call});
    QFETCH(QStringList, switches);
    QCOMPARE(rig.shell.calls, switches);
}

// The status bar's panel 1 starts empty. Two full begin and complete rounds prove the texts
// alternate on every download and are not set only once.
void tst_BrowserCommands::statusTexts()
{
    Rig rig;
    QCOMPARE(rig.StatusBar1->panelText(1), QString());
    QStringList seen;
    for (int part = 0; part < 2; ++part) {
        emit rig.browser.DownloadBegin();
        seen << rig.StatusBar1->panelText(1);
        emit rig.browser.DownloadComplete();
        seen << rig.StatusBar1->panelText(1);
    }
    QCOMPARE(seen, (QStringList{"Cargando Página...", "Listo", "Cargando Página...", "Listo"}));
}

void tst_BrowserCommands::homePage_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QStringList>("switches");
    // OK loads the configured home address and switches to the browser view.
    QTest::newRow("OK") << msgbox::kOk << QStringList{"Navigate http://home.test/"} << QStringList{"Navega"};
    // Cancel loads nothing but still switches to the browser view and then straight back to
    // Normal, in that order.
    QTest::newRow("Cancel") << msgbox::kCancel << QStringList{} << QStringList{"Navega", "Normal"};
}

void tst_BrowserCommands::homePage()
{
    Rig rig;
    QFETCH(int, answer);
    // The answer is queued before the command runs, so the question receives it when asked.
    rig.fakes.messages.answers << answer;
    rig.commands.homePage();
    QCOMPARE(rig.fakes.messages.calls.size(), 1);
    const auto& q = rig.fakes.messages.calls.first();
    // Compared character for character, including the leading space.
    QCOMPARE(q.text, QString(" Esto lo guiara hasta el Sitio Web de Nimbora <requiere conexión a internet>"));
    QCOMPARE(q.title, QString(" Hey ! una Pregunta?"));
    QCOMPARE(q.buttons, msgbox::Buttons::OkCancel);
    QCOMPARE(q.icon, msgbox::Icon::Question);
    QFETCH(QStringList, calls);
    QCOMPARE(rig.browser.calls, calls);
    QFETCH(QStringList, switches);
    QCOMPARE(rig.shell.calls, switches);
}

void tst_BrowserCommands::guestBook_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("calls");
    // Unlike the home page, accepting the guest book navigates without any mode switch.
    QTest::newRow("OK loads without switching") << msgbox::kOk << QStringList{"Navigate http://guest.test/libro"};
    QTest::newRow("Cancel") << msgbox::kCancel << QStringList{};
}

void tst_BrowserCommands::guestBook()
{
    Rig rig;
    QFETCH(int, answer);
    rig.fakes.messages.answers << answer;
    rig.commands.guestBook();
    QCOMPARE(rig.fakes.messages.calls.size(), 1);
    const auto& q = rig.fakes.messages.calls.first();
    QCOMPARE(q.text,
             QString(" Esto lo guiara hasta un Sitio Web donde podra dejarme su opinión respecto a este "
                     "Programa. Si no ocurre nada posiblemente no tenga usted conexión a internet de todas "
                     "maneras Visite luego mi sitio de Nimbora en http://home.test/"));
    QCOMPARE(q.title, QString("Pregunta"));
    QCOMPARE(q.buttons, msgbox::Buttons::OkCancel);
    QCOMPARE(q.icon, msgbox::Icon::Information);
    QFETCH(QStringList, calls);
    QCOMPARE(rig.browser.calls, calls);
    // Neither answer switches mode.
    QCOMPARE(rig.shell.calls, QStringList{});
}

// One file dialog with a single Gif filter; the chosen path is kept in Text2, loaded, and the
// browser view is switched on.
void tst_BrowserCommands::animatedGif()
{
    Rig rig;
    rig.fakes.dialogs.fileAnswers << QStringLiteral("/pics/anim one.gif");
    rig.commands.openGif();
    QCOMPARE(rig.fakes.dialogs.calls.size(), 1);
    const auto& request = rig.fakes.dialogs.calls.first().request;
    QCOMPARE(request.title, QString("Nimbora: Abrir imagen Gif 's animada..."));
    QCOMPARE(request.nameFilters.size(), 1);
    QVERIFY2(request.nameFilters.first().contains("*.gif"), qPrintable(request.nameFilters.first()));
    QCOMPARE(rig.commands.Text2(), QString("/pics/anim one.gif"));
    QCOMPARE(rig.browser.calls, QStringList{"Navigate /pics/anim one.gif"});
    QCOMPARE(rig.shell.calls, QStringList{"Navega"});
}

void tst_BrowserCommands::animatedGifCancelled()
{
    Rig rig;
    // The first dialog returns a file and the second, std::nullopt, is a cancelled dialog.
    rig.fakes.dialogs.fileAnswers << QStringLiteral("/pics/first.gif") << std::nullopt;
    rig.commands.openGif();
    // Cleared so that only the cancelled second openGif is compared.
    rig.browser.calls.clear();
    rig.shell.calls.clear();
    rig.commands.openGif();
    // The cancel empties the last file and loads nothing, but the browser view still shows.
    QCOMPARE(rig.commands.Text2(), QString());
    QCOMPARE(rig.browser.calls, QStringList{"Navigate "});
    QCOMPARE(rig.shell.calls, QStringList{"Navega"});
}

// Stopping issues Stop and then FreezeAnimations. Restarting loads the last Gif again from Text2,
// and neither step switches mode.
void tst_BrowserCommands::stopAndRestartGifs()
{
    Rig rig;
    rig.fakes.dialogs.fileAnswers << QStringLiteral("/pics/a.gif");
    rig.commands.openGif();
    rig.browser.calls.clear();
    rig.shell.calls.clear();
    rig.commands.stopGifs();
    rig.commands.restartGifs();
    QCOMPARE(rig.browser.calls, (QStringList{"Stop", "FreezeAnimations", "Navigate /pics/a.gif"}));
    QCOMPARE(rig.shell.calls, QStringList{});
}

// Cancel at the opening question ends the command before any file dialog, browser call, program
// start or mode switch.
void tst_BrowserCommands::anyFileCancelledAtQuestion()
{
    Rig rig;
    rig.fakes.messages.answers << msgbox::kCancel;
    rig.commands.openAnyFile();
    QCOMPARE(rig.fakes.messages.calls.size(), 1);
    const auto& q = rig.fakes.messages.calls.first();
    QCOMPARE(q.text,
             QString(" Elija un Archivo de su sistema no importa la extensión que tenga, este intentara "
                     "ejecutarse por asociación del Iexplore."));
    QCOMPARE(q.title, QString("Abrir cualquier archivo..."));
    QCOMPARE(q.icon, msgbox::Icon::Information);
    QCOMPARE(q.buttons, msgbox::Buttons::OkCancel);
    QVERIFY(rig.fakes.dialogs.calls.isEmpty());
    QVERIFY(rig.browser.calls.isEmpty());
    QVERIFY(rig.fakes.programs.calls.isEmpty());
    QVERIFY(rig.shell.calls.isEmpty());
}

// Real bytes are written for each row; shownByBrowser says whether the file is loaded in the
// browser or handed to the desktop's opener.
void tst_BrowserCommands::anyFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("shownByBrowser");
    QTest::newRow("page") << "page.html" << QByteArray("<html><body>hola</body></html>") << true;
    QTest::newRow("picture") << "anim.gif" << QByteArray("GIF89a\1\0\1\0\0\0\0;") << true;
    // A shell script is expected in the browser, never passed to a program that could run it.
    QTest::newRow("script shows as text, never runs") << "run.sh" << QByteArray("#!/bin/sh\necho hola\n") << true;
    QTest::newRow("document goes to its program")
        << "carta.odt" << QByteArray("PK\3\4mimetypeapplication/vnd.oasis.opendocument.text") << false;
    QTest::newRow("archive goes to its program")
        << "datos.zip" << QByteArray("PK\5\6\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 22) << false;
}

// The file really exists in a temporary folder, so the command meets an existing path as it would
// in use.
void tst_BrowserCommands::anyFile()
{
    QFETCH(QString, name);
    QFETCH(bool, shownByBrowser);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QFETCH(QByteArray, bytes);
    QVERIFY(writeText(path, bytes));
    Rig rig;
    // OK to the warning question first, then the dialog returns the written path.
    rig.fakes.messages.answers << msgbox::kOk;
    rig.fakes.dialogs.fileAnswers << path;
    rig.commands.openAnyFile();
    QCOMPARE(rig.fakes.dialogs.calls.size(), 1);
    QCOMPARE(rig.fakes.dialogs.calls.first().request.title,
             QString("Nimbora : Ejecutar cualquier archivo , bajo tu riesgo..."));
    // Text2 holds the chosen path whichever way the file is opened.
    QCOMPARE(rig.commands.Text2(), path);
    if (shownByBrowser) {
        QCOMPARE(rig.browser.calls, QStringList{"Navigate " + path});
        QVERIFY(rig.fakes.programs.calls.isEmpty());
    } else {
        QVERIFY(rig.browser.calls.isEmpty());
        QCOMPARE(rig.fakes.programs.calls.size(), 1);
        // The path is passed as the only argument, separate from the command line, rather than
        // pasted into it.
        QCOMPARE(rig.fakes.programs.calls.first().commandLine, QString("xdg-open"));
        QCOMPARE(rig.fakes.programs.calls.first().args, QStringList{path});
    }
    // The browser view is switched on in both branches.
    QCOMPARE(rig.shell.calls, QStringList{"Navega"});
}

// A cancelled file dialog empties Text2 and starts nothing, yet the view still switches to the
// browser.
void tst_BrowserCommands::anyFileDialogCancelled()
{
    Rig rig;
    rig.fakes.messages.answers << msgbox::kOk;
    rig.fakes.dialogs.fileAnswers << std::nullopt;
    rig.commands.openAnyFile();
    QCOMPARE(rig.commands.Text2(), QString());
    QVERIFY(rig.browser.calls.isEmpty());
    QVERIFY(rig.fakes.programs.calls.isEmpty());
    QCOMPARE(rig.shell.calls, QStringList{"Navega"});
}

// Each row pairs a file name with whether the browser is expected to show that kind of file.
void tst_BrowserCommands::fileKinds_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("shown");
    QTest::newRow("html") << "a.html" << true;
    QTest::newRow("htm") << "a.htm" << true;
    QTest::newRow("text") << "a.txt" << true;
    QTest::newRow("svg") << "a.svg" << true;
    QTest::newRow("jpeg") << "a.jpg" << true;
    QTest::newRow("desktop launcher shows as text") << "a.desktop" << true;
    QTest::newRow("pdf") << "a.pdf" << false;
    QTest::newRow("spreadsheet") << "a.ods" << false;
    QTest::newRow("mp3") << "a.mp3" << false;
}

void tst_BrowserCommands::fileKinds()
{
    // Named files that do not exist: the type comes from the name.
    QFETCH(QString, name);
    QFETCH(bool, shown);
    // The prefix makes the file very unlikely to exist, so only the name's extension can decide;
    // for example, a.desktop yields true and a.pdf yields false.
    QCOMPARE(browserShowsFile(QDir::temp().filePath("nimbora-no-such-" + name)), shown);
}

// Images are turned off before opening, which proves the check box reflects the current setting
// and not a default. The dialog is modeless, and ticking a box writes through at once without any
// OK step.
void tst_BrowserCommands::optionsDialog()
{
    Rig rig;
    rig.browser.images = false;
    rig.commands.browserOptions();
    BrowserOptionsDialog* dialog = rig.commands.optionsDialog();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QVERIFY(!dialog->isModal());
    QVERIFY(!dialog->chkImages->isChecked());
    QVERIFY(dialog->chkJavaScript->isChecked());
    dialog->chkImages->setChecked(true);
    dialog->chkJavaScript->setChecked(false);
    QVERIFY(rig.browser.images);
    QVERIFY(!rig.browser.javaScript);
    for (const char* name : {"cmdClearHistory", "cmdClearCache", "cmdClearCookies"})
        dialog->findChild<QPushButton*>(name)->click();
    QCOMPARE(rig.browser.calls, (QStringList{"clearHistory", "clearCache", "clearCookies"}));
    // A second click brings back the same dialog.
    rig.commands.browserOptions();
    QCOMPARE(rig.commands.optionsDialog(), dialog);
    QVERIFY(rig.fakes.programs.calls.isEmpty());
}

// Each settings line is key=value under the Navegador group. A missing key falls back to the
// shipped page, and the guest book's fallback is that page with the #opina anchor.
void tst_BrowserCommands::addressesFromSettingsOrStartPage_data()
{
    QTest::addColumn<QStringList>("settings");  // key=value under [Navegador]
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("guest");
    const QString page = QStringLiteral("file:///opt/nimbora/share/nimbora/inicio.html");
    QTest::newRow("shipped page") << QStringList{} << page << page + "#opina";
    QTest::newRow("user's home page") << QStringList{"PaginaInicio=https://casa.test/"}
                                      << QStringLiteral("https://casa.test/") << page + "#opina";
    QTest::newRow("user's both") << QStringList{"PaginaInicio=https://casa.test/", "LibroVisitas=/srv/libro.html"}
                                 << QStringLiteral("https://casa.test/") << QStringLiteral("/srv/libro.html");
}

void tst_BrowserCommands::addressesFromSettingsOrStartPage()
{
    QFETCH(QStringList, settings);
    FakeSettingsStore store;
    for (const QString& line : settings)
        store.values.insert("Navegador/" + line.section('=', 0, 0), line.section('=', 1));
    const BrowserAddresses addresses =
        browserAddresses(store, QStringLiteral("/opt/nimbora/share/nimbora/inicio.html"));
    QTEST(addresses.homePage, "home");
    QTEST(addresses.guestBook, "guest");
}

// The build places the page as an install does: share/nimbora beside the program's folder.
void tst_BrowserCommands::startPageIsFoundBesideTheProgram()
{
    // Looks for the start page from a folder placed as the program folder would be in the build
    // tree, then reads the real page.
    const QString built = shippedStartPage(QCoreApplication::applicationDirPath() + "/../../app");
    QVERIFY2(built.endsWith("/share/nimbora/inicio.html"), qPrintable(built));
    QFile page(built);
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    QVERIFY(html.contains(QStringLiteral("lang=\"es\"")));
    QVERIFY(html.contains(QStringLiteral("id=\"opina\"")));  // where the guest book points

    QTemporaryDir dir;
    // Builds a small bin and share/nimbora layout, so the page must be found in the share folder
    // beside bin.
    QVERIFY(QDir(dir.path()).mkpath("bin") && QDir(dir.path()).mkpath("share/nimbora"));
    QVERIFY(writeText(dir.filePath("share/nimbora/inicio.html"), "<html></html>"));
    // Compared against the canonical path, so the result must have ".." and any links in the
    // temporary path resolved.
    QCOMPARE(shippedStartPage(dir.filePath("bin")),
             QFileInfo(dir.filePath("share/nimbora/inicio.html")).canonicalFilePath());
}

QTEST_MAIN(tst_BrowserCommands)
#include "tst_browsercommands.moc"
