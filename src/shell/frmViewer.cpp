#include "shell/frmViewer.h"

#include "pictures/PictureViews.h"
#include "platform/Clipboard.h"
#include "platform/ImageControl.h"
#include "platform/PictureBox.h"
#include "platform/QuitFlag.h"
#include "platform/StatusLine.h"
#include "platform/Units.h"
#include "platform/WindowHelpers.h"
#include "shell/wiring/ExplorerWiring.h"
#include "viewer/ViewerPanel.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>

// The icons live in a static library, whose resource registration the linker would drop.
static void initResources()
{
    Q_INIT_RESOURCE(resources);
}

frmViewer::frmViewer(const Services& services, const QString& commandLine, QWidget* parent, PictureDecoder decoder)
    : QMainWindow(parent), services(services), m_pool(std::move(decoder)),
      m_exitHandler([] { QCoreApplication::exit(0); })
{
    initResources();
    setObjectName(QStringLiteral("frmViewer"));
    // Pictures decoded from now on are drawn in the display's colours; those shown keep theirs
    // until they are read again.
    m_pool.screen().set(m_display.output());
    connect(&m_display, &DisplayProfile::changed, this, [this] { m_pool.screen().set(m_display.output()); });
    // A fixed window: a title and a close box, no maximise button and no resizing.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Nimbora"));
    buildLayout();
    buildMenus();
    registerModeItems();
    connectModeCommands();
    installFeatures();
    initialize(commandLine);
    // Fixed at the size its contents ask for: it changes only when the status bar needs a
    // second line for a long text.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    windows::placeWindow(this, QPoint(units::twipsToPixels(45), units::twipsToPixels(615)));
}

frmViewer::~frmViewer() = default;

void frmViewer::registerModeItem(QObject* item)
{
    if (item && !item->objectName().isEmpty())
        m_modeItems.insert(item->objectName(), item);
}

void frmViewer::registerModeItems()
{
    for (const ModeRow& row : m_modeTable.rows()) {
        for (const QString& name : row.items) {
            if (QObject* item = findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
                registerModeItem(item);  // actions
            else if (QObject* widget = centre->findChild<QObject*>(name))
                registerModeItem(widget);
        }
    }
}

void frmViewer::connectModeCommands()
{
    connect(Cmdnorm, &QPushButton::clicked, this, &frmViewer::switchNormal);
    connect(mnuthum, &QAction::triggered, this, &frmViewer::switchMini);
    connect(Command17, &QPushButton::clicked, this, &frmViewer::switchMini);
    connect(mnuexp, &QAction::triggered, this, &frmViewer::switchExplora);
    connect(Command18, &QPushButton::clicked, this, &frmViewer::switchExplora);
    connect(mnushow, &QAction::triggered, this, &frmViewer::switchShow);
    connect(Cmdsow, &QPushButton::clicked, this, &frmViewer::switchShow);
    connect(Cmdnave, &QPushButton::clicked, this, &frmViewer::switchNavega);
    connect(mnuhvwb, &QAction::triggered, this, &frmViewer::switchNavega);
    connect(mnuqui, &QAction::triggered, this, &frmViewer::leaveMini);
    connect(mnuqme, &QAction::triggered, this, &frmViewer::leaveExplora);
    connect(mnuqms, &QAction::triggered, this, &frmViewer::leaveShow);
    connect(mnuSalir, &QAction::triggered, this, &frmViewer::exitProgram);
}

NormalPicture& frmViewer::current()
{
    return viewer->picture;
}

void frmViewer::applyColumn(ModeColumn column)
{
    // A view left drops its load under way. The Normal switch leaves every view but the Normal
    // one, whose picture brings it: a walk's whole picture goes on after its quick look.
    services.views.dropLoads(column == ModeColumn::Normal && viewer ? &viewer->picture.model() : nullptr);
    m_modeTable.apply(column, m_modeItems);
}

void frmViewer::switchNormal()
{
    applyColumn(ModeColumn::Normal);
    m_state.stopThumbs = true;
}

void frmViewer::switchMini()
{
    // Building starts only when a folder is chosen in the thumbnail view.
    applyColumn(ModeColumn::Mini);
}

void frmViewer::switchExplora()
{
    applyColumn(ModeColumn::Explora);
    m_state.stopThumbs = true;
}

void frmViewer::switchShow()
{
    applyColumn(ModeColumn::Show);
    m_state.stopThumbs = true;
}

void frmViewer::switchNavega()
{
    applyColumn(ModeColumn::Navega);
    m_state.stopThumbs = true;
    viewer->picture.setPicFile(QString());
    setCaption(QStringLiteral("Nimbora[") + viewer->picture.picFile() + QStringLiteral("]"));
}

void frmViewer::pictureCommandsOff()
{
    applyColumn(ModeColumn::PictureOff);
}

void frmViewer::leaveMini()
{
    applyColumn(ModeColumn::LeaveMini);
    m_state.stopThumbs = true;
    switchNormal();
}

void frmViewer::leaveExplora()
{
    applyColumn(ModeColumn::LeaveExplora);
}

void frmViewer::leaveShow()
{
    applyColumn(ModeColumn::LeaveShow);
}

void frmViewer::setCaption(const QString& caption)
{
    setWindowTitle(caption);
}

QString frmViewer::caption() const
{
    return windowTitle();
}

void frmViewer::refreshPasteEntry()
{
    mnuPaste->setEnabled(ClipboardHasPicture(services.clipboard));
}

void frmViewer::initialize(const QString& commandLine)
{
    if (!commandLine.isEmpty())
        wiring::startExplorer(*explorerPanel, *this, services.messages, commandLine);
    viewer->picture.setPicFile(QString());
    for (QWidget* w :
         {static_cast<QWidget*>(cmdShrinkToFit), static_cast<QWidget*>(cmdZoomIn), static_cast<QWidget*>(lblZoomFactor),
          static_cast<QWidget*>(hslZoomFactor), static_cast<QWidget*>(cmdZoomOut), static_cast<QWidget*>(cmdRestore),
          static_cast<QWidget*>(cmdSave), static_cast<QWidget*>(cmdPrint)})
        w->setEnabled(false);
    for (QAction* a : {mnuSaveAs, mnuClose, mnuPrint})
        a->setEnabled(false);
    m_settings.ZoomStep = 0.05f;
    refreshPasteEntry();
    PrintSettings& print = m_settings.print;
    print.MarginLeft = print.MarginRight = print.MarginTop = print.MarginBottom = 50;
    print.LayoutFull = print.LayoutCenter = print.LayoutProportion = 0;
}

void frmViewer::exitProgram()
{
    // Ends the run at once: other windows go with the process, without their closing questions,
    // and a loop running under this call stops before its next step. The windows go at once too;
    // the process itself ends when the desktop's clipboard manager has taken what was copied.
    services.quitting.raise();
    services.views.dropLoads();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            window->hide();
    }
    services.clipboard.handOver([self = QPointer<frmViewer>(this)] {
        if (self)
            self->m_exitHandler();
    });
}

void frmViewer::closeEvent(QCloseEvent* event)
{
    // Not a close: the last window closed would end the event loop before the handover.
    event->ignore();
    exitProgram();
}
