#include "viewer/OpenCloseCommands.h"

#include "contracts/ShellPort.h"
#include "pictures/FailureLog.h"
#include "pictures/PictureDocument.h"
#include "pictures/PicturePool.h"
#include "pictures/PictureViews.h"
#include "pictures/Pictures.h"
#include "pictures/ReadAhead.h"
#include "platform/BusyCursor.h"
#include "platform/BusyWhileLoading.h"
#include "platform/CommonDialog.h"
#include "platform/MessageBoxes.h"
#include "viewer/NormalPicture.h"
#include "viewer/PictureView.h"
#include "viewer/ViewerLog.h"

#include <QLineEdit>

OpenCloseCommands::OpenCloseCommands(NormalPicture& picture, PictureView& view, CommonDialog& cdlOpen,
                                     QLineEdit& Textpropi, ShellPort& shell, MessageBoxes& messages, PicturePool& pool,
                                     PictureViews* views, QObject* parent)
    : QObject(parent), m_picture(picture), m_view(view), m_cdlOpen(cdlOpen), m_Textpropi(Textpropi), m_shell(shell),
      m_messages(messages), m_views(views),
      // Neighbours may hold a quarter of what decodes may hold together.
      m_readAhead(std::make_unique<ReadAhead>(pool, pictures::kDecodeLimitBytes / 4))
{
    PictureModel& model = m_picture.model();
    connect(&model, &PictureModel::changed, this, &OpenCloseCommands::modelChanged);
    connect(&model, &PictureModel::failed, this, &OpenCloseCommands::loadFailed);
    new BusyWhileLoading(model);
    connect(&model, &PictureModel::dropped, this, [this] {
        m_wholeLater.stop();
        m_request = Request();
    });
    m_wholeLater.setSingleShot(true);
    m_wholeLater.setInterval(kPauseMs);
    connect(&m_wholeLater, &QTimer::timeout, this, &OpenCloseCommands::startWhole);
    // A command that needs the whole picture of the quick look shown does not wait for a pause.
    connect(&m_picture, &NormalPicture::wholeWanted, this, [this] {
        if (m_wholeLater.isActive()) {
            m_wholeLater.stop();
            startWhole();
        }
    });
}

OpenCloseCommands::~OpenCloseCommands() = default;

void OpenCloseCommands::dropOtherLoads()
{
    if (m_views)
        m_views->dropLoads();
    else
        cancelLoad();
}

void OpenCloseCommands::Open()
{
    // Pressed: whatever was loading is left, before the dialog shows.
    dropOtherLoads();
    const QString shownName = m_cdlOpen.FileName;
    if (!m_cdlOpen.ShowOpen())
        return;  // cancelled: the picture, the mode and the caption stay
    // The dialog's name is the file shown (the properties describe it) until the chosen one is.
    const QString chosen = std::exchange(m_cdlOpen.FileName, shownName);
    start(chosen, {});
}

void OpenCloseCommands::OpenPath(const QString& path)
{
    dropOtherLoads();
    start(path, {});
}

void OpenCloseCommands::OpenQuietly(const QString& path, std::function<void(const Status&)> done)
{
    const bool fast = m_lastStep.isValid() && m_lastStep.elapsed() < m_fastStepMs;
    m_lastStep.start();
    m_wholeLater.stop();
    PictureModel& model = m_picture.model();
    std::shared_ptr<PictureDocument> ahead = m_readAhead->take(path);
    // Read ahead and decoded: shown now, no quick look needed.
    if (!ahead || ahead->isLoading())
        model.preview(path, PictureRequest::firstLookAt(m_view.visibleExtent()));
    if (ahead) {
        adoptReadAhead(std::move(ahead), path, std::move(done));
        return;
    }
    m_request = Request{{}, path, false, std::move(done)};
    if (!fast) {
        startWhole();
        return;
    }
    // The step before will not be looked at whole: its decode gives its place to the looks.
    model.dropLoad();
    m_wholeLater.start();
}

void OpenCloseCommands::startWhole()
{
    std::shared_ptr<PictureDocument> document = m_picture.model().load(m_request.path);
    m_request.document = document;
}

void OpenCloseCommands::adoptReadAhead(std::shared_ptr<PictureDocument> ahead, const QString& path,
                                       std::function<void(const Status&)> done)
{
    // Decoding ahead goes on, now at the view's priority; a decoded one lands at once.
    m_request = Request{ahead, path, true, std::move(done)};
    m_picture.model().adopt(std::move(ahead));
}

void OpenCloseCommands::start(const QString& path, std::function<void(const Status&)> done)
{
    m_wholeLater.stop();
    if (std::shared_ptr<PictureDocument> ahead = m_readAhead->take(path)) {
        adoptReadAhead(std::move(ahead), path, std::move(done));
        return;
    }
    m_request = Request{{}, path, false, std::move(done)};
    // A camera RAW shows the camera's own preview at once while it develops.
    if (pictureFileIsRaw(path))
        m_picture.model().preview(path, PictureRequest::firstLookAt(m_view.visibleExtent()));
    startWhole();
}

void OpenCloseCommands::loadFailed(const std::shared_ptr<PictureDocument>& document)
{
    if (m_request.document.lock() != document)
        return;
    Request request = std::exchange(m_request, Request());
    // The read-ahead keeps to its share of memory; a picture over it is read here again.
    if (request.fromReadAhead) {
        start(request.path, std::move(request.done));
        return;
    }
    if (request.done) {
        request.done(document->error());
        return;
    }
    failure::told(lcViewer(), "opening the picture", request.path, document->error());
    m_messages.MsgBox(QStringLiteral("No se pudo abrir la imagen ") + request.path + QStringLiteral(": ")
                          + document->error().message(),
                      msgbox::Buttons::Ok, msgbox::Icon::Exclamation);
}

void OpenCloseCommands::modelChanged()
{
    const std::shared_ptr<PictureDocument> document = m_picture.model().shown();
    if (!document) {
        m_view.clearSurface();
        return;
    }
    // A pasted picture is shown by Paste itself.
    if (document->path().isEmpty())
        return;
    present(document);
    if (m_picture.isQuickLook())
        return;  // the step goes on to its whole picture
    m_presented = document;
    emit shown(document->path());
    if (m_request.document.lock() == document) {
        const Request request = std::exchange(m_request, Request());
        if (request.done)
            request.done(Status());
    }
}

void OpenCloseCommands::present(const std::shared_ptr<PictureDocument>& document)
{
    BusyCursor busy;
    // The picture leaving may be the walk's next neighbour the other way.
    if (!m_picture.isQuickLook())
        m_readAhead->offer(m_presented.lock());
    const QString path = document->path();
    m_cdlOpen.FileName = path;
    m_Textpropi.setText(path);
    m_picture.setPicFile(path);
    m_shell.switchNormal();
    // The surface takes the picture at its natural size before the redraw from the holder. A
    // size it refuses is reported by that redraw, and Open goes on.
    failure::stepOver(lcViewer(), m_picture.showNatural(), "drawing the opened picture at its natural size");
    m_view.writeStatusLine();
    m_view.setRangesFromSurface();
    m_view.ShowNaturalSize();
    m_shell.refreshPasteEntry();
    m_shell.setCaption(QStringLiteral("Nimbora -[") + m_picture.picFile() + QStringLiteral("]"));
}

void OpenCloseCommands::Close()
{
    m_wholeLater.stop();
    m_request = Request();
    m_readAhead->clear();
    m_picture.close();
    m_shell.pictureCommandsOff();
    m_shell.refreshPasteEntry();
}

void OpenCloseCommands::cancelLoad()
{
    m_wholeLater.stop();
    m_request = Request();
    m_picture.model().cancel();
}

bool OpenCloseCommands::loading() const
{
    return m_picture.model().loading() || m_wholeLater.isActive();
}

QString OpenCloseCommands::loadingPath() const
{
    return loading() ? m_request.path : QString();
}
