#pragma once

#include "slideshow/ShowState.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QStringList>
#include <memory>

class PictureDocument;
class PicturePool;

// The show's sequence, without the window: which picture comes next and the label's text. Each
// entry is read on the first pass only, on the pool, while the picture before it is on screen;
// later passes reuse the kept picture. An entry that cannot be read is stepped over and never
// read again in this show.
class ShowPlayer : public QObject {
    Q_OBJECT
public:
    // `keep` is the largest part of a picture the window can show (the screen's size): only that
    // top-left part is kept in memory (an invalid size keeps whole pictures).
    ShowPlayer(ShowState& state, QStringList entries, bool showPath, QSize keep, PicturePool& pool,
               QObject* parent = nullptr);
    // Drops the read under way; never waits for it.
    ~ShowPlayer() override;

    // The window has opened: the first picture is read during the first pause.
    void start();
    // The pause is over: the next picture comes now when it has been read, else as soon as it
    // is. False when no entry of the playlist can ever be shown.
    bool tick();
    // The show has ended: the read under way is dropped and nothing more comes.
    void stop();
    // An entry is being read.
    bool reading() const { return m_reading != nullptr; }

signals:
    // The picture to show now and the label's text.
    void frame(const QImage& picture, const QString& label);

private:
    void readAhead();
    void read(int index);
    // Shows the next picture when the pause is over and it has been read; false when no entry
    // can ever be shown.
    bool showDue();
    void advance();
    // The entry to read before the next picture can be chosen; -1 when none.
    int entryToRead() const;

    ShowState& m_state;
    QStringList m_entries;
    bool m_showPath;
    QSize m_keep;
    PicturePool& m_pool;
    std::shared_ptr<PictureDocument> m_reading;
    std::shared_ptr<PictureDocument> m_read;  // the last read, kept while it announces its end
    bool m_due = false;                       // the pause is over and the next picture has not come yet
    bool m_stopped = false;
};
