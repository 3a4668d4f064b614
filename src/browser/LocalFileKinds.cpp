/*
 * Decides by MIME type whether the browser view shows a local file. A file is shown when its exact
 * type is in a fixed set, when it inherits text/plain, or when any of its ancestor types is in
 * that set; otherwise the caller hands it to the desktop.
 */
#include "browser/LocalFileKinds.h"

#include <QMimeDatabase>
#include <QSet>

namespace {
bool shownType(const QString& name)
{
    // Built once, on the first call; lookups use the type's canonical name.
    static const QSet<QString> kShown = {
        QStringLiteral("text/html"),
        QStringLiteral("application/xhtml+xml"),
        QStringLiteral("application/xml"),
        QStringLiteral("application/json"),
        QStringLiteral("image/gif"),
        QStringLiteral("image/png"),
        QStringLiteral("image/jpeg"),
        QStringLiteral("image/webp"),
        QStringLiteral("image/bmp"),
        QStringLiteral("image/svg+xml"),
        QStringLiteral("image/vnd.microsoft.icon"),
        QStringLiteral("image/x-icon"),
        QStringLiteral("video/webm"),
        QStringLiteral("audio/webm"),
        QStringLiteral("video/ogg"),
        QStringLiteral("audio/ogg"),
        QStringLiteral("audio/x-wav"),
        QStringLiteral("audio/wav"),
    };
    return kShown.contains(name);
}
}  // namespace

bool browserShowsFile(const QString& path)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    if (shownType(type.name()))
        return true;
    // Everything text-based shows as text, scripts and desktop launchers included: reading
    // them is what the user can check, running them through an association is not.
    if (type.inherits(QStringLiteral("text/plain")))
        return true;
    // Catches subtypes of listed types, such as a type derived from application/xml. A file the
    // database cannot type comes back as application/octet-stream and falls through to false.
    for (const QString& parent : type.allAncestors())
        if (shownType(parent))
            return true;
    return false;
}
