#include "browser/BrowserCommands.h"

#include "browser/BrowserControl.h"
#include "browser/BrowserOptionsDialog.h"
#include "browser/LocalFileKinds.h"
#include "platform/MessageBoxes.h"
#include "platform/PanelStatusBar.h"
#include "platform/ProgramStarter.h"
#include "contracts/ShellPort.h"

#include <QFileInfo>
#include <QLineEdit>

namespace {
const QString kLoading = QStringLiteral("Cargando Página...");
const QString kReady = QStringLiteral("Listo");
}  // namespace

BrowserCommands::BrowserCommands(BrowserControl& browser, BrowserOptions& options, ShellPort& shell,
                                 MessageBoxes& messages, FileDialogs& dialogs, ProgramStarter& programs,
                                 Controls controls, BrowserAddresses addresses, QObject* parent)
    : QObject(parent),
      CommonDialog1(dialogs, controls.owner),
      CommonDialog2(dialogs, controls.owner),
      browser_(browser),
      options_(options),
      shell_(shell),
      messages_(messages),
      programs_(programs),
      controls_(controls),
      addresses_(std::move(addresses))
{
    CommonDialog1.DialogTitle = QStringLiteral("Nimbora : Ejecutar cualquier archivo , bajo tu riesgo...");
    CommonDialog1.Filter = QStringLiteral("Todos los archivos *.* |*.*;|");
    CommonDialog1.CancelError = true;
    CommonDialog2.DialogTitle = QStringLiteral("Nimbora: Abrir imagen Gif 's animada...");
    CommonDialog2.Filter = QStringLiteral("Gifs Animados *.gif |*.gif;|");
    CommonDialog2.CancelError = false;

    PanelStatusBar& status = controls_.StatusBar1;
    connect(&browser_, &BrowserControl::DownloadBegin, this, [&status] { status.setPanelText(1, kLoading); });
    connect(&browser_, &BrowserControl::DownloadComplete, this, [&status] { status.setPanelText(1, kReady); });
}

void BrowserCommands::go()
{
    if (controls_.Text1.text().isEmpty())
        return;
    browser_.Navigate(controls_.Text1.text());
    shell_.switchNavega();
}

void BrowserCommands::navigateToAddress()
{
    if (!controls_.Text1.text().isEmpty())
        browser_.Navigate(controls_.Text1.text());
}

void BrowserCommands::enterKey()
{
    navigateToAddress();
    shell_.switchNavega();
}

void BrowserCommands::back()
{
    browser_.GoBack();
    shell_.switchNavega();
}

void BrowserCommands::forward()
{
    browser_.GoForward();
    shell_.switchNavega();
}

void BrowserCommands::stop()
{
    browser_.Stop();
}

void BrowserCommands::refresh()
{
    browser_.Refresh();
    shell_.switchNavega();
}

void BrowserCommands::homePage()
{
    const int answer = messages_.MsgBox(
        QStringLiteral(" Esto lo guiara hasta el Sitio Web de Nimbora <requiere conexión a internet>"),
        msgbox::Buttons::OkCancel, msgbox::Icon::Question, QStringLiteral(" Hey ! una Pregunta?"));
    if (answer == msgbox::kOk)
        browser_.Navigate(addresses_.homePage);
    shell_.switchNavega();
    if (answer == msgbox::kCancel)
        shell_.switchNormal();
}

void BrowserCommands::guestBook()
{
    const int answer = messages_.MsgBox(
        QStringLiteral(" Esto lo guiara hasta un Sitio Web donde podra dejarme su opinión respecto a este "
                       "Programa. Si no ocurre nada posiblemente no tenga usted conexión a internet de todas "
                       "maneras Visite luego mi sitio de Nimbora en ") +
            addresses_.guestBook,
        msgbox::Buttons::OkCancel, msgbox::Icon::Information, QStringLiteral("Pregunta"));
    if (answer == msgbox::kOk)
        browser_.Navigate(addresses_.guestBook);
}

void BrowserCommands::openGif()
{
    text2_.clear();
    // A cancelled dialog gives no file: nothing is loaded, the browser view still shows.
    if (CommonDialog2.ShowOpen() && !CommonDialog2.Cancelled())
        text2_ = CommonDialog2.FileName;
    browser_.Navigate(text2_);
    shell_.switchNavega();
}

void BrowserCommands::stopGifs()
{
    browser_.Stop();
    browser_.FreezeAnimations();
}

void BrowserCommands::restartGifs()
{
    // Before any GIF was opened the address is empty and nothing loads.
    browser_.Navigate(text2_);
}

void BrowserCommands::openAnyFile()
{
    const int answer = messages_.MsgBox(
        QStringLiteral(" Elija un Archivo de su sistema no importa la extensión que tenga, este intentara "
                       "ejecutarse por asociación del Iexplore."),
        msgbox::Buttons::OkCancel, msgbox::Icon::Information, QStringLiteral("Abrir cualquier archivo..."));
    if (answer != msgbox::kOk)
        return;
    CommonDialog1.CancelError = true;
    // A cancel gives no file: nothing is loaded or started, the browser view still shows.
    text2_ = CommonDialog1.ShowOpen() ? CommonDialog1.FileName : QString();
    if (!text2_.isEmpty()) {
        if (browserShowsFile(text2_) || !QFileInfo(text2_).isFile())
            browser_.Navigate(text2_);
        else
            openFileByAssociation(text2_);
    }
    shell_.switchNavega();
}

void BrowserCommands::openFileByAssociation(const QString& path)
{
    // The path is one argument of the desktop's opener, never part of a command line; a program
    // that cannot start is stepped over like every failure of this command.
    (void)programs_.startFirstFound({QStringLiteral("xdg-open")}, {QFileInfo(path).absoluteFilePath()});
}

void BrowserCommands::browserOptions()
{
    if (!optionsDialog_) {
        optionsDialog_ = new BrowserOptionsDialog(options_, controls_.owner);
        optionsDialog_->setAttribute(Qt::WA_DeleteOnClose);
    }
    optionsDialog_->show();
    optionsDialog_->raise();
}
