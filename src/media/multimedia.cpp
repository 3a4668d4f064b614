#include "media/multimedia.h"

#include "media/MediaPlayerView.h"
#include "platform/DesignLook.h"
#include "platform/Units.h"

#include <QLabel>

multimedia::multimedia(QWidget* owner) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("multimedia"));
    setWindowTitle(QStringLiteral("Nimbora : Reproductor sonido y video "));
    // A fixed single border: a close box and a minimise button, no maximise, no resizing.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(units::twipsToPixels(5280), units::twipsToPixels(5040));
    designlook::setLook(this, designlook::Look::Surface);

    Label1 = new QLabel(
        QStringLiteral("             Clic con el botón derecho del ratón (abajo) para ver las opciones."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(units::twipsRect(0, 0, 5295, 135));
    Label1->setTextFormat(Qt::PlainText);
    designlook::setFont(Label1, QStringLiteral("Arial"), 6.75, false);
    designlook::setLook(Label1, designlook::Look::Strip);

    MediaPlayer1 = new MediaPlayerView(this);
    // The label's design height is too short for its font: the player starts under the text.
    MediaPlayer1->setGeometry(units::twipsRect(0, 120, 5295, 4935).adjusted(0, 4, 0, 0));
}

void multimedia::showAndRaise()
{
    // Only the first showing places the window; after that it stays where the user left it.
    if (!m_placed)
        move(parentWidget() ? parentWidget()->pos() + QPoint(units::twipsToPixels(1830), units::twipsToPixels(2190))
                            : QPoint(units::twipsToPixels(1830), units::twipsToPixels(2190)));
    m_placed = true;
    show();
    raise();
    activateWindow();
}
