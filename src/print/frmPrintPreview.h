#pragma once

#include "contracts/MainState.h"
#include "print/PageLayout.h"

#include <QDialog>
#include <QImage>
#include <functional>

class ImageControl;
class MessageBoxes;
class PictureBox;
class Printer;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QScrollBar;

// The print preview: composes the Normal picture onto a page of screen pixels with the margins
// and the three layout switches, shows it at a zoom in a scrollable area, and prints it.
class frmPrintPreview : public QDialog {
    Q_OBJECT
public:
    // openSetup opens the print setup window modally over the given window.
    frmPrintPreview(Printer& printer, MessageBoxes& messages, PrintSettings& settings, const QImage& picture,
                    const QString& picFile, QWidget* mainWindow, std::function<void(QWidget*)> openSetup);

    // The load steps: zoom 1, place, zoom list, switch looks, then SetupPage.
    void Load();
    void SetupPage();
    void ComposePage(const QImage& picture, int32_t width, int32_t height);
    void ApplyZoom(float factor);
    void SetScrollBars(int cw, int ch, int vw, int vh);
    static int32_t CenterOffset(double inner, double outer) { return pagelayout::CenterOffset(inner, outer); }

    bool PageReady() const { return m_pageReady; }
    const PageLayout& layout() const { return m_layout; }
    QImage composedPage() const { return m_composed; }

    QPushButton* cmdClose = nullptr;
    QPushButton* cmdSetup = nullptr;
    QPushButton* cmdPrint = nullptr;
    ImageControl* imgzoom = nullptr;
    QComboBox* cboZoom = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    ImageControl* imgFull = nullptr;
    ImageControl* imgProportion = nullptr;
    ImageControl* imgCenter = nullptr;
    QFrame* picArea = nullptr;
    QWidget* picBack = nullptr;
    PictureBox* picPaper = nullptr;
    ImageControl* imgPrinted = nullptr;
    QScrollBar* vslPicArea = nullptr;
    QScrollBar* hslPicArea = nullptr;
    QLabel* lblPrintStatus = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildLayout();
    void setStatus(const QString& text);
    void chooseZoom(int index);
    void toggleSwitch(ImageControl* image, int16_t& flag);
    void showSwitch(ImageControl* image, int16_t flag);
    void setup();
    void print();

    Printer& m_printer;
    MessageBoxes& m_messages;
    PrintSettings& m_settings;
    QImage m_imgTemp;  // the picture to print, at its own size
    QString m_picFile;
    QWidget* m_mainWindow;
    std::function<void(QWidget*)> m_openSetup;
    bool m_pageReady = false;
    bool m_shownOnce = false;
    PageLayout m_layout;
    QImage m_composed;
};
