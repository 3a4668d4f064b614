#pragma once

#include "pictures/VbError.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class CommonDialog;
class MessageBoxes;
class NormalPicture;
class PictureDocument;
class PicturePool;
class PictureView;
class PictureViews;
class QLineEdit;
class ReadAhead;
class ShellPort;

// Opening a picture into the Normal view and closing it. The picture is decoded on the pool into
// the view's model; meanwhile the window answers, the hourglass shows and the picture shown
// before stays (every command that needs a picture acts on that one). Open (before its dialog),
// a drop, a walk step, Close and a mode switch drop the load under way: it never shows and
// raises no message. When the model takes a picture read from a file, this shows it as Open
// does: the view, the name, the caption and the mode all follow the model.
class OpenCloseCommands : public QObject {
    Q_OBJECT
public:
    OpenCloseCommands(NormalPicture& picture, PictureView& view, CommonDialog& cdlOpen, QLineEdit& Textpropi,
                      ShellPort& shell, MessageBoxes& messages, PicturePool& pool, PictureViews* views,
                      QObject* parent = nullptr);
    ~OpenCloseCommands() override;

    // A Cancel leaves everything as it was; a file that does not load is named in a message
    // with the reason, and the picture shown before stays.
    void Open();
    // Open without the dialog: `path` as if it had been chosen there.
    void OpenPath(const QString& path);
    // Shows `path` as Open does when it loads; when it does not, nothing changes and no message
    // is shown: `done` gets the reason (and success, once shown). Not called when superseded.
    // A walk's step: a quick look at the part of the picture in view comes first, and while the
    // steps come faster than whole pictures decode, the whole picture waits for a pause.
    void OpenQuietly(const QString& path, std::function<void(const Status&)> done);
    void Close();

    // Drops the load under way, if any.
    void cancelLoad();
    bool loading() const;
    // The file being loaded (or looked at in a walk), empty when none.
    QString loadingPath() const;
    // Steps closer than this are a fast walk; the whole picture waits this long after one.
    static constexpr int kFastStepMs = 250;
    static constexpr int kPauseMs = 150;
    // What counts as a fast step; a test sets it so a slow machine's steps still count.
    void setFastStepMs(int ms) { m_fastStepMs = ms; }
    // Neighbours decoded ahead of a walk; a load takes its picture from there when it has it.
    ReadAhead& readAhead() { return *m_readAhead; }

signals:
    // A picture read from `path` is shown.
    void shown(const QString& path);

private:
    // What the load under way was asked for.
    struct Request {
        std::weak_ptr<PictureDocument> document;
        QString path;
        bool fromReadAhead = false;
        // Set for a quiet open: hears the outcome instead of the message box.
        std::function<void(const Status&)> done;
    };
    void start(const QString& path, std::function<void(const Status&)> done);
    void startWhole();
    void adoptReadAhead(std::shared_ptr<PictureDocument> ahead, const QString& path,
                        std::function<void(const Status&)> done);
    void modelChanged();
    void loadFailed(const std::shared_ptr<PictureDocument>& document);
    void present(const std::shared_ptr<PictureDocument>& document);
    void dropOtherLoads();

    NormalPicture& m_picture;
    PictureView& m_view;
    CommonDialog& m_cdlOpen;
    QLineEdit& m_Textpropi;
    ShellPort& m_shell;
    MessageBoxes& m_messages;
    PictureViews* m_views;
    std::unique_ptr<ReadAhead> m_readAhead;
    Request m_request;
    QElapsedTimer m_lastStep;
    int m_fastStepMs = kFastStepMs;
    QTimer m_wholeLater;  // the whole picture of a fast walk's step, once the walk pauses
    // The document last shown as Open shows one; offered to the read-ahead when it leaves.
    std::weak_ptr<PictureDocument> m_presented;
};
