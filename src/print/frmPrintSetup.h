#pragma once

#include "contracts/MainState.h"
#include "platform/CommonDialog.h"

#include <QDialog>

class FileDialogs;
class MessageBoxes;
class Printer;
class QLabel;
class QLineEdit;
class QPushButton;

// The manual print setup window: the printer's values as texts, the printer dialog, and the four
// page margins in inches. "Aceptar" (also Esc) stores the margins in pixels; the close box
// stores nothing.
class frmPrintSetup : public QDialog {
    Q_OBJECT
public:
    frmPrintSetup(Printer& printer, FileDialogs& dialogs, MessageBoxes& messages, PrintSettings& settings,
                  QWidget* mainWindow);

    // The load steps: place, page size, margin boxes, then the printer texts.
    void Load();

    QString PrinterName() const;
    // Also recomputes PageWidth and PageHeight in whole inches.
    QString PrinterPaperSize();
    QString PrinterPaperBin() const;
    QString PrinterQuality() const;
    QString PrinterOrientation() const;

    QLabel* lblPrinterName = nullptr;
    QLineEdit* txtPrinterName = nullptr;
    QLabel* lblPaperSize = nullptr;
    QLineEdit* txtPaperSize = nullptr;
    QLabel* lblPaperBin = nullptr;
    QLineEdit* txtPaperBin = nullptr;
    QLabel* lblQuality = nullptr;
    QLineEdit* txtQuality = nullptr;
    QLabel* lblOrientation = nullptr;
    QLineEdit* txtOrientation = nullptr;
    QLabel* lblLeft = nullptr;
    QLineEdit* txtLeft = nullptr;
    QLabel* lblRight = nullptr;
    QLineEdit* txtRight = nullptr;
    QLabel* lblTop = nullptr;
    QLineEdit* txtTop = nullptr;
    QLabel* lblBottom = nullptr;
    QLineEdit* txtBottom = nullptr;
    QPushButton* cmdPrinter = nullptr;
    QPushButton* cmdOkay = nullptr;
    CommonDialog cdlSetPrinter;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildLayout();
    void computePageInches();
    void refreshPrinterTexts();
    void marginChanged(QLineEdit* box);
    void choosePrinter();
    void accept() override;

    Printer& m_printer;
    MessageBoxes& m_messages;
    PrintSettings& m_settings;
    QWidget* m_mainWindow;
};
