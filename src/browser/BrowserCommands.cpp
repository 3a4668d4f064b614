/*
 * Turns the browser commands into calls on the browser control, most of them followed by switching
 * the shell to its browsing view. The two file dialogs are set up once in the constructor, and
 * status-bar panel 1 follows each download's begin and complete. m_text2 holds the last file
 * chosen, which openGif and openAnyFile set and restartGifs loads again.
 */
#include "browser/BrowserCommands.h"

#include "browser/BrowserControl.h"

#include "browser/BrowserLog.h"
#include "browser/BrowserOptionsDialog.h"
#include "browser/LocalFileKinds.h"
#include "contracts/ShellPort.h"
#include "pictures/FailureLog.h"
#include "platform/MessageBoxes.h"
#include "platform/PanelStatusBar.h"
#include "platform/ProgramStarter.h"

#include <QFileInfo>
#include <QLineEdit>

namespace {
const QString kLoading = QStringLiteral("Cargando Página...");
const QString kReady = QStringLiteral("Listo");
}  // namespace

BrowserCommands::BrowserCommands(BrowserControl& browser, BrowserOptions& options, ShellPort& shell,
                                 MessageBoxes& messages, FileDialogs& dialogs, ProgramStarter& programs,
                                 Controls controls, BrowserAddresses addresses, QObject* parent)
    : QObject(parent), CommonDialog1(dialogs, controls.owner), CommonDialog2(dialogs, controls.owner),
      m_browser(browser), m_options(options), m_shell(shell), m_messages(messages), m_programs(programs),
      m_controls(controls), m_addresses(std::move(addresses))
{
    CommonDialog1.DialogTitle = QStringLiteral("Nimbora : Ejecutar cualquier archivo , bajo tu riesgo...");
    CommonDialog1.Filter = QStringLiteral("Todos los archivos *.* |*.*;|");
    // The any-file dialog reports cancel, and openAnyFile sets this again before every open. The
    // GIF dialog's setting is false.
    CommonDialog1.CancelError = true;
    CommonDialog2.DialogTitle = QStringLiteral("Nimbora: Abrir imagen Gif 's animada...");
    CommonDialog2.Filter = QStringLiteral("Gifs Animados *.gif |*.gif;|");
    CommonDialog2.CancelError = false;

    PanelStatusBar& status = m_controls.StatusBar1;
    // The lambdas hold a reference to the status bar inside m_controls, which lives as long as
    // this object, the connections' context.
    connect(&m_browser, &BrowserControl::DownloadBegin, this, [&status] { status.setPanelText(1, kLoading); });
    connect(&m_browser, &BrowserControl::DownloadComplete, this, [&status] { status.setPanelText(1, kReady); });
}

void BrowserCommands::go()
{
    // An empty address does nothing here, not even switch the view, unlike enterKey, which always
    // switches.
    if (m_controls.Text1.text().isEmpty())
        return;
    m_browser.Navigate(m_controls.Text1.text());
    m_shell.switchNavega();
}

void BrowserCommands::navigateToAddress()
{
    if (!m_controls.Text1.text().isEmpty())
        m_browser.Navigate(m_controls.Text1.text());
}

void BrowserCommands::enterKey()
{
    navigateToAddress();
    m_shell.switchNavega();
}

void BrowserCommands::back()
{
    m_browser.GoBack();
    m_shell.switchNavega();
}

void BrowserCommands::forward()
{
    m_browser.GoForward();
    m_shell.switchNavega();
}

void BrowserCommands::stop()
{
    m_browser.Stop();
}

void BrowserCommands::refresh()
{
    m_browser.Refresh();
    m_shell.switchNavega();
}

void BrowserCommands::homePage()
{
    const int answer = m_messages.MsgBox(
        QStringLiteral(" Esto lo guiara hasta el Sitio Web de Nimbora <requiere conexión a internet>"),
        msgbox::Buttons::OkCancel, msgbox::Icon::Question, QStringLiteral(" Hey ! una Pregunta?"));
    // Only OK navigates. The view switches to browsing either way, then Cancel brings back the
    // normal view.
    if (answer == msgbox::kOk)
        m_browser.Navigate(m_addresses.homePage);
    m_shell.switchNavega();
    if (answer == msgbox::kCancel)
        m_shell.switchNormal();
}

void BrowserCommands::guestBook()
{
    const int answer = m_messages.MsgBox(
        QStringLiteral(" Esto lo guiara hasta un Sitio Web donde podra dejarme su opinión respecto a este "
                       "Programa. Si no ocurre nada posiblemente no tenga usted conexión a internet de todas "
                       "maneras Visite luego mi sitio de Nimbora en ")
            + m_addresses.homePage,
        msgbox::Buttons::OkCancel, msgbox::Icon::Information, QStringLiteral("Pregunta"));
    // The guest book leaves the current view as it is.
    if (answer == msgbox::kOk)
        m_browser.Navigate(m_addresses.guestBook);
}

void BrowserCommands::openGif()
{
    // Clearing first means a failed or cancelled dialog leaves m_text2 empty rather than holding
    // an old file.
    m_text2.clear();
    // A cancelled dialog gives no file: nothing is loaded, the browser view still shows.
    if (CommonDialog2.ShowOpen() && !CommonDialog2.Cancelled())
        m_text2 = CommonDialog2.FileName;
    m_browser.Navigate(m_text2);
    m_shell.switchNavega();
}

void BrowserCommands::stopGifs()
{
    m_browser.Stop();
    m_browser.FreezeAnimations();
}

void BrowserCommands::restartGifs()
{
    // Before any GIF was opened the address is empty and nothing loads.
    m_browser.Navigate(m_text2);
}

void BrowserCommands::openAnyFile()
{
    const int answer = m_messages.MsgBox(
        QStringLiteral(" Elija un Archivo de su sistema no importa la extensión que tenga, este intentara "
                       "ejecutarse por asociación del Iexplore."),
        msgbox::Buttons::OkCancel, msgbox::Icon::Information, QStringLiteral("Abrir cualquier archivo..."));
    if (answer != msgbox::kOk)
        return;
    CommonDialog1.CancelError = true;
    // A cancel gives no file: nothing is loaded or started, the browser view still shows.
    m_text2 = CommonDialog1.ShowOpen() ? CommonDialog1.FileName : QString();
    if (!m_text2.isEmpty()) {
        // Types the browser shows, and paths that are not regular files, go to the browser. Other
        // regular files go to the desktop's opener.
        if (browserShowsFile(m_text2) || !QFileInfo(m_text2).isFile())
            m_browser.Navigate(m_text2);
        else
            openFileByAssociation(m_text2);
    }
    m_shell.switchNavega();
}

void BrowserCommands::openFileByAssociation(const QString& path)
{
    // The path is one argument of the desktop's opener, never part of a command line.
    failure::stepOver(lcBrowser(),
                      m_programs.startFirstFound({QStringLiteral("xdg-open")}, {QFileInfo(path).absoluteFilePath()}),
                      "opening a downloaded file with the desktop's program for it (the page stays as it was)");
}

void BrowserCommands::browserOptions()
{
    // The dialog is built on first use and deletes itself when closed. Later calls show it again
    // and raise it to the front.
    if (!m_optionsDialog) {
        m_optionsDialog = new BrowserOptionsDialog(m_options, m_controls.owner);
        m_optionsDialog->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_optionsDialog->show();
    m_optionsDialog->raise();
}
