#include "shell/PictureDrop.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

PictureDrop::PictureDrop(QWidget& window, Targets targets) : QObject(&window), m_targets(std::move(targets))
{
    window.setAcceptDrops(true);
    window.installEventFilter(this);
}

QString PictureDrop::target(const QMimeData* data) const
{
    if (!data || !data->hasUrls() || data->urls().isEmpty())
        return {};
    const QUrl first = data->urls().constFirst();
    if (!first.isLocalFile())
        return {};
    const QFileInfo info(first.toLocalFile());
    if (info.isFile() || (info.isDir() && m_targets.showsThumbnails()))
        return info.absoluteFilePath();
    return {};
}

bool PictureDrop::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return QObject::eventFilter(watched, event);
    auto* drop = static_cast<QDropEvent*>(event);
    const QString path = target(drop->mimeData());
    // A copy only: a move accepted here would let the file manager delete the dropped file.
    if (path.isEmpty() || !(drop->possibleActions() & Qt::CopyAction)) {
        drop->ignore();
        return true;
    }
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type == QEvent::Drop) {
        // After the drop has ended: a message box or a thumbnail build inside it would keep the
        // file manager's drag waiting.
        const bool folder = QFileInfo(path).isDir();
        QTimer::singleShot(0, this, [this, path, folder] {
            if (folder)
                m_targets.showFolder(path);
            else
                m_targets.openFile(path);
        });
    }
    return true;
}
