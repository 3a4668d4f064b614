#pragma once

#include <QByteArray>

// Whether libjpeg decodes the whole of a JPEG without running out of data. It pads data that
// ends early (or a header that claims more rows than the scans hold) with grey and still reports
// success; its only sign is a premature-end warning, which this counts. Other warnings (stray
// bytes between markers, common in camera files) do not refuse a picture.
bool jpegDecodesCleanly(const QByteArray& bytes);
