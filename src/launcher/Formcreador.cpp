/*
 * Builds a fixed-size about dialog: a white panel holding the title, a painted emblem, the version
 * text, the underlined address and a group of thanks, with a close button below that accepts the
 * dialog. QLabel has no click signal, so the dialog installs itself as the address label's event
 * filter. A left-button release on that label is swallowed there and turned into writeMail, which
 * hands a mailto command line to ProgramStarter. Whatever start reports goes to the launcher log
 * and the dialog carries on.
 */
#include "launcher/Formcreador.h"

#include "launcher/LauncherLog.h"
#include "pictures/FailureLog.h"
#include "platform/Colors.h"
#include "platform/DesignLook.h"
#include "platform/ProgramStarter.h"
#include "platform/Units.h"
#include "platform/WindowHelpers.h"
#include "platform/WrapButton.h"

#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace {

// The address reads as a link: yellow on black.
void linkColours(QWidget* w)
{
    // The palette is read only after setBackground, so writing it back below starts from whatever
    // that call left and changes just the text colour.
    designlook::setBackground(w, colors::kBlack);
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, Qt::yellow);
    w->setPalette(pal);
}

// Every caption is plain text, so markup-like characters show as typed. Word wrap lets the long
// version line fill its 200×58 box over several lines.
QLabel* text(QWidget* parent, const char* name, const QString& caption, QRect place)
{
    auto* l =
        designlook::placePixels(new QLabel(caption, parent), name, place.x(), place.y(), place.width(), place.height());
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    return l;
}

// A small landscape in a frame: the product's emblem, drawn so the window needs no resources.
QPixmap emblem(int size)
{
    // The emblem is a filled square with a circle of radius 0.13·size at (0.72, 0.28)·size and two
    // triangular hills on the bottom edge. For size 32 the circle sits at (23.04, 8.96) with
    // radius 4.16.
    QPixmap pix(size, size);
    pix.fill(QColor(0x87, 0xce, 0xeb));
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xd7, 0x00));
    p.drawEllipse(QPointF(size * 0.72, size * 0.28), size * 0.13, size * 0.13);
    p.setBrush(QColor(0x2e, 0x8b, 0x57));
    p.drawPolygon(QPolygonF{QPointF(0, size), QPointF(size * 0.35, size * 0.4), QPointF(size * 0.7, size)});
    p.setBrush(QColor(0x3c, 0xb3, 0x71));
    p.drawPolygon(QPolygonF{QPointF(size * 0.4, size), QPointF(size * 0.7, size * 0.55), QPointF(size, size)});
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    // Using size - 1 keeps the right and bottom edges of the one-pixel frame inside the pixmap.
    // For 32 the rectangle spans pixels 0 to 31.
    p.drawRect(0, 0, size - 1, size - 1);
    return pix;
}

}  // namespace

Formcreador::Formcreador(ProgramStarter& programs, QWidget* parent) : QDialog(parent), m_programs(programs)
{
    setObjectName(QStringLiteral("Formcreador"));
    setWindowTitle(QStringLiteral("Información del programa..."));
    // CustomizeWindowHint with only the title and close hints leaves the dialog without minimise
    // or maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(units::twipsToPixels(3735), units::twipsToPixels(4185));
    designlook::setLook(this, designlook::Look::Surface);
    // This runs after setFixedSize, so rect() already has the final size and the dialog's centre
    // lands on the centre of the primary screen's free area. With no primary screen the dialog is
    // not moved.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        windows::placeWindow(this, screen->availableGeometry().center() - rect().center());

    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    // The panel keeps 8 pixels on three sides and 52 at the bottom. The button, placed at height -
    // 38 and 28 high, fits into that strip with 10 pixels to spare below it.
    frame->setGeometry(8, 8, width() - 16, height() - 52);
    designlook::setBackground(frame, colors::kWhite);

    Label3 = text(frame, "Label3", QStringLiteral("Nimbora"), QRect(52, 6, 170, 26));
    designlook::setFont(Label3, QStringLiteral("Comic Sans MS"), 16, true);
    Image2 = new QLabel(frame);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(8, 6, 36, 36);
    Image2->setPixmap(emblem(32));
    // An empty 6-pixel-wide label whose only purpose is to show a coloured bar beside the version
    // text.
    Label7 = text(frame, "Label7", QString(), QRect(8, 48, 6, 54));
    designlook::setBackground(Label7, RGB(255, 0, 0));
    Label1 = text(frame, "Label1",
                  QStringLiteral("Versión 1.08. Visor de imágenes libre, escrito en C++ con Qt por el equipo de "
                                 "Nimbora."),
                  QRect(20, 46, 200, 58));
    Label2 = text(frame, "Label2", QStringLiteral("Correo"), QRect(8, 112, 48, 18));
    Label5 = text(frame, "Label5", kAddress, QRect(58, 112, 164, 18));
    linkColours(Label5);
    QFont link = Label5->font();
    link.setUnderline(true);
    Label5->setFont(link);
    Label5->setCursor(Qt::PointingHandCursor);
    Label5->setToolTip(kAddress);
    // Without this filter, clicks on the label would reach no code of the dialog.
    Label5->installEventFilter(this);

    auto* thanks = new QGroupBox(QStringLiteral("Agradesco a:"), frame);
    thanks->setObjectName(QStringLiteral("Frame2"));
    // The group box takes all of the panel below y = 136, keeping 8 pixels free at the sides and
    // bottom.
    thanks->setGeometry(8, 136, frame->width() - 16, frame->height() - 144);
    Label6 = text(thanks, "Label6", QStringLiteral("A quienes usan Nimbora y nos cuentan qué mejorar."),
                  QRect(8, 18, thanks->width() - 16, thanks->height() - 24));

    cmdExit = new WrapButton(QStringLiteral("Cerrar Ventana"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    // Centred horizontally: a dialog 250 pixels wide puts the 120-pixel button at x = 65.
    cmdExit->setGeometry((width() - 120) / 2, height() - 38, 120, 28);
    designlook::commandFace(cmdExit, 8.25, true);
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::accept);
}

// The command line is the mailto opener followed by the address. The result of start goes to
// failure::stepOver under the launcher log and is not looked at again.
void Formcreador::writeMail()
{
    // Failures are ignored: with no mail program nothing happens.
    failure::stepOver(lcLauncher(),
                      m_programs.start(QStringLiteral("xdg-open mailto:") + kAddress, windowstyle::kNormalFocus),
                      "starting the mail program");
}

bool Formcreador::eventFilter(QObject* watched, QEvent* event)
{
    // Only a left-button release on the address label counts. Presses and other buttons pass on,
    // and returning true keeps the label from handling the release itself.
    if (watched == Label5 && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        writeMail();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
