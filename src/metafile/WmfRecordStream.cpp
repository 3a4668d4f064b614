/*
 * Splits the bytes after a WMF's header into records of a 32-bit word count, a 16-bit function and
 * parameters, and asks libUEMF's U_WMRRECSAFE_get whether each record is safe to read.
 */
#include "metafile/WmfRecordStream.h"

#include <uwmf.h>

namespace metafile {

WmfRecordStream::WmfRecordStream(ByteView file, int64_t firstRecord) : m_file(file), m_pos(firstRecord) {}

bool WmfRecordStream::next(Record& out)
{
    if (m_done)
        return false;
    const int64_t remaining = m_file.size() - m_pos;
    if (remaining < 6) {
        m_done = true;
        m_truncated = remaining != 0;
        return false;
    }
    const uint64_t words = m_file.u32(m_pos);
    const uint64_t size = words * 2;
    // Fewer than 3 words cannot hold the head, and a size of zero would never advance.
    if (words < 3 || size > uint64_t(remaining)) {
        m_done = true;
        m_truncated = true;
        return false;
    }
    out.function = m_file.u16(m_pos + 4);
    out.bytes = m_file.sub(m_pos, int64_t(size));
    out.params = out.bytes.from(6);
    const char* start = reinterpret_cast<const char*>(out.bytes.data());
    out.safe = U_WMRRECSAFE_get(start, start + size) != 0;
    m_pos += int64_t(size);
    // The end-of-file record (function 0) is returned; the stream then stops.
    if (out.function == 0)
        m_done = true;
    return true;
}

}  // namespace metafile
