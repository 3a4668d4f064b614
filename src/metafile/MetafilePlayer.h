#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <functional>

#include "metafile/Rendered.h"

// Windows metafiles (WMF, placeable WMF, EMF with or without EMF+) rendered with our own
// player on QPainter. The input is never trusted: any byte string is safe to pass.
namespace metafile {

enum class Kind { None, Wmf, PlaceableWmf, Emf };

// Tells the format from the first bytes of the content, not from a file name.
Kind sniff(const QByteArray& head);

// Never throws and never crashes; ok is false when the data is not a usable metafile.
Rendered render(const QByteArray& data);
// The same, giving up (not ok) as soon as `stop` says so; it is asked between records.
Rendered render(const QByteArray& data, std::function<bool()> stop);

// The natural size in pixels at 96 dpi, or an empty size when the data is not a metafile.
QSize naturalSize(const QByteArray& data);

}  // namespace metafile
