#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QMimeData;
class QWidget;

// What a drop on the main window opens: a picture file in the Normal view as Open does (of
// several, the first), a folder in the thumbnail view's grid while that view is shown. Anything
// else is refused by the drag cursor, without a message.
class PictureDrop : public QObject {
    Q_OBJECT
public:
    struct Targets {
        std::function<void(const QString& file)> openFile;
        std::function<bool()> showsThumbnails;
        std::function<void(const QString& folder)> showFolder;
    };

    // Makes `window` take drops; parented to it.
    PictureDrop(QWidget& window, Targets targets);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The file or folder a drop of `data` would open; empty when it is refused.
    QString target(const QMimeData* data) const;

    Targets m_targets;
};
