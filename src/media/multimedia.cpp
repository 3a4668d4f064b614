#include "media/multimedia.h"

#include "contracts/MediaPlayer.h"
#include "media/MediaLog.h"
#include "pictures/FailureLog.h"
#include "platform/DesignLook.h"
#include "platform/Units.h"
#include "platform/WindowHelpers.h"

#include <QLabel>

multimedia::multimedia(QWidget* owner, const PlayerOpener& openPlayer) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("multimedia"));
    setWindowTitle(QStringLiteral("Nimbora : Reproductor sonido y video "));
    // A fixed single border: a close box and a minimise button, no maximise, no resizing.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(units::twipsToPixels(5280), units::twipsToPixels(5040));
    designlook::setLook(this, designlook::Look::Surface);

    Label1 = new QLabel(
        QStringLiteral("             Clic con el botón derecho del ratón (abajo) para ver las opciones."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(units::twipsRect(0, 0, 5295, 135));
    Label1->setTextFormat(Qt::PlainText);
    designlook::setFont(Label1, QStringLiteral("Arial"), 6.75, false);
    designlook::setLook(Label1, designlook::Look::Strip);

    // The label's design height is too short for its font: the player starts under the text.
    const QRect playerPlace = units::twipsRect(0, 120, 5295, 4935).adjusted(0, 4, 0, 0);
    QString why;
    MediaPlayerFactory* factory = openPlayer(&why);
    MediaPlayer1 = factory ? factory->createPlayer(this) : nullptr;
    if (MediaPlayer1) {
        MediaPlayer1->widget()->setGeometry(playerPlace);
        return;
    }
    failure::told(lcMedia(), "opening the sound and video player", QString(), VbError{0, why});
    lblPlayerMissing =
        new QLabel(QStringLiteral("No se pudo abrir el reproductor de sonido y video: %1").arg(why), this);
    lblPlayerMissing->setObjectName(QStringLiteral("lblPlayerMissing"));
    lblPlayerMissing->setTextFormat(Qt::PlainText);
    lblPlayerMissing->setWordWrap(true);
    lblPlayerMissing->setAlignment(Qt::AlignCenter);
    lblPlayerMissing->setGeometry(playerPlace);
}

void multimedia::showAndRaise()
{
    // Only the first showing places the window, at its place on the screen whatever the main
    // window's; after that it stays where the user left it.
    if (!m_placed)
        windows::placeWindow(this, QPoint(units::twipsToPixels(1830), units::twipsToPixels(2190)));
    m_placed = true;
    show();
    windows::bringToFront(this);
}
