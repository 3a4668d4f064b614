/*
 * Reads and writes entries of the shared desktop thumbnail cache, naming each one by the hex MD5
 * of the file's encoded URI plus ".png", under large/ for pictures and fail/<creator>/ for
 * failures. find and hasFailure both go through readEntry, which refuses oversized, truncated or
 * over-256 PNGs and any whose URI, MTime or recorded size no longer match the file. store and
 * storeFailure both go through write: make the folders private, encode the PNG, add the text
 * chunks, then rename a temporary file into place. Every failure comes back as an empty optional
 * or as false.
 */
#include "browse/ThumbCache.h"

#include "pictures/PngStructure.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QUrl>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef NIMBORA_VERSION
// defaultCreator is built from this, so the Software text and the failure folder follow it, and
// entries signed with any other creator string are not counted as ours.
#define NIMBORA_VERSION "0"
#endif

namespace {

// The long side of a large entry: largeSize scales down to it and readEntry refuses anything
// longer.
constexpr int kLargeSide = 256;
// A large entry is a few hundred kilobytes at most; anything bigger is not one.
constexpr qint64 kMaxEntryBytes = qint64(4) << 20;

// The folder and the missing folders above it, each made private (0700) as the standard asks.
// Folders that already exist keep their modes.
bool makePrivateFolder(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return true;
    // A non-folder in the way, an empty path or the root ends the climb with false.
    if (info.exists() || path.isEmpty() || path == QLatin1String("/"))
        return false;
    // Recurses up through the parents until one exists, then makes each missing one on the way
    // back down.
    if (!makePrivateFolder(info.absolutePath()))
        return false;
    if (::mkdir(QFile::encodeName(path).constData(), 0700) == 0)
        return true;
    // EEXIST with a folder now there means another writer made it between the check and mkdir,
    // which still counts as success.
    return errno == EEXIST && QFileInfo(path).isDir();
}

bool writeAtomically(const QString& finalPath, const QByteArray& bytes)
{
    // mkstemp makes the file with mode 0600 and a name no other writer uses.
    QByteArray temporary = QFile::encodeName(finalPath) + ".XXXXXX";
    // The temporary lies beside the final name, so the rename stays within one file system and
    // readers see either no entry or the whole new one.
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return false;
    const char* at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        // write may take fewer bytes than asked: 70000 bytes can go as 65536 and then 4464, so the
        // loop advances by what was taken and retries after EINTR.
        const ssize_t n = ::write(fd, at, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        // Zero or any other error leaves bytes unwritten, which the check below turns into a
        // removed temporary and false.
        if (n <= 0)
            break;
        at += n;
        left -= n;
    }
    const bool closed = ::close(fd) == 0;
    // The file is closed before the rename; any failure unlinks the temporary, so no stray file is
    // left behind.
    if (left != 0 || !closed || ::rename(temporary.constData(), QFile::encodeName(finalPath).constData()) != 0) {
        ::unlink(temporary.constData());
        return false;
    }
    return true;
}

// MTime is whole seconds; some writers add a fraction, which does not make the entry stale.
std::optional<qint64> seconds(const QString& text)
{
    bool ok = false;
    const qint64 whole = text.toLongLong(&ok);
    if (ok)
        return whole;
    // Example: "12.75" fails as an integer, parses as a double and truncates to 12; text that is
    // no number gives nullopt, which never equals a real mtime.
    const double real = text.toDouble(&ok);
    if (ok)
        return qint64(real);
    return std::nullopt;
}

int positive(const QString& text)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    // Zero stands for missing, unreadable or non-positive text; find then treats the natural size
    // as unknown.
    return ok && v > 0 ? v : 0;
}

}  // namespace

ThumbCache::ThumbCache(QString root, QString creator, qint64 worthBytes)
    : m_root(std::move(root)), m_creator(std::move(creator)), m_worthBytes(worthBytes)
{
}

QString ThumbCache::defaultRoot()
{
    QString base = qEnvironmentVariable("XDG_CACHE_HOME");
    // An empty or relative XDG_CACHE_HOME is ignored.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.cache");
    return base + QStringLiteral("/thumbnails");
}

QString ThumbCache::defaultCreator()
{
    return QStringLiteral("nimbora-" NIMBORA_VERSION);
}

QSize ThumbCache::largeSize(QSize natural)
{
    if (natural.isEmpty())
        return {};
    if (natural.width() <= kLargeSide && natural.height() <= kLargeSide)
        return natural;
    // Example: 1024 x 768 becomes 256 x 192; 10000 x 10 scales to 256 x 0, and expandedTo raises
    // that to 256 x 1 so no side is ever zero.
    return natural.scaled(kLargeSide, kLargeSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

std::optional<ThumbCache::Source> ThumbCache::source(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return std::nullopt;
    const QString absolute = info.absoluteFilePath();
    // The mtime is cut to whole seconds, the unit in which MTime is written and compared.
    return Source{absolute, QUrl::fromLocalFile(absolute).toEncoded(), info.lastModified().toSecsSinceEpoch(),
                  info.size()};
}

namespace {
QString entryName(const ThumbCache::Source& source)
{
    // The same URI gives the same name in every size folder and in the failure folder, which is
    // what lets drop find them all.
    return QString::fromLatin1(QCryptographicHash::hash(source.uri, QCryptographicHash::Md5).toHex())
        + QStringLiteral(".png");
}
}  // namespace

QString ThumbCache::entryPath(const Source& source) const
{
    return m_root + QStringLiteral("/large/") + entryName(source);
}

QString ThumbCache::failurePath(const Source& source) const
{
    return m_root + QStringLiteral("/fail/") + m_creator + QLatin1Char('/') + entryName(source);
}

bool ThumbCache::covers(const Source& source) const
{
    // With worthBytes at 512 KiB, a 300 KiB file is not covered, while a 2 MiB file is, unless its
    // path lies under the root, so the cache's own PNGs are never cached again.
    return source.size >= m_worthBytes && !source.path.startsWith(m_root + QLatin1Char('/'));
}

namespace {

// The picture of a cache file when it is whole and stands for `source` as it is now; its bytes
// in *read.
std::optional<QImage> readEntry(const QString& file, const ThumbCache::Source& source, QByteArray* read = nullptr)
{
    QFile f(file);
    // The size is checked before readAll, so a huge file is never read into memory.
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxEntryBytes)
        return std::nullopt;
    QByteArray bytes = f.readAll();
    if (!pngIsComplete(bytes))
        return std::nullopt;
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "png");
    // size reads only the header, so an over-256 picture is refused before its pixels are decoded.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kLargeSide || size.height() > kLargeSide)
        return std::nullopt;
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return std::nullopt;
    if (image.text(QStringLiteral("Thumb::URI")).toLatin1() != source.uri)
        return std::nullopt;
    // An unreadable MTime gives nullopt, which never matches, so such an entry counts as stale.
    if (seconds(image.text(QStringLiteral("Thumb::MTime"))) != source.mtime)
        return std::nullopt;
    const QString recordedSize = image.text(QStringLiteral("Thumb::Size"));
    // Size is optional in an entry; only a recorded size that differs refuses it.
    if (!recordedSize.isEmpty() && recordedSize.toLongLong() != source.size)
        return std::nullopt;
    // The bytes are handed over only when every check has passed.
    if (read)
        *read = std::move(bytes);
    return image;
}

}  // namespace

std::optional<ThumbCache::Entry> ThumbCache::find(const Source& source) const
{
    QByteArray bytes;
    auto image = readEntry(entryPath(source), source, &bytes);
    if (!image)
        return std::nullopt;
    const int w = positive(image->text(QStringLiteral("Thumb::Image::Width")));
    const int h = positive(image->text(QStringLiteral("Thumb::Image::Height")));
    // The natural size is kept only when both recorded sides are positive; otherwise it stays an
    // invalid QSize.
    const QSize natural = w > 0 && h > 0 ? QSize(w, h) : QSize();
    // ours compares Software with this instance's creator, so entries from other writers or other
    // creator strings are not ours.
    const bool ours = image->text(QStringLiteral("Software")) == m_creator;
    return Entry{std::move(*image), natural, ours, std::move(bytes)};
}

bool ThumbCache::hasFailure(const Source& source) const
{
    // A failure entry goes through the same URI and MTime checks, so one recorded before the file
    // changed no longer counts.
    return readEntry(failurePath(source), source).has_value();
}

void ThumbCache::drop(const QString& path) const
{
    Source named;
    // Only the URI shapes the entry name, so a Source holding just the URI is enough, even when
    // the file is already gone.
    named.uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded();
    for (const char* size : {"normal", "large", "x-large", "xx-large"})
        QFile::remove(m_root + QLatin1Char('/') + QLatin1String(size) + QLatin1Char('/') + entryName(named));
    QFile::remove(failurePath(named));
}

bool ThumbCache::store(const Source& source, const QImage& large, QSize natural) const
{
    // A null picture is refused before any folder is made.
    return !large.isNull() && write(m_root + QStringLiteral("/large"), source, large, natural);
}

bool ThumbCache::storeFailure(const Source& source) const
{
    // A failure entry is one transparent pixel whose meaning lies in its text chunks; it records
    // no natural size.
    QImage empty(1, 1, QImage::Format_ARGB32);
    empty.fill(Qt::transparent);
    return write(m_root + QStringLiteral("/fail/") + m_creator, source, empty, QSize());
}

bool ThumbCache::write(const QString& folder, const Source& source, const QImage& image, QSize natural) const
{
    if (!makePrivateFolder(folder))
        return false;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // A fast deflate level: the entry is written once per file on the first visit.
    writer.setQuality(80);
    if (!writer.write(image))
        return false;
    QList<QPair<QByteArray, QByteArray>> texts{{"Thumb::URI", source.uri},
                                               {"Thumb::MTime", QByteArray::number(source.mtime)},
                                               {"Thumb::Size", QByteArray::number(source.size)},
                                               {"Software", m_creator.toLatin1()}};
    // Width and height are written only when known, so find otherwise returns an invalid natural
    // size.
    if (natural.isValid()) {
        texts.append({"Thumb::Image::Width", QByteArray::number(natural.width())});
        texts.append({"Thumb::Image::Height", QByteArray::number(natural.height())});
    }
    const QByteArray withText = pngWithTextChunks(png, texts);
    // An empty result from adding the chunks counts as failure, and nothing is written.
    return !withText.isEmpty() && writeAtomically(folder + QLatin1Char('/') + entryName(source), withText);
}
