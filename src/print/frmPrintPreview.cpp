/*
 * Builds and runs the print preview dialog. Load resets the zoom to 1, fills the zoom list, shows
 * the three switches from the settings, then calls SetupPage. SetupPage sizes the paper from the
 * printer's page in pixels, and ComposePage has PageLayout::compute place the picture and
 * composePage draw it. The result is shown stretched in imgPrinted on picBack, which the scroll
 * bars move within picArea. The switches, the zoom list and the setup button all lead back to
 * ComposePage or ApplyZoom, and print sends the last layout and composed page to the printer.
 */
#include "print/frmPrintPreview.h"

#include "pictures/FailureLog.h"
#include "print/PrintLog.h"

#include "platform/BusyCursor.h"
#include "platform/DesignLook.h"
#include "platform/ImageControl.h"
#include "platform/MessageBoxes.h"
#include "platform/PictureBox.h"
#include "platform/Printer.h"
#include "platform/Units.h"
#include "platform/WindowHelpers.h"
#include "platform/WrapButton.h"
#include "print/PagePrinting.h"
#include "print/SwitchIcons.h"

#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>
#include <utility>

using designlook::place;
using units::roundHalfEven;

namespace {
// One entry of the zoom list: the text shown and the scale applied to the page size.
struct ZoomEntry {
    const char* text;
    float factor;
};
constexpr ZoomEntry kZoomEntries[] = {
    {"10%", 0.1f},  {"20%", 0.2f},  {"50%", 0.5f},  {"80%", 0.8f},
    {"100%", 1.0f}, {"120%", 1.2f}, {"150%", 1.5f}, {"200%", 2.0f},
};
// Extra pixels around the page on picBack: 20 at the 100% sizes SetupPage sets, and 200 once
// ApplyZoom resizes the page.
constexpr int kBackBorderAtOpening = 20;
constexpr int kBackBorderZoomed = 200;
}  // namespace

frmPrintPreview::frmPrintPreview(Printer& printer, MessageBoxes& messages, PrintSettings& settings,
                                 const QImage& picture, const QString& picFile, QWidget* mainWindow,
                                 std::function<void(QWidget*)> openSetup)
    : QDialog(mainWindow,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_printer(printer), m_messages(messages), m_settings(settings), m_imgTemp(picture), m_picFile(picFile),
      m_mainWindow(mainWindow), m_openSetup(std::move(openSetup))
{
    setObjectName(QStringLiteral("frmPrintPreview"));
    setWindowTitle(QStringLiteral("Nimbora : Imprimir vista previa (recomendado)"));
    // The dialog's size comes from a design rectangle in twips and cannot be changed by the user.
    setFixedSize(units::twipsRect(0, 0, 8265, 6390).size());
    designlook::setLook(this, designlook::Look::Surface);
    designlook::setFont(this, QStringLiteral("MS Sans Serif"), 8.25, false);
    buildLayout();
}

void frmPrintPreview::buildLayout()
{
    cmdClose = place(new WrapButton(QStringLiteral("Cerrar"), this), "cmdClose", 120, 120, 675, 420);
    cmdClose->setToolTip(QStringLiteral("Cerrar Vista Previa"));
    cmdSetup = place(new WrapButton(QStringLiteral("Configurar  Impresora"), this), "cmdSetup", 960, 0, 1740, 540);
    cmdSetup->setToolTip(QStringLiteral("Opciones Impresora"));
    cmdPrint = place(new QPushButton(this), "cmdPrint", 2760, 0, 555, 540);
    cmdPrint->setToolTip(QStringLiteral("Imprimir..."));
    cmdPrint->setAccessibleName(cmdPrint->toolTip());  // a picture face, no caption to read
    // The icon is set only when the resource exists; otherwise the button stays without a face.
    if (const QString face = QStringLiteral(":/icons/print.svg"); QFile::exists(face))
        cmdPrint->setIcon(QIcon(face));
    cmdPrint->setIconSize(QSize(24, 24));
    for (QPushButton* b : {cmdClose, cmdSetup, cmdPrint})
        designlook::commandFace(b, 8.25, true);

    imgzoom = place(new ImageControl(this), "imgzoom", 3480, 60, 240, 240);
    imgzoom->setToolTip(QStringLiteral("Zoom"));
    imgzoom->setPicture(switchicons::zoom());
    cboZoom = place(new QComboBox(this), "cboZoom", 3840, 30, 1380, 315);
    cboZoom->setToolTip(QStringLiteral("Zoom"));
    cboZoom->setEditable(false);
    Label1 = place(new QLabel(QStringLiteral("Zoom: 20% recomendado"), this), "Label1", 3480, 360, 2055, 255);
    Label2 =
        place(new QLabel(QStringLiteral("tipos de margen automaticos, clic y doble clic en cada uno para ver"), this),
              "Label2", 5640, 240, 2415, 375);
    Label2->setWordWrap(true);
    designlook::setFont(Label2, QStringLiteral("Comic Sans MS"), 6.75, true);

    // Each switch is a 240-twip square on the top row with a pointing-hand cursor. Its appearance,
    // raised or flat, tells whether its layout option is on.
    const auto switchIcon = [this](const char* name, const QString& tip, int left, const QImage& face) {
        auto* image = place(new ImageControl(this), name, left, 0, 240, 240);
        image->setToolTip(tip);
        image->setPicture(face);
        image->setCursor(Qt::PointingHandCursor);
        return image;
    };
    imgFull = switchIcon("imgFull", QStringLiteral("Pagina Completa"), 6240, switchicons::fullPage());
    imgProportion = switchIcon("imgProportion", QStringLiteral("Proporcional"), 6840, switchicons::proportional());
    imgCenter = switchIcon("imgCenter", QStringLiteral("Centrado"), 7440, switchicons::centred());

    // picArea is the fixed viewport. picBack, its child, is the larger canvas that the scroll bars
    // move. picPaper and imgPrinted sit at the same place on picBack, and only one of them is
    // shown at a time.
    picArea = place(new QFrame(this), "picArea", 30, 600, 7965, 5175);
    designlook::setLook(picArea, designlook::Look::Surface);
    picBack = new QWidget(picArea);
    picBack->setObjectName(QStringLiteral("picBack"));
    picBack->setToolTip(QStringLiteral("Print Preview"));
    designlook::setLook(picBack, designlook::Look::Surface);
    picPaper = new PictureBox(picBack);
    picPaper->setObjectName(QStringLiteral("picPaper"));
    picPaper->setToolTip(QStringLiteral("Print Preview"));
    picPaper->setBorderStyle(1);
    picPaper->setBackColor(colors::kWhite);
    imgPrinted = new ImageControl(picBack);
    imgPrinted->setObjectName(QStringLiteral("imgPrinted"));
    // Stretched, so that resizing imgPrinted in ApplyZoom scales the composed page on screen
    // without composing it again.
    imgPrinted->setStretch(true);

    vslPicArea = place(new QScrollBar(Qt::Vertical, this), "vslPicArea", 8040, 600, 225, 5175);
    hslPicArea = place(new QScrollBar(Qt::Horizontal, this), "hslPicArea", 0, 5760, 7965, 210);
    // Both bars start at 0 and step by 50 pixels; SetScrollBars sets their maximum.
    for (QScrollBar* bar : {vslPicArea, hslPicArea}) {
        bar->setMinimum(0);
        bar->setSingleStep(50);
        bar->setPageStep(50);
    }
    lblPrintStatus =
        place(new QLabel(QStringLiteral("Procesos de Impresión ..."), this), "lblPrintStatus", 0, 6000, 8295, 375);
    designlook::setFont(lblPrintStatus, QStringLiteral("MS Sans Serif"), 8.25, true);

    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
    connect(cmdSetup, &QPushButton::clicked, this, &frmPrintPreview::setup);
    connect(cmdPrint, &QPushButton::clicked, this, &frmPrintPreview::print);
    connect(cboZoom, &QComboBox::activated, this, &frmPrintPreview::chooseZoom);
    // Each switch writes its own flag in the shared settings, which ComposePage passes to
    // PageLayout::compute.
    connect(imgFull, &ImageControl::Click, this, [this] { toggleSwitch(imgFull, m_settings.LayoutFull); });
    connect(imgProportion, &ImageControl::Click, this,
            [this] { toggleSwitch(imgProportion, m_settings.LayoutProportion); });
    connect(imgCenter, &ImageControl::Click, this, [this] { toggleSwitch(imgCenter, m_settings.LayoutCenter); });
    // A bar value of v shifts picBack by -v, so the part of the canvas at offset v appears at the
    // viewport's edge.
    connect(hslPicArea, &QScrollBar::valueChanged, this, [this](int v) { picBack->move(-v, picBack->y()); });
    connect(vslPicArea, &QScrollBar::valueChanged, this, [this](int v) { picBack->move(picBack->x(), -v); });
}

void frmPrintPreview::Load()
{
    // Each opening starts at 100%, whatever zoom was chosen the last time.
    m_settings.ZoomFactor = 1.0f;
    if (m_mainWindow)
        windows::placeWindow(this, m_mainWindow->frameGeometry().topLeft());
    // Until ComposePage finishes, ApplyZoom leaves all sizes alone.
    m_pageReady = false;
    cboZoom->clear();
    for (const ZoomEntry& entry : kZoomEntries)
        cboZoom->addItem(QString::fromLatin1(entry.text));
    // With no entry selected, choosing any entry, 100% included, raises activated and reaches
    // chooseZoom.
    cboZoom->setCurrentIndex(-1);
    showSwitch(imgProportion, m_settings.LayoutProportion);
    showSwitch(imgFull, m_settings.LayoutFull);
    showSwitch(imgCenter, m_settings.LayoutCenter);
    // SetupPage comes last because it composes the page with the switch flags shown above.
    SetupPage();
}

void frmPrintPreview::SetupPage()
{
    // The printer's width and height come in twips and become screen pixels, with halves rounded
    // to even. The setup window stores whole inches in these same fields, so this must run again
    // after that window closes.
    m_settings.PageWidth = roundHalfEven(double(m_printer.Width()) / units::kTwipsPerPixel);
    m_settings.PageHeight = roundHalfEven(double(m_printer.Height()) / units::kTwipsPerPixel);
    const QSize page(m_settings.PageWidth, m_settings.PageHeight);

    picPaper->resize(page);
    imgPrinted->resize(page);
    // At opening the canvas is the page plus 20 pixels each way, and the page is centred on it.
    picBack->resize(page + QSize(kBackBorderAtOpening, kBackBorderAtOpening));
    picPaper->show();
    imgPrinted->hide();
    const QPoint at(CenterOffset(picPaper->width(), picBack->width()),
                    CenterOffset(picPaper->height(), picBack->height()));
    picPaper->move(at);
    imgPrinted->move(at);
    // The bars are computed here for the 100% sizes; ApplyZoom recomputes them for any other zoom.
    SetScrollBars(picBack->width(), picBack->height(), picArea->width(), picArea->height());
    ComposePage(m_imgTemp, m_imgTemp.width(), m_imgTemp.height());
}

void frmPrintPreview::ComposePage(const QImage& picture, int32_t width, int32_t height)
{
    setStatus(QStringLiteral("Procesando los cambios de impresión ") + m_picFile);
    {
        BusyCursor busy;
        picPaper->show();
        imgPrinted->hide();
        // The layout uses the page size in pixels and the picture size given by the caller.
        // m_layout and m_composed are kept so that print can use them later.
        m_layout =
            PageLayout::compute(m_settings, QSize(m_settings.PageWidth, m_settings.PageHeight), QSize(width, height));
        m_composed = composePage(picture, m_layout);
        picPaper->setPicture(m_composed);
        imgPrinted->setPicture(m_composed);
        // imgPrinted takes the composed image's size and then replaces picPaper on screen.
        imgPrinted->resize(m_composed.size());
        picPaper->hide();
        imgPrinted->show();
        m_pageReady = true;
    }
    setWindowTitle(QStringLiteral("Nimbora: Vista previa de Impresión de [") + m_picFile + QLatin1Char(']'));
    lblPrintStatus->clear();
}

void frmPrintPreview::ApplyZoom(float factor)
{
    setStatus(QStringLiteral("Procesando el Zoom ") + m_picFile);
    {
        BusyCursor busy;
        // Before the first composition nothing is resized, but the status is still shown and
        // cleared.
        if (m_pageReady) {
            QSize shown(m_settings.PageWidth, m_settings.PageHeight);
            // At zoom 1 the page keeps its own size, for example 816 × 1056 pixels. At 20% that
            // page becomes 163 × 211, since 816 × 0.2 = 163.2 and 1056 × 0.2 = 211.2, both
            // rounded.
            if (m_settings.ZoomFactor != 1.0f)
                shown = QSize(roundHalfEven(m_settings.PageWidth * double(factor)),
                              roundHalfEven(m_settings.PageHeight * double(factor)));
            imgPrinted->resize(shown);
            // The zoomed page gets a 200-pixel border, and the image is centred on the resized
            // canvas before the bars are recomputed.
            picBack->resize(shown + QSize(kBackBorderZoomed, kBackBorderZoomed));
            imgPrinted->move(CenterOffset(shown.width(), picBack->width()),
                             CenterOffset(shown.height(), picBack->height()));
            SetScrollBars(picBack->width(), picBack->height(), picArea->width(), picArea->height());
        }
    }
    lblPrintStatus->clear();
}

void frmPrintPreview::SetScrollBars(int cw, int ch, int vw, int vh)
{
    const auto setBar = [](QScrollBar* bar, int content, int view) {
        // A bar is needed only when the content is strictly larger than the view. For example,
        // content of 1016 in a view of 531 gives a maximum of 485, while equal sizes hide the bar.
        const bool needed = view < content;
        // The maximum is capped at 32767 and is 0 when the bar is unused. Lowering the maximum
        // pulls the bar's value down with it, and the valueChanged handlers move picBack to match.
        bar->setMaximum(needed ? std::min(content - view, 32767) : 0);
        bar->setVisible(needed);
        bar->setEnabled(needed);
    };
    setBar(hslPicArea, cw, vw);
    setBar(vslPicArea, ch, vh);
}

void frmPrintPreview::setStatus(const QString& text)
{
    lblPrintStatus->setText(text);
    // Painted now, before the work: no other event runs meanwhile, so no click starts another
    // operation before this one ends.
    lblPrintStatus->repaint();
}

void frmPrintPreview::chooseZoom(int index)
{
    // An index of -1 (nothing chosen) or one beyond the list is ignored.
    if (index < 0 || index >= int(std::size(kZoomEntries)))
        return;
    m_settings.ZoomFactor = kZoomEntries[index].factor;
    ApplyZoom(m_settings.ZoomFactor);
}

void frmPrintPreview::showSwitch(ImageControl* image, int16_t flag)
{
    // Appearance 1 stands for an option that is on, 0 for one that is off.
    image->setAppearance(flag ? 1 : 0);
}

void frmPrintPreview::toggleSwitch(ImageControl* image, int16_t& flag)
{
    // The current appearance decides the new state: it is flipped and the flag follows it. The
    // page is then composed again and shown at the current zoom.
    const bool raised = image->Appearance() == 1;
    image->setAppearance(raised ? 0 : 1);
    flag = raised ? 0 : 1;
    ComposePage(m_imgTemp, m_imgTemp.width(), m_imgTemp.height());
    // ComposePage leaves imgPrinted at the composed size, so the chosen zoom has to be applied
    // again.
    ApplyZoom(m_settings.ZoomFactor);
}

void frmPrintPreview::setup()
{
    // The callback returns only after the setup window closes. Without a callback, the page is
    // still rebuilt.
    if (m_openSetup)
        m_openSetup(this);
    // SetupPage turns the page size back into pixels after the setup window wrote inches there. It
    // recomposes with any new margins and resets to the 100% sizes, which ApplyZoom then replaces
    // with the chosen zoom.
    SetupPage();
    ApplyZoom(m_settings.ZoomFactor);
}

void frmPrintPreview::print()
{
    setStatus(QStringLiteral("Imprimiendo ") + m_picFile);
    Status printed;
    {
        BusyCursor busy;
        // Prints the picture at its own size, using the layout and the composed page from the last
        // ComposePage.
        printed = pageprinting::printPage(m_printer, m_imgTemp, m_layout, m_composed);
    }
    lblPrintStatus->clear();
    // A failure is logged and shown to the user; a success shows nothing beyond the cleared
    // status.
    if (!printed) {
        failure::told(lcPrint(), "printing the picture", m_picFile, printed.error());
        m_messages.MsgBox(printed.error().message(), msgbox::Buttons::Ok, msgbox::Icon::Exclamation);
    }
}

void frmPrintPreview::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only on the first showing are the bars recomputed, using the sizes the widgets have once the
    // dialog is visible.
    if (!m_shownOnce) {
        m_shownOnce = true;
        SetScrollBars(picBack->width(), picBack->height(), picArea->width(), picArea->height());
    }
}
