#pragma once

#include "contracts/MainState.h"
#include "contracts/Services.h"
#include "contracts/ShellPort.h"
#include "pictures/PicturePool.h"
#include "platform/DisplayProfile.h"
#include "shell/ModeTable.h"
#include "viewer/NormalPicture.h"
#include "viewer/PictureSurface.h"

#include <QHash>
#include <QMainWindow>
#include <functional>
#include <memory>

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollBar;
class QTimer;
class PanelStatusBar;
class StatusLine;

// The program's one permanent window: its controls at their design places, the menu bar,
// the mode switches and start-up. Features fill the views and connect the commands
// (installFeatures); the window itself only owns layout, modes and exit.
class frmViewer : public QMainWindow, public ShellPort {
    Q_OBJECT
public:
    // commandLine is the whole argument string, empty when started without one. Every view
    // decodes through `decoder` (tests put stand-ins there).
    frmViewer(const Services& services, const QString& commandLine, QWidget* parent = nullptr,
              PictureDecoder decoder = decodePicture);
    ~frmViewer() override;

    // ShellPort
    void switchNormal() override;
    void switchMini() override;
    void switchExplora() override;
    void switchShow() override;
    void switchNavega() override;
    void pictureCommandsOff() override;
    void leaveMini() override;
    void leaveExplora() override;
    void leaveShow() override;
    void setCaption(const QString& caption) override;
    QString caption() const override;
    void refreshPasteEntry() override;

    MainState& state() { return m_state; }
    // The Normal view's picture.
    NormalPicture& current();
    ProgramSettings& settings() { return m_settings; }
    // The views' decode pool (tests and benchmarks wait for it).
    PicturePool& pool() { return m_pool; }
    // How "Salir" ends the run; tests replace it.
    void setExitHandler(std::function<void()> handler) { m_exitHandler = std::move(handler); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    void buildMenus();
    void connectModeCommands();
    void registerModeItems();
    // Items the mode table writes, also those a panel builds (lblDimensions).
    void registerModeItem(QObject* item);
    // Hands each feature's wiring (src/shell/wiring/) the controls and services it uses.
    void installFeatures();
    void initialize(const QString& commandLine);
    void exitProgram();
    void applyColumn(ModeColumn column);

    // Picture tools (flmButtom)
    QFrame* flmButtom = nullptr;
    QPushButton* cmdOpen = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdZoomOut = nullptr;
    QPushButton* cmdZoomIn = nullptr;
    QPushButton* cmdRestore = nullptr;
    QPushButton* cmdShrinkToFit = nullptr;
    QLabel* lblZoomFactor = nullptr;
    QScrollBar* hslZoomFactor = nullptr;
    QPushButton* Command1 = nullptr;   // "Abrir Gif 's"
    QPushButton* Command3 = nullptr;   // "Parar Gif"
    QPushButton* Command2 = nullptr;   // "Continuar Gif 's"
    QPushButton* Command12 = nullptr;  // stop a thumbnail load

    // View modes (Frame5)
    QGroupBox* Frame5 = nullptr;
    QPushButton* Command17 = nullptr;
    QPushButton* Command18 = nullptr;
    QPushButton* Cmdsow = nullptr;
    QPushButton* Cmdnorm = nullptr;
    QPushButton* Cmdnave = nullptr;

    // Web address (Frame2)
    QGroupBox* Frame2 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command5 = nullptr;

    // Bottom left (Frame3, Frame4)
    QFrame* Frame3 = nullptr;
    QPushButton* Command6 = nullptr;
    QGroupBox* Frame4 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command11 = nullptr;
    QPushButton* Command14 = nullptr;
    QPushButton* Command10 = nullptr;
    QPushButton* Commandc = nullptr;

    // Bottom right (Frame1)
    QFrame* Frame1 = nullptr;
    QPushButton* atras = nullptr;
    QPushButton* adelante = nullptr;
    QPushButton* parar = nullptr;
    QPushButton* actualizar = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QPushButton* Command19 = nullptr;
    PanelStatusBar* StatusBar1 = nullptr;
    QPushButton* Command13 = nullptr;
    QPushButton* Command16 = nullptr;

    // Views
    QWidget* centre = nullptr;  // the area below the menu bar that holds every control
    QFrame* picArea = nullptr;
    PictureSurface* picDest = nullptr;
    QScrollBar* hslPicDest = nullptr;
    QScrollBar* vslPicDest = nullptr;
    QFrame* Framethumb = nullptr;
    QFrame* Frameexplora = nullptr;
    QFrame* Frameshow = nullptr;
    QWidget* WebBrowser1 = nullptr;  // the place of the browser; the engine is created inside on first use

    // Other controls
    QLabel* lblStatus = nullptr;
    PanelStatusBar* sbrMain = nullptr;
    std::unique_ptr<StatusLine> statusLine;  // lblStatus, mirrored in sbrMain's third panel
    QLineEdit* Textpropi = nullptr;
    QTimer* Timer1 = nullptr;

    // Menus
    QMenu* mnuFile = nullptr;
    QMenu* mnuEdit = nullptr;
    QMenu* mnuvis = nullptr;
    QMenu* mnuOptions = nullptr;
    QMenu* mnueditores = nullptr;
    QMenu* mnuGraficos = nullptr;
    QMenu* mnuSonido = nullptr;
    QMenu* mnuchat = nullptr;
    QMenu* mnuSis = nullptr;
    QMenu* mnuayuda = nullptr;

    QAction* mnuOpen = nullptr;
    QAction* mniimagenesforma = nullptr;
    QAction* mnuSaveAs = nullptr;
    QAction* mnuClose = nullptr;
    QAction* mnuPrint = nullptr;
    QAction* mnuPageSetup = nullptr;
    QAction* mnuSonidosWAV = nullptr;
    QAction* mnuCargar = nullptr;
    QAction* mnupropi = nullptr;
    QAction* mnuSalir = nullptr;
    QAction* mnuCopy = nullptr;
    QAction* mnuCut = nullptr;
    QAction* mnuPaste = nullptr;
    QAction* mnuthum = nullptr;
    QAction* View1 = nullptr;
    QAction* mnuparar = nullptr;
    QAction* mnuqui = nullptr;
    QAction* mnuexp = nullptr;
    QAction* mnuqme = nullptr;
    QAction* mnushow = nullptr;
    QAction* mnuinishow = nullptr;
    QAction* mnuqms = nullptr;
    QAction* mnuhvwb = nullptr;
    QAction* mnuZoomIn = nullptr;
    QAction* mnuZoomOut = nullptr;
    QAction* mnugvert = nullptr;
    QAction* mnurestore = nullptr;
    QAction* mnuShrinkToFit = nullptr;
    QAction* mnuGiraIzq = nullptr;
    QAction* mnuGiraDer = nullptr;
    QAction* mnuGira180 = nullptr;
    QAction* mnuVolteaH = nullptr;
    QAction* mnuVolteaV = nullptr;
    QAction* mnuPapelera = nullptr;
    QAction* mnuDeshacer = nullptr;

    Services services;

    // The panels the window itself calls after building them.
    class ExplorerPanel* explorerPanel = nullptr;
    class ViewerPanel* viewer = nullptr;  // child of the window
    class PrintCommands* printCommands = nullptr;

    // Every view decodes on this pool; each view's picture lives in its own model.
    PicturePool m_pool;
    // What the pool converts the pictures drawn on screen to.
    DisplayProfile m_display;
    ModeTable m_modeTable;
    QHash<QString, QObject*> m_modeItems;
    MainState m_state;
    ProgramSettings m_settings;
    std::function<void()> m_exitHandler;
};
