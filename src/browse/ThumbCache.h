#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

// The shared thumbnail cache of the desktop (freedesktop Thumbnail Managing Standard): large
// entries (256 pixels on the long side) that file managers and other viewers read and write too,
// and this program's failure entries. Holds no state beyond its folders, so one instance may be
// used from several threads. Every failure (a folder that cannot be made or read, a damaged
// entry) reads as "no entry" and a store that does nothing.
class ThumbCache {
public:
    // What an entry records of the file it stands for.
    struct Source {
        QString path;
        QByteArray uri;    // file:// URI, percent-encoded
        qint64 mtime = 0;  // whole seconds
        qint64 size = 0;   // bytes
    };
    struct Entry {
        QImage image;       // at most 256 x 256
        QSize natural;      // the picture's own size; invalid when the entry does not say
        bool ours = false;  // written by this program, so only ever for a file it read
        QByteArray file;    // the entry's bytes, as read
    };

    // Below this size a file decodes about as fast as its entry reads (a 320 x 240 JPEG costs a
    // quarter of the time its entry's writing and reading do), so it is left out of the cache.
    static constexpr qint64 kWorthBytes = 512 * 1024;

    // `root` is the thumbnails folder; `creator` names this program's failure folder; files
    // smaller than `worthBytes` are not covered.
    explicit ThumbCache(QString root = defaultRoot(), QString creator = defaultCreator(),
                        qint64 worthBytes = kWorthBytes);

    // $XDG_CACHE_HOME/thumbnails (~/.cache/thumbnails when the variable is unset).
    static QString defaultRoot();
    // "nimbora-<version>".
    static QString defaultCreator();
    // The size of the large entry for a picture of `natural` size: 256 on the long side, never
    // enlarged.
    static QSize largeSize(QSize natural);
    // The file as entries name it; nothing when it cannot be read (missing, not a regular file).
    static std::optional<Source> source(const QString& path);

    QString root() const { return m_root; }
    QString entryPath(const Source& source) const;
    QString failurePath(const Source& source) const;
    // Whether `source` goes through the cache: not a small file, nor one inside the cache itself.
    bool covers(const Source& source) const;

    // The entry of `source` when it is whole and of the file's current URI and MTime (and size,
    // when it records one); a stale one is not returned.
    std::optional<Entry> find(const Source& source) const;
    // Whether this program already failed to read `source` as it is now.
    bool hasFailure(const Source& source) const;
    // Written atomically (a private temporary file, then a rename) with mode 0600, inside
    // folders made with mode 0700, signed with the creator as its Software. False when nothing
    // could be written.
    bool store(const Source& source, const QImage& large, QSize natural) const;
    // Removes every entry of the file at `path` (each size's, and our failure entry), as the
    // standard asks when a file changes in place.
    void drop(const QString& path) const;
    bool storeFailure(const Source& source) const;

private:
    bool write(const QString& folder, const Source& source, const QImage& image, QSize natural) const;

    QString m_root;
    QString m_creator;
    qint64 m_worthBytes;
};
