#pragma once

#include <QString>
#include <cstdint>
#include <memory>

class FileListBox;
class QAction;
class QLabel;
class QuitFlag;
class QWidget;
class ThumbCache;
class ThumbGrid;
class ThumbProgress;

// What the thumbnail grid remembers between builds.
struct ThumbState {
    QString thumbPath;            // folder of the thumbnails, ending with '/'
    int32_t NumberOfThumbs = 0;   // cells made by the last build
    int32_t selectedThumb = 0;    // last clicked cell, kept across rebuilds
};

// The controls a build reads and writes.
struct ThumbBuildTargets {
    FileListBox& filHidden;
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

// BuildThumbnails: one cell per picture of the folder filHidden lists, in its order, with a
// progress step and a chance for the user's events (the stop command among them) per file.
class ThumbBuilder {
public:
    explicit ThumbBuilder(ThumbBuildTargets targets);

    void BuildThumbnails();
    bool running() const { return m_running; }
    // How many files may be decoded ahead on other threads (0: all on this one).
    void setDecodeAhead(int files) { m_ahead = files; }
    // The shared thumbnail cache the builds read and fill.
    std::shared_ptr<const ThumbCache> cache() const { return m_cache; }
    // Null: builds without the cache (benchmarks compare against that).
    void setCache(std::shared_ptr<const ThumbCache> cache) { m_cache = std::move(cache); }

    // Files never loaded as pictures: icons and cursors, by name.
    static bool isSkippedName(const QString& name);

private:
    ThumbBuildTargets m_t;
    bool m_running = false;
    int m_ahead;
    std::shared_ptr<const ThumbCache> m_cache;
};
