#pragma once

#include "metafile/PlayDeadline.h"
#include "metafile/RenderLimits.h"
#include "metafile/Rendered.h"

namespace metafile {

// Reads the header, sizes the picture, and plays the WMF or EMF (with EMF+) records onto it.
class MetafileRenderer {
public:
    // Within limits.maxCpuMilliseconds of this thread's processor time.
    static Rendered render(const QByteArray& data, const RenderLimits& limits);
    // Until `deadline` expires: one deadline for the whole render, whatever it tries.
    static Rendered render(const QByteArray& data, const RenderLimits& limits, PlayDeadline& deadline);

private:
    // The same, on the calling thread.
    static Rendered renderHere(const QByteArray& data, const RenderLimits& limits, PlayDeadline& deadline);
};

}  // namespace metafile
