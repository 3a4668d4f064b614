#pragma once

#include "metafile/ByteView.h"

namespace metafile {

// Walks the records of an EMF. A record is handed out only when its size is at least 8, a
// multiple of 4 and inside the remaining bytes; a record whose own counts and offsets do not
// fit is flagged so the player skips it. The walk stops at EOF or at the first broken size.
class EmfRecordStream {
public:
    struct Record {
        uint32_t type = 0;
        ByteView bytes;  // the whole record, header included
        bool safe = false;
    };

    explicit EmfRecordStream(ByteView file);
    bool next(Record& out);
    bool truncated() const { return m_truncated; }

private:
    ByteView m_file;
    int64_t m_pos = 0;
    bool m_done = false;
    bool m_truncated = false;
};

}  // namespace metafile
