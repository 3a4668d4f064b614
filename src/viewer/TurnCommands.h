#pragma once

#include "pictures/LosslessTurn.h"

#include <QObject>
#include <QString>

#include <deque>
#include <memory>

class BusyCursor;
class MessageBoxes;
class NormalPicture;
class OpenCloseCommands;
class PicturePool;

// The lossless turns and mirrors of the Normal view's JPEG file. The file is rewritten on the
// pool, one command after the other in the order given, with the hourglass meanwhile; the view
// then shows the new file, if it still shows that one. Other formats are pointed to the rotate
// window; a picture whose edge cuts a block asks whether to trim it.
class TurnCommands : public QObject {
    Q_OBJECT
public:
    TurnCommands(NormalPicture& picture, OpenCloseCommands& open, PicturePool& pool, MessageBoxes& messages,
                 QObject* parent = nullptr);
    ~TurnCommands() override;

    // On the file of the picture shown when given; nothing for a pasted picture.
    void Turn(lossless::Operation operation);
    // A command is being carried out or waits for one.
    bool busy() const { return m_running || !m_waiting.empty(); }
    // Tests put a writer that fails part way here.
    void setWriter(lossless::Writer writer) { m_writer = std::move(writer); }

signals:
    // The file at `path` was rewritten.
    void rewritten(const QString& path);

private:
    struct Job {
        QString path;
        lossless::Operation operation;
        lossless::EdgeBlocks edges;
    };
    void next();
    void finished(const Job& job, const lossless::Outcome& outcome);

    NormalPicture& m_picture;
    OpenCloseCommands& m_open;
    PicturePool& m_pool;
    MessageBoxes& m_messages;
    lossless::Writer m_writer = lossless::writeAll;
    std::deque<Job> m_waiting;
    bool m_running = false;
    std::unique_ptr<BusyCursor> m_busy;
};
