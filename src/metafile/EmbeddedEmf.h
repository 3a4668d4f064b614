#pragma once

#include "metafile/ByteView.h"

#include <QByteArray>

namespace metafile {

// Some writers (LibreOffice among them) put a whole EMF inside a WMF, cut into ESCAPE
// comment records, and readers that know them play the EMF instead of the WMF records.
class EmbeddedEmf {
public:
    // The reassembled EMF, or empty when the WMF carries none or its pieces do not add up.
    static QByteArray extract(ByteView wmf, int64_t firstRecord);
};

}  // namespace metafile
