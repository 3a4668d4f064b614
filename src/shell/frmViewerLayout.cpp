/*
 * Builds the viewer window's widget tree: a column holding a fixed-size design area with the main
 * status bar below it. Inside the design area it places five overlapping views and the tool strips
 * along the top and bottom, leaving only the picture view shown. Small helpers create, name and
 * place each control through `place`, so every control has an object name. Creation order matters,
 * because a sibling created later is drawn in front of earlier ones. The status label is tied to
 * the status bar's third panel through a StatusLine, and a window-owned timer is made last.
 */
#include "shell/frmViewer.h"

#include "platform/Colors.h"
#include "platform/DesignLook.h"
#include "platform/ImageControl.h"
#include "platform/PanelStatusBar.h"
#include "platform/StatusLine.h"
#include "platform/Units.h"
#include "platform/WrapButton.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

using designlook::place;
using units::twipsRect;

namespace {

using designlook::Look;
using designlook::setLook;

// Makes a captioned WrapButton and names and places it. An empty tip leaves the button with no
// tooltip, so callers with nothing to say leave the argument out.
QPushButton* captionButton(QWidget* parent, const char* name, const QString& caption, int left, int top, int width,
                           int height, const QString& tip = {})
{
    auto* b = place(new WrapButton(caption, parent), name, left, top, width, height);
    if (!tip.isEmpty())
        b->setToolTip(tip);
    return b;
}

// Applies the command face at the given size and weight and returns the same button, so it can
// wrap a captionButton call inline.
QPushButton* cyanButton(QPushButton* b, double points, bool bold)
{
    designlook::commandFace(b, points, bold);
    return b;
}

// A button with a picture face: its tooltip is also its accessible name, since it has no caption.
QPushButton* faceButton(QWidget* parent, const char* name, const char* icon, const QString& tip, int left, int top,
                        int width, int height)
{
    auto* b = place(new QPushButton(parent), name, left, top, width, height);
    // The icon name fills in the resource path, so "open" loads ":/icons/open.svg".
    b->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(icon))));
    b->setIconSize(QSize(16, 16));
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    return b;
}

QGroupBox* groupFrame(QWidget* parent, const char* name, const QString& caption, int left, int top, int width,
                      int height)
{
    auto* g = place(new QGroupBox(caption, parent), name, left, top, width, height);
    setLook(g, Look::Surface);
    return g;
}

QFrame* plainFrame(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* f = place(new QFrame(parent), name, left, top, width, height);
    f->setFrameShape(QFrame::StyledPanel);
    setLook(f, Look::Surface);
    return f;
}

QLabel* label(QWidget* parent, const char* name, const QString& caption, int left, int top, int width, int height)
{
    auto* l = place(new QLabel(caption, parent), name, left, top, width, height);
    // Plain text, so a caption that contains markup characters is shown as typed instead of being
    // read as rich text.
    l->setTextFormat(Qt::PlainText);
    return l;
}

}  // namespace

void frmViewer::buildLayout()
{
    // The design area keeps its fixed size; the main status bar sits under it, so it never
    // covers the bottom strips.
    auto* body = new QWidget(this);
    // Zero margins and zero spacing keep the status bar directly under the design area with no
    // gap.
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    centre = new QWidget(body);
    centre->setObjectName(QStringLiteral("centre"));
    // 11910 by 7935 twips, converted to pixels. The bottom strips start at 7200 and are 735 high,
    // so they end at 7935, exactly the design height.
    centre->setFixedSize(units::twipsToPixels(11910), units::twipsToPixels(7935));
    setLook(centre, Look::Surface);
    column->addWidget(centre);
    // The status text's panel has a row of its own, as wide as the window, so the longest texts
    // are read whole; the bar (and the window) grows when a long path needs a second line.
    sbrMain = new PanelStatusBar({180, 420, 180}, body, {3, 20});
    sbrMain->setObjectName(QStringLiteral("sbrMain"));
    column->addWidget(sbrMain);
    setCentralWidget(body);

    // The five views first, so that the strips drawn later lie in front of them.
    picArea = plainFrame(centre, "picArea", 0, 600, 11655, 6495);
    picArea->setFrameShape(QFrame::Box);
    // A click on the picture takes the focus from a control, so the walking keys reach it.
    picArea->setFocusPolicy(Qt::ClickFocus);
    designlook::setBackground(picArea, colors::kWhite);
    picDest = new PictureSurface(picArea);
    picDest->setObjectName(QStringLiteral("picDest"));
    picDest->Move(0, 0, 1, 1);
    hslPicDest = place(new QScrollBar(Qt::Horizontal, centre), "hslPicDest", 0, 7080, 11655, 195);
    vslPicDest = place(new QScrollBar(Qt::Vertical, centre), "vslPicDest", 11640, 600, 210, 6495);
    // Both scroll bars start disabled.
    hslPicDest->setEnabled(false);
    vslPicDest->setEnabled(false);
    // Scroll bars take the focus as the design's do, and then keep their keys.
    hslPicDest->setFocusPolicy(Qt::StrongFocus);
    vslPicDest->setFocusPolicy(Qt::StrongFocus);

    // The web place and the thumbnail, explorer and slideshow frames all start hidden, so only the
    // picture view shows at start.
    WebBrowser1 = place(new QWidget(centre), "WebBrowser1", 0, 600, 11895, 6615);
    WebBrowser1->hide();
    Framethumb = plainFrame(centre, "Framethumb", 0, 480, 11895, 6855);
    Framethumb->hide();
    // Starts 120 to the left of the design area and is 12015 wide, so its right edge (-120 + 12015
    // = 11895) lines up with the thumbnail and slideshow frames.
    Frameexplora = plainFrame(centre, "Frameexplora", -120, 360, 12015, 6975);
    Frameexplora->hide();
    // The explorer and slideshow frames are also disabled while they are hidden.
    Frameexplora->setEnabled(false);
    Frameshow = plainFrame(centre, "Frameshow", 0, 480, 11895, 6855);
    Frameshow->hide();
    Frameshow->setEnabled(false);

    // Picture tools.
    flmButtom = plainFrame(centre, "flmButtom", 0, 0, 3675, 555);
    // The seven picture buttons step 360 apart from a left of 120 and all sit at top 120.
    cmdOpen = faceButton(flmButtom, "cmdOpen", "open", QStringLiteral("abrir imagen"), 120, 120, 375, 330);
    cmdSave = faceButton(flmButtom, "cmdSave", "save", QStringLiteral("guardar (o guardar como)  imagen"), 480, 120,
                         375, 330);
    cmdPrint = faceButton(flmButtom, "cmdPrint", "print",
                          QStringLiteral("Imprimir imagen con vista previa (recomendado)"), 840, 120, 375, 330);
    cmdZoomOut = faceButton(flmButtom, "cmdZoomOut", "zoomout", QStringLiteral("Zom - negativo"), 1200, 120, 375, 330);
    cmdZoomIn = faceButton(flmButtom, "cmdZoomIn", "zoomin", QStringLiteral("Zoom + positivo"), 1560, 120, 375, 330);
    cmdRestore = faceButton(flmButtom, "cmdRestore", "restore", QStringLiteral("Restaurar al tamaño original"), 1920,
                            120, 375, 330);
    cmdShrinkToFit = faceButton(flmButtom, "cmdShrinkToFit", "fit", QStringLiteral("Estrechar la imagen a la ventana"),
                                2280, 120, 375, 330);
    lblZoomFactor = label(flmButtom, "lblZoomFactor", QStringLiteral("Poder Zoom"), 2640, 120, 1020, 255);
    lblZoomFactor->setToolTip(QStringLiteral("Da mas potencia al Zom -  o  +..."));
    lblZoomFactor->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    {
        QFont f = lblZoomFactor->font();
        f.setPointSizeF(6.75);
        lblZoomFactor->setFont(f);
    }
    hslZoomFactor = place(new QScrollBar(Qt::Horizontal, flmButtom), "hslZoomFactor", 2760, 360, 675, 135);
    // Range 0 to 50 with steps of 5 gives 11 positions (0, 5, …, 50). A single step and a page
    // step both move exactly one position, and the bar starts at 0.
    hslZoomFactor->setRange(0, 50);
    hslZoomFactor->setSingleStep(5);
    hslZoomFactor->setPageStep(5);
    hslZoomFactor->setValue(0);
    hslZoomFactor->setAccessibleName(QStringLiteral("Poder Zoom"));
    hslZoomFactor->setFocusPolicy(Qt::StrongFocus);

    // These four buttons are created after the picture buttons and over the same strip, so they
    // would lie in front of them. Hiding them at start keeps the picture buttons visible.
    Command1 = cyanButton(captionButton(flmButtom, "Command1", QStringLiteral("Abrir Gif 's"), 600, 120, 1095, 375),
                          6.75, false);
    Command3 =
        cyanButton(captionButton(flmButtom, "Command3", QStringLiteral("Parar Gif"), 1680, 120, 735, 375), 6.75, false);
    Command2 = cyanButton(
        captionButton(flmButtom, "Command2", QStringLiteral("Continuar Gif 's"), 2400, 120, 1215, 375), 6.75, false);
    Command12 = cyanButton(captionButton(flmButtom, "Command12", QStringLiteral("Parar lectura de Thums"), 1920, 120,
                                         1695, 375, QStringLiteral("Para la carga de Thums")),
                           6.75, true);
    for (QWidget* w : {static_cast<QWidget*>(Command1), static_cast<QWidget*>(Command2),
                       static_cast<QWidget*>(Command3), static_cast<QWidget*>(Command12)})
        w->hide();

    // View modes.
    Frame5 = groupFrame(centre, "Frame5", QStringLiteral("Modos de vistas"), 3600, 0, 3375, 555);
    // The lambda reads Frame5 when it is called, so Frame5 must be built before any mode button.
    // Every mode button sits on one row at top 240, 255 high, with a 6.75-point face that is not
    // bold.
    auto mode = [this](const char* name, const QString& caption, int left, int width, const QString& tip) {
        return cyanButton(captionButton(Frame5, name, caption, left, 240, width, 255, tip), 6.75, false);
    };
    Command17 = mode("Command17", QStringLiteral("Mini"), 120, 465,
                     QStringLiteral("Muestra todas las imagenes en fotos miniaturas"));
    Command18 = mode("Command18", QStringLiteral("Explora"), 600, 585, QStringLiteral("Muestra barras tipo explore"));
    Cmdsow = mode("Cmdsow", QStringLiteral("Show"), 1200, 585,
                  QStringLiteral("Muestra imagenes seleccionadas en Lapso de tiempo"));
    Cmdnorm = mode("Cmdnorm", QStringLiteral("Normal"), 1800, 705, QStringLiteral("Muestra imagenes en modo  Normal"));
    Cmdnave = mode("Cmdnave", QStringLiteral("Navega.."), 2520, 795,
                   QStringLiteral("Muestra el Navegador de Internet propio"));

    // Web address.
    Frame2 = groupFrame(centre, "Frame2", QStringLiteral("Navegador Internet"), 6960, 0, 4875, 555);
    Frame2->setToolTip(QStringLiteral("ingrese la dirección URL y presione Enter o el boton Ir..."));
    // The address box runs from 120 to 4215, which leaves room for the "Ir" button at 4320.
    Text1 = place(new QLineEdit(Frame2), "Text1", 120, 240, 4095, 285);
    Text1->setAccessibleName(QStringLiteral("Navegador Internet"));
    Command5 = cyanButton(captionButton(Frame2, "Command5", QStringLiteral("Ir"), 4320, 240, 495, 285,
                                        QStringLiteral("navega el sitio web que pusiste la casilla blanca")),
                          8.25, true);

    // Bottom left: any file and the player buttons.
    Frame3 = plainFrame(centre, "Frame3", 0, 7200, 5895, 735);
    Command6 =
        cyanButton(captionButton(Frame3, "Command6", QStringLiteral("Abrir &cualquier archivo intentar"), 0, 120, 1455,
                                 495, QStringLiteral("abre cualquier tipó de archivo por asociación del Iexplore")),
                   6.75, true);
    // The player group sits inside Frame3, to the right of the any-file button, which ends at
    // 1455.
    Frame4 = groupFrame(Frame3, "Frame4", QStringLiteral("Reproducir.: Sonido y Video "), 1560, 0, 4275, 675);
    // Like `mode`, but the buttons go into Frame4 with bold 8.25-point faces. Frame4 must exist
    // before the lambda is called.
    auto media = [this](const char* name, const QString& caption, int left, int width, const QString& tip) {
        return cyanButton(captionButton(Frame4, name, caption, left, 240, width, 255, tip), 8.25, true);
    };
    Command4 = media("Command4", QStringLiteral("Abrir..."), 120, 855, QStringLiteral("abrir sonido y video"));
    Command14 = media("Command14", QStringLiteral("&iniciar"), 1080, 735, QStringLiteral("reproduce"));
    Command11 = media("Command11", QStringLiteral("&parar"), 1080, 855, QStringLiteral("detiene o pausea"));
    Command10 =
        media("Command10", QStringLiteral("V&er Reprod."), 2040, 1095, QStringLiteral("muestra el reproductor"));
    Commandc = media("Commandc", QStringLiteral("Ocultar"), 3240, 855, QStringLiteral("oculta el reproductor"));
    // Command14 is hidden and Command11 uses the same left of 1080, so the two share one slot.
    // Both start disabled.
    Command11->setEnabled(false);
    Command14->setEnabled(false);
    Command14->hide();

    // Bottom right: the browser row.
    Frame1 = plainFrame(centre, "Frame1", 5760, 7200, 6135, 735);
    // Sets the label to 6.75 points and returns it, so it can wrap a label call inline.
    auto small = [](QLabel* l) {
        QFont f = l->font();
        f.setPointSizeF(6.75);
        l->setFont(f);
        return l;
    };
    // Each caption label sits above its picture button at the same left, at 240, 840, 1440 and
    // 2040.
    Label2 = small(label(Frame1, "Label2", QStringLiteral("atras"), 240, 120, 495, 225));
    Label3 = small(label(Frame1, "Label3", QStringLiteral("adel..."), 840, 120, 495, 225));
    Label4 = small(label(Frame1, "Label4", QStringLiteral("parar"), 1440, 120, 495, 225));
    Label5 = small(label(Frame1, "Label5", QStringLiteral("actualizar"), 2040, 120, 615, 225));
    atras = faceButton(Frame1, "atras", "back", QStringLiteral("atras"), 240, 360, 375, 315);
    adelante = faceButton(Frame1, "adelante", "forward", QStringLiteral("adelante"), 840, 360, 375, 315);
    parar = faceButton(Frame1, "parar", "stop", QStringLiteral("para"), 1440, 360, 375, 315);
    actualizar = faceButton(Frame1, "actualizar", "refresh", QStringLiteral("actualiza"), 2040, 360, 495, 360);
    Command19 = cyanButton(captionButton(Frame1, "Command19", QStringLiteral("Nb"), 2640, 360, 495, 255,
                                         QStringLiteral("te dirije a un sitio web")),
                           6.75, true);
    Label6 = small(label(Frame1, "Label6", QStringLiteral("Estado Navegación"), 3240, 120, 1455, 225));
    // A one-panel status bar for the browser, with Label6 above it as its caption and the same
    // accessible name.
    StatusBar1 = place(new PanelStatusBar({97}, Frame1), "StatusBar1", 3240, 360, 1455, 255);
    StatusBar1->setAccessibleName(QStringLiteral("Estado Navegación"));
    Command13 = cyanButton(captionButton(Frame1, "Command13", QStringLiteral("Opciones inter.."), 4800, 120, 1215, 255,
                                         QStringLiteral("Opciones del navegador")),
                           6.75, true);
    Command16 = cyanButton(captionButton(Frame1, "Command16", QStringLiteral("Iexplore común"), 4800, 420, 1215, 255,
                                         QStringLiteral("abre el Internet explorer de Windows")),
                           6.75, true);

    // Status texts.
    // Beneath the mode and address frames, as a windowless label is; the third panel of the
    // status bar, which nothing else uses, shows its whole text in its font where it can be read.
    lblStatus = label(centre, "lblStatus", QString(), 6240, 0, 975, 465);
    lblStatus->setAttribute(Qt::WA_TranslucentBackground);
    lblStatus->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblStatus->setWordWrap(true);
    // Built only after both lblStatus and sbrMain exist, because it takes both by reference and
    // writes to panel 3.
    statusLine = std::make_unique<StatusLine>(*lblStatus, *sbrMain, 3);
    {
        // The label and panel 3 get one shared font, so the same text looks alike in both places.
        QFont f(QStringLiteral("Arial"));
        f.setPointSizeF(9.75);
        f.setBold(true);
        lblStatus->setFont(f);
        sbrMain->setPanelFont(3, f);
    }
    Textpropi = place(new QLineEdit(centre), "Textpropi", 3000, 120, 150, 195);
    Textpropi->setAccessibleName(QStringLiteral("Textpropi"));
    Textpropi->setReadOnly(true);
    // It only keeps the last chosen name; behind the tool strip it no longer covers its buttons.
    Textpropi->stackUnder(flmButtom);

    // Parented to the window, so it is deleted with the window.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
}
