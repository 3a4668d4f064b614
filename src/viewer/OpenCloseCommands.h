#pragma once

#include "pictures/VbError.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class BusyCursor;
class CommonDialog;
class DocumentLoader;
class MessageBoxes;
class NormalPicture;
class PictureDocument;
class PicturePool;
class PictureView;
class QLineEdit;
class ReadAhead;
class ShellPort;

// Opening a picture into the Normal view and closing it. The picture is decoded on the pool;
// meanwhile the window answers, the hourglass shows and the picture shown before stays (every
// command that needs a picture acts on that one). A newer Open, walk step, Close or mode switch
// drops the load under way: it never shows and raises no message.
class OpenCloseCommands : public QObject {
    Q_OBJECT
public:
    OpenCloseCommands(NormalPicture& picture, PictureView& view, CommonDialog& cdlOpen, QLineEdit& Textpropi,
                      ShellPort& shell, MessageBoxes& messages, PicturePool& pool, QObject* parent = nullptr);
    ~OpenCloseCommands() override;

    // A Cancel leaves everything as it was; a file that does not load is named in a message
    // with the reason, and the picture shown before stays.
    void Open();
    // Open without the dialog: `path` as if it had been chosen there.
    void OpenPath(const QString& path);
    // Shows `path` as Open does when it loads; when it does not, nothing changes and no message
    // is shown: `done` gets the reason (and success, once shown). Not called when superseded.
    void OpenQuietly(const QString& path, std::function<void(const Status&)> done);
    void Close();

    // Drops the load under way, if any.
    void cancelLoad();
    bool loading() const;
    // The file being loaded, empty when none.
    QString loadingPath() const;
    // Neighbours decoded ahead of a walk; a load takes its picture from there when it has it.
    ReadAhead& readAhead() { return *m_readAhead; }

signals:
    // A picture read from `path` is shown.
    void shown(const QString& path);

private:
    using Finish = std::function<void(const std::shared_ptr<PictureDocument>&)>;
    void start(const QString& path, Finish finish);
    void show(const std::shared_ptr<PictureDocument>& document);
    void endLoad();

    NormalPicture& m_picture;
    PictureView& m_view;
    CommonDialog& m_cdlOpen;
    QLineEdit& m_Textpropi;
    ShellPort& m_shell;
    MessageBoxes& m_messages;
    std::unique_ptr<DocumentLoader> m_loader;
    std::unique_ptr<ReadAhead> m_readAhead;
    std::unique_ptr<BusyCursor> m_busy;
};
