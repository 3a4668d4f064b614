/*
 * Runs the manual print setup dialog. Load turns the stored margins from pixels into inch texts
 * and fills the read-only printer texts. Each edit of a margin box is tidied and checked against
 * the page size in whole inches, which this dialog writes into PageWidth and PageHeight. accept
 * converts the four boxes back to pixels in the settings. The printer button runs the printer
 * dialog and then shows the texts of whatever printer is current.
 */
#include "print/frmPrintSetup.h"

#include "platform/MessageBoxes.h"

#include "pictures/FailureLog.h"
#include "platform/DesignLook.h"
#include "platform/Printer.h"
#include "platform/Units.h"
#include "platform/WindowHelpers.h"
#include "platform/WrapButton.h"
#include "print/MarginText.h"
#include "print/PrintLog.h"
#include "print/PrinterTexts.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

using designlook::place;

frmPrintSetup::frmPrintSetup(Printer& printer, FileDialogs& dialogs, MessageBoxes& messages, PrintSettings& settings,
                             QWidget* mainWindow)
    : QDialog(mainWindow,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      cdlSetPrinter(dialogs, this), m_printer(printer), m_messages(messages), m_settings(settings),
      m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("frmPrintSetup"));
    setWindowTitle(QStringLiteral("Nimbora : Configurar Impresión Manualmente"));
    setFixedSize(units::twipsRect(0, 0, 6225, 3090).size());
    designlook::setLook(this, designlook::Look::Surface);
    designlook::setFont(this, QStringLiteral("MS Sans Serif"), 8.25, false);
    buildLayout();
    cdlSetPrinter.CancelError = true;
}

void frmPrintSetup::buildLayout()
{
    // Labels are 465 twips high, wrap their text and align it to the top left of their rectangle.
    auto label = [this](const char* name, const QString& text, int left, int top, int width) {
        auto* l = place(new QLabel(text, this), name, left, top, width, 465);
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return l;
    };
    // Every text box is 285 twips high, with a white background and 8.25-point Arial; only the
    // four margin boxes are editable.
    auto box = [this](const char* name, const QString& tip, int left, int top, int width, bool readOnly) {
        auto* b = place(new QLineEdit(this), name, left, top, width, 285);
        b->setReadOnly(readOnly);
        b->setToolTip(tip);
        designlook::setBackground(b, colors::kWhite);
        designlook::setFont(b, QStringLiteral("Arial"), 8.25, false);
        return b;
    };

    lblPrinterName = label("lblPrinterName", QStringLiteral("Nombre Impresora"), 60, 105, 1000);
    txtPrinterName = box("txtPrinterName", QStringLiteral("Current Seleted Printer"), 1080, 120, 3555, true);
    lblPaperSize = label("lblPaperSize", QStringLiteral("Tamaño papel"), 60, 630, 1000);
    txtPaperSize = box("txtPaperSize", QStringLiteral("Current Selected Paper Size"), 1080, 600, 2475, true);
    designlook::setFont(txtPaperSize, QStringLiteral("Arial"), 6.75, false);
    lblPaperBin = label("lblPaperBin", QStringLiteral("Papel Bin..."), 60, 1200, 1000);
    txtPaperBin = box("txtPaperBin", QStringLiteral("Current Selected Paper Bin "), 1080, 1200, 2475, true);
    lblQuality = label("lblQuality", QStringLiteral("Calidad"), 60, 1680, 1000);
    txtQuality = box("txtQuality", QStringLiteral("Current Selected Print Quality"), 1080, 1680, 2475, true);
    lblOrientation = label("lblOrientation", QStringLiteral("Orientación"), 60, 2160, 1000);
    txtOrientation = box("txtOrientation", QString(), 1080, 2160, 2475, true);

    lblLeft = label("lblLeft", QStringLiteral("Margen Izquierdo"), 3735, 570, 1290);
    txtLeft = box("txtLeft", QStringLiteral("Set Left Margin"), 5040, 555, 1050, false);
    lblRight = label("lblRight", QStringLiteral("Margen Derecho"), 3735, 1080, 1290);
    txtRight = box("txtRight", QStringLiteral("Set Right Margin"), 5040, 1035, 1050, false);
    lblTop = label("lblTop", QStringLiteral("Margen Superior"), 3735, 1560, 1290);
    txtTop = box("txtTop", QStringLiteral("Set Top Margin"), 5040, 1545, 1050, false);
    lblBottom = label("lblBottom", QStringLiteral("Margen Inferior"), 3735, 2070, 1290);
    txtBottom = box("txtBottom", QStringLiteral("Set Bottom Margin"), 5040, 2040, 1050, false);

    cmdPrinter =
        place(new WrapButton(QStringLiteral("Configuración Impresora"), this), "cmdPrinter", 4800, 0, 1305, 525);
    cmdPrinter->setToolTip(QStringLiteral("Configurar Impresora"));
    designlook::commandFace(cmdPrinter, 8.25, true);
    cmdOkay = place(new WrapButton(QStringLiteral("Aceptar"), this), "cmdOkay", 2400, 2610, 1365, 450);
    designlook::commandFace(cmdOkay, 8.25, true);

    // Every change of a margin box's text, whether typed or set in code, runs marginChanged for
    // that box.
    for (QLineEdit* b : {txtLeft, txtRight, txtTop, txtBottom})
        connect(b, &QLineEdit::textChanged, this, [this, b] { marginChanged(b); });
    connect(cmdPrinter, &QPushButton::clicked, this, &frmPrintSetup::choosePrinter);
    // Connected to the override below, so the margins are stored before the dialog closes.
    connect(cmdOkay, &QPushButton::clicked, this, &frmPrintSetup::accept);
}

void frmPrintSetup::Load()
{
    if (m_mainWindow)
        windows::placeWindow(this, m_mainWindow->frameGeometry().topLeft());
    // The page inches must be set before the margin texts. Each setText below runs marginChanged,
    // which checks the margins against PageWidth and PageHeight.
    computePageInches();
    const auto inches = [](int32_t pixels) {
        // Margins are held in pixels, and kPixelsPerInch pixels make one inch in the text.
        return margintext::generalText(float(double(pixels) / units::kPixelsPerInch));
    };
    txtLeft->setText(inches(m_settings.MarginLeft));
    txtRight->setText(inches(m_settings.MarginRight));
    txtTop->setText(inches(m_settings.MarginTop));
    txtBottom->setText(inches(m_settings.MarginBottom));
    refreshPrinterTexts();
}

QString frmPrintSetup::PrinterName() const
{
    return printertexts::printerNameText(m_printer);
}

QString frmPrintSetup::PrinterPaperSize()
{
    // Recomputed on each call, so the size shown matches the printer's current page. As a side
    // effect, this writes inches into the shared settings.
    computePageInches();
    return printertexts::paperSizeText(m_printer.PaperSize(), m_settings.PageWidth, m_settings.PageHeight);
}

QString frmPrintSetup::PrinterPaperBin() const
{
    return printertexts::paperBinText(m_printer.PaperBin());
}

QString frmPrintSetup::PrinterQuality() const
{
    return printertexts::qualityText(m_printer.PrintQuality());
}

QString frmPrintSetup::PrinterOrientation() const
{
    return printertexts::orientationText(m_printer.Orientation());
}

void frmPrintSetup::computePageInches()
{
    // Whole inches, with halves rounded to even, replace whatever PageWidth and PageHeight held
    // before, including the pixel sizes the preview keeps there.
    m_settings.PageWidth = printertexts::wholeInches(m_printer.Width());
    m_settings.PageHeight = printertexts::wholeInches(m_printer.Height());
}

void frmPrintSetup::refreshPrinterTexts()
{
    txtPrinterName->setText(PrinterName());
    txtOrientation->setText(PrinterOrientation());
    txtQuality->setText(PrinterQuality());
    txtPaperBin->setText(PrinterPaperBin());
    txtPaperSize->setText(PrinterPaperSize());
    // The cursor is put at 0 so that a text longer than its box shows its beginning.
    txtPrinterName->setCursorPosition(0);
    txtPaperSize->setCursorPosition(0);
}

// Runs on every change of a margin box, typed or set here; setting a changed text runs it again
// (the box emits textChanged only when its text really changes), and that run finds it in form.
void frmPrintSetup::marginChanged(QLineEdit* box)
{
    // The box's text is replaced by the text of its leading number when the two differ. That
    // happens before the check, so the check reads tidy values.
    const QString inForm = margintext::generalText(margintext::leadingNumber(box->text()));
    if (box->text() != inForm)
        box->setText(inForm);

    const bool horizontal = box == txtLeft || box == txtRight;
    QLineEdit* first = horizontal ? txtLeft : txtTop;
    QLineEdit* second = horizontal ? txtRight : txtBottom;
    // Left and right are checked against the page width, top and bottom against its height, all in
    // whole inches.
    const double page = horizontal ? m_settings.PageWidth : m_settings.PageHeight;
    // For example, on an 8-inch-wide page with a left margin of 5, typing 4 on the right gives 8 −
    // 5 − 4 = −1. A message is shown and the right box is set to 0. Margins that exactly fill the
    // page pass.
    if (page - margintext::leadingNumber(first->text()) - margintext::leadingNumber(second->text()) < 0) {
        m_messages.MsgBox(QStringLiteral("Margenes Invalidos por favor verifique"), msgbox::Buttons::Ok,
                          msgbox::Icon::Information);
        // Only the box just changed is reset, and setting it runs this check again with 0.
        box->setText(QStringLiteral("0"));
    }
}

void frmPrintSetup::choosePrinter()
{
    // The printer dialog's result goes to failure::stepOver with the text below. The printer texts
    // are refreshed whatever the result.
    failure::stepOver(lcPrint(), cdlSetPrinter.ShowPrinter(m_printer),
                      "choosing a printer (cancelled is no error: the printer's values are shown again either way)");
    refreshPrinterTexts();
    // The page inches are recomputed, so later margin checks use the page of the printer now
    // chosen.
    computePageInches();
}

void frmPrintSetup::accept()
{
    const auto pixels = [](const QLineEdit* box) {
        // A margin beyond a thousand inches is no margin any page has; holding it there keeps the
        // pixel arithmetic of the preview in range.
        const float inches = float(std::clamp(margintext::leadingNumber(box->text()), -1000.0, 1000.0));
        // For example, 0.5 inch becomes half of kPixelsPerInch pixels, with a half pixel rounded
        // to the even neighbour.
        return units::roundHalfEven(double(inches) * units::kPixelsPerInch);
    };
    m_settings.MarginLeft = pixels(txtLeft);
    m_settings.MarginRight = pixels(txtRight);
    m_settings.MarginTop = pixels(txtTop);
    m_settings.MarginBottom = pixels(txtBottom);
    // The base accept closes the dialog as accepted, after all four margins are stored.
    QDialog::accept();
}

void frmPrintSetup::keyPressEvent(QKeyEvent* event)
{
    // Esc presses "Aceptar"; only the close box leaves without storing.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Clicking the button runs accept, so Esc stores the margins. QDialog's own handling of
        // Esc would reject the dialog without storing them.
        cmdOkay->click();
        return;
    }
    // Other keys, and Esc with modifiers, get QDialog's usual handling.
    QDialog::keyPressEvent(event);
}
