#include "viewer/OpenCloseCommands.h"

#include "contracts/ShellPort.h"
#include "pictures/CurrentPicture.h"
#include "pictures/DocumentLoader.h"
#include "pictures/FailureLog.h"
#include "pictures/PicturePool.h"
#include "pictures/ReadAhead.h"
#include "platform/BusyCursor.h"
#include "platform/CommonDialog.h"
#include "platform/MessageBoxes.h"
#include "viewer/NormalPicture.h"
#include "viewer/PictureView.h"
#include "viewer/ViewerLog.h"

#include <QLineEdit>

OpenCloseCommands::OpenCloseCommands(NormalPicture& picture, PictureView& view, CommonDialog& cdlOpen,
                                     QLineEdit& Textpropi, ShellPort& shell, MessageBoxes& messages, PicturePool& pool,
                                     QObject* parent)
    : QObject(parent), m_picture(picture), m_view(view), m_cdlOpen(cdlOpen), m_Textpropi(Textpropi), m_shell(shell),
      m_messages(messages), m_loader(std::make_unique<DocumentLoader>(pool, PicturePool::Shown)),
      // Neighbours may hold a quarter of what decodes may hold together.
      m_readAhead(std::make_unique<ReadAhead>(pool, pictures::kDecodeLimitBytes / 4))
{
}

OpenCloseCommands::~OpenCloseCommands() = default;

void OpenCloseCommands::Open()
{
    if (!m_cdlOpen.ShowOpen())
        return;  // cancelled: the picture, the mode and the caption stay
    OpenPath(m_cdlOpen.FileName);
}

void OpenCloseCommands::OpenPath(const QString& path)
{
    m_cdlOpen.FileName = path;
    m_Textpropi.setText(path);
    start(path, [this, path](const std::shared_ptr<PictureDocument>& document) {
        if (!document->isShown()) {
            failure::told(lcViewer(), "opening the picture", path, document->error());
            m_messages.MsgBox(QStringLiteral("No se pudo abrir la imagen ") + path + QStringLiteral(": ")
                                  + document->error().message(),
                              msgbox::Buttons::Ok, msgbox::Icon::Exclamation);
            return;
        }
        show(document);
    });
}

void OpenCloseCommands::OpenQuietly(const QString& path, std::function<void(const Status&)> done)
{
    start(path, [this, path, done = std::move(done)](const std::shared_ptr<PictureDocument>& document) {
        if (!document->isShown()) {
            done(document->error());
            return;
        }
        m_cdlOpen.FileName = path;
        m_Textpropi.setText(path);
        show(document);
        done(Status());
    });
}

void OpenCloseCommands::start(const QString& path, Finish finish)
{
    std::shared_ptr<PictureDocument> document = m_readAhead->take(path);
    const bool readAhead = document != nullptr;
    if (document)
        m_loader->adopt(document);
    else
        document = m_loader->load(path);
    if (!m_busy)
        m_busy = std::make_unique<BusyCursor>();
    // The document holds this call until it is done; a weak hold lets a superseded one go.
    std::weak_ptr<PictureDocument> weak = document;
    document->whenDone(this, [this, weak, path, readAhead, finish = std::move(finish)]() mutable {
        const std::shared_ptr<PictureDocument> document = weak.lock();
        if (!document)
            return;
        // The read-ahead keeps to its share of memory; a picture over it is read here again.
        if (readAhead && !document->isShown()) {
            start(path, std::move(finish));
            return;
        }
        endLoad();
        finish(document);
    });
}

void OpenCloseCommands::endLoad()
{
    m_loader->cancel();
    m_busy.reset();
}

void OpenCloseCommands::show(const std::shared_ptr<PictureDocument>& document)
{
    BusyCursor busy;
    // The picture leaving may be the walk's next neighbour the other way; else it is freed off
    // this thread once the surface lets it go too.
    QImage leaving = m_picture.picture();
    m_readAhead->offer(m_picture.current().document());
    m_picture.setPicFile(document->path());
    m_picture.adopt(document);
    m_shell.switchNormal();
    // The surface takes the picture at its natural size before the redraw from the holder. A
    // size it refuses is reported by that redraw, and Open goes on.
    failure::stepOver(lcViewer(), m_picture.showNatural(), "drawing the opened picture at its natural size");
    m_view.writeStatusLine();
    m_view.setRangesFromSurface();
    m_view.ShowNaturalSize();
    m_shell.refreshPasteEntry();
    m_shell.setCaption(QStringLiteral("Nimbora -[") + m_picture.picFile() + QStringLiteral("]"));
    m_loader->pool().release(std::move(leaving));
    emit shown(document->path());
}

void OpenCloseCommands::Close()
{
    cancelLoad();
    m_readAhead->clear();
    m_picture.close();
    m_shell.pictureCommandsOff();
    m_shell.refreshPasteEntry();
}

void OpenCloseCommands::cancelLoad()
{
    endLoad();
}

bool OpenCloseCommands::loading() const
{
    return m_loader->loading();
}

QString OpenCloseCommands::loadingPath() const
{
    const auto pending = m_loader->pending();
    return pending ? pending->path() : QString();
}
