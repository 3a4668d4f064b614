#pragma once

#include <QString>

namespace metafile {

// 8-bit text of WMF and EMF "A" records, in the Windows code page its font's charset names.
class AnsiText {
public:
    static QString decode(const unsigned char* data, int64_t length, int charset);
};

}  // namespace metafile
