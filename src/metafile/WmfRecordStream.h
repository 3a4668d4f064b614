#pragma once

#include "metafile/ByteView.h"

namespace metafile {

// Walks the records of a WMF after its header(s). Sizes are counted in 16-bit words; a record
// is handed out only when it has its 6-byte head and lies inside the remaining bytes.
class WmfRecordStream {
public:
    struct Record {
        uint16_t function = 0;
        ByteView bytes;   // the whole record
        ByteView params;  // the parameters after the 6-byte head
        bool safe = false;
    };

    WmfRecordStream(ByteView file, int64_t firstRecord);
    bool next(Record& out);
    bool truncated() const { return m_truncated; }

private:
    ByteView m_file;
    int64_t m_pos;
    bool m_done = false;
    bool m_truncated = false;
};

}  // namespace metafile
