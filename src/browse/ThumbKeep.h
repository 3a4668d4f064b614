#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>

// The cells' pictures as their build drew them, for as long as the grid shows that build: a
// cell that dropped its picture and comes back near the view shows again what the build showed,
// whatever became of its file (or of the file's cache entry) since. The pictures lie in one
// private file of the user's cache folder that has no name, so the system frees it when the last
// holder lets go, after a crash too; only the place of each picture is held in memory, so a
// folder of tens of thousands of cells costs a few hundred kilobytes. A cell drawn from a cache
// entry keeps that entry's bytes as they are (no encoding), to be drawn again the same way.
// Storing and reading are safe from any thread.
class ThumbKeep {
public:
    struct Place {
        qint64 offset = 0;
        qint32 length = 0;
        QSize natural;  // valid: a cache entry, drawn at this natural size; else the cell itself
    };
    // A cell's picture: the keep that holds it and where.
    struct Kept {
        std::shared_ptr<const ThumbKeep> keep;
        Place place;
        explicit operator bool() const { return keep != nullptr; }
    };

    // The file lies in `folder` (made private when missing). In a folder that cannot hold it,
    // nothing is kept.
    explicit ThumbKeep(const QString& folder = defaultFolder());
    ~ThumbKeep();
    ThumbKeep(const ThumbKeep&) = delete;
    ThumbKeep& operator=(const ThumbKeep&) = delete;

    // $XDG_CACHE_HOME (~/.cache when unset): on disk, where /tmp may be memory.
    static QString defaultFolder();

    bool usable() const { return m_fd >= 0; }
    // Stores `picture` losslessly; nothing when it could not be written.
    std::optional<Place> keep(const QImage& picture) const;
    // Stores the bytes of the cache entry (a PNG) a cell was drawn from at `natural` size.
    std::optional<Place> keepEntry(const QByteArray& png, QSize natural) const;
    // The picture stored at `place`; null when it cannot be read back.
    QImage read(Place place) const;

private:
    std::optional<Place> store(const QByteArray& png, QSize natural) const;

    int m_fd = -1;
    mutable std::atomic<qint64> m_end{0};
};
