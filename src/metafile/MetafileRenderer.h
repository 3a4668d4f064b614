#pragma once

#include "metafile/Rendered.h"
#include "metafile/RenderLimits.h"

namespace metafile {

// Reads the header, sizes the picture, and plays the WMF or EMF (with EMF+) records onto it.
class MetafileRenderer {
public:
    static Rendered render(const QByteArray& data, const RenderLimits& limits);
};

}  // namespace metafile
