#pragma once

#include "browse/ThumbRenderer.h"
#include "platform/BusyCursor.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class PicturePool;
class PoolTicket;
class QAction;
class QLabel;
class QuitFlag;
class QWidget;
class ThumbCache;
class ThumbGrid;
class ThumbProgress;

// What the thumbnail grid remembers between builds.
struct ThumbState {
    QString thumbPath;           // folder of the thumbnails, ending with '/'
    int32_t NumberOfThumbs = 0;  // cells made by the last build
    int32_t selectedThumb = 0;   // last clicked cell, kept across rebuilds
};

// The controls a build reads and writes.
struct ThumbBuildTargets {
    ThumbGrid& grid;
    QLabel& lblCount;
    ThumbProgress& progress;
    QWidget& Dir1;
    QWidget& Drive1;
    QAction* View1;
    bool& stopThumbs;
    const QuitFlag& quitting;
    ThumbState& state;
};

// BuildThumbnails: one cell per picture of a folder, in the folder's order, with a progress step
// per file. The pictures are drawn on the pool a few files ahead; each file takes one pass of the
// event loop, so the window answers between files and never waits for a decode. A stop, the
// program's end or a newer build ends the build at once and drops the results still to come.
class ThumbBuilder : public QObject {
    Q_OBJECT
public:
    ThumbBuilder(ThumbBuildTargets targets, PicturePool& pool, QObject* parent = nullptr);
    ~ThumbBuilder() override;

    // Starts the grid of `folder` (re-read now); a build under way is dropped first.
    void BuildThumbnails(const QString& folder);
    // Ends a running build now, as its last file would (the cells made so far stay).
    void stop();
    bool running() const { return m_running; }
    // The folder of the cells now in the grid, ending with '/'.
    const QString& builtFolder() const { return m_folder; }

    // How many files may be drawn ahead of the one shown (at least one).
    void setDecodeAhead(int files) { m_ahead = qMax(1, files); }
    // The shared thumbnail cache the builds read and fill.
    std::shared_ptr<const ThumbCache> cache() const { return m_cache; }
    // Null: builds without the cache (benchmarks compare against that).
    void setCache(std::shared_ptr<const ThumbCache> cache) { m_cache = std::move(cache); }
    // Where the picture the last build drew for `cell` is kept; empty when it is not.
    ThumbKeep::Kept kept(int cell) const;

    // Files never loaded as pictures: icons and cursors, by name.
    static bool isSkippedName(const QString& name);

signals:
    // The build's end steps have run.
    void finished();

private:
    void turn();
    void startDecodes();
    void arrived(int index, Result<ThumbPicture> thumb);
    void dropDecodes();
    void finish();

    ThumbBuildTargets m_t;
    PicturePool& m_pool;
    int m_ahead;
    std::shared_ptr<const ThumbCache> m_cache;
    // The cells' pictures as this build drew them, and each cell's place there.
    std::shared_ptr<const ThumbKeep> m_keep;
    std::vector<ThumbKeep::Place> m_places;

    bool m_running = false;
    std::optional<BusyCursor> m_hourglass;
    QString m_folder;
    QStringList m_names;
    QColor m_face;
    qreal m_ratio = 1;  // the grid's device pixels to the logical pixel, when the build began
    QFont m_font;
    int m_index = 0;        // the file whose turn it is
    int m_shownIndex = -1;  // the file the progress strip names
    int m_nextStart = 0;    // first file not yet given to the pool
    int m_made = 0;         // cells made
    std::map<int, std::shared_ptr<PoolTicket>> m_decoding;
    std::map<int, Result<ThumbPicture>> m_ready;
    QTimer m_turn;   // the next file, after the window's pending events
    QTimer m_watch;  // the stop request and the program's end, set from outside
};
