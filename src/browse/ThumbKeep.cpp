#include "browse/ThumbKeep.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A cell is 140 x 105 pixels and an entry at most 256 x 256; anything longer is neither.
constexpr qint32 kMaxStoredBytes = 4 << 20;

// A file without a name in `folder`; where the file system cannot make one, a named file that
// is unlinked at once.
int namelessFile(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
        return fd;
    QByteArray name = folder + "/nimbora-cells.XXXXXX";
    const int named = ::mkostemp(name.data(), O_CLOEXEC);
    if (named >= 0)
        ::unlink(name.constData());
    return named;
}

}  // namespace

ThumbKeep::ThumbKeep(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    if (folder.isEmpty() || (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST))
        return;
    m_fd = namelessFile(path);
}

ThumbKeep::~ThumbKeep()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QString ThumbKeep::defaultFolder()
{
    const QString base = qEnvironmentVariable("XDG_CACHE_HOME");
    return !base.isEmpty() && QDir::isAbsolutePath(base) ? base : QDir::homePath() + QStringLiteral("/.cache");
}

std::optional<ThumbKeep::Place> ThumbKeep::keep(const QImage& picture) const
{
    if (m_fd < 0 || picture.isNull())
        return std::nullopt;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(80);  // a fast deflate: every cell of a build is written once
    if (!writer.write(picture))
        return std::nullopt;
    return store(png, QSize());
}

std::optional<ThumbKeep::Place> ThumbKeep::keepEntry(const QByteArray& png, QSize natural) const
{
    if (m_fd < 0 || png.isEmpty() || !natural.isValid())
        return std::nullopt;
    return store(png, natural);
}

std::optional<ThumbKeep::Place> ThumbKeep::store(const QByteArray& png, QSize natural) const
{
    if (png.size() > kMaxStoredBytes)
        return std::nullopt;
    // Each writer takes its own stretch of the file, so writers never wait for each other.
    const Place place{m_end.fetch_add(png.size()), qint32(png.size()), natural};
    qint64 done = 0;
    while (done < png.size()) {
        const ssize_t n = ::pwrite(m_fd, png.constData() + done, size_t(png.size() - done), place.offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return std::nullopt;
        done += n;
    }
    return place;
}

QImage ThumbKeep::read(Place place) const
{
    if (m_fd < 0 || place.length <= 0 || place.length > kMaxStoredBytes)
        return QImage();
    QByteArray png(place.length, Qt::Uninitialized);
    qint64 done = 0;
    while (done < png.size()) {
        const ssize_t n = ::pread(m_fd, png.data() + done, size_t(png.size() - done), place.offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return QImage();
        done += n;
    }
    QBuffer buffer(&png);
    QImageReader reader(&buffer, "png");
    return reader.read();
}
