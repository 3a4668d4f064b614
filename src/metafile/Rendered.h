#pragma once

#include <QImage>

namespace metafile {

struct Rendered {
    QImage image;  // natural size at 96 dpi, white background
    bool ok = false;
};

}  // namespace metafile
