#include "platform/metafile/EmfRecordStream.h"

#include <uemf.h>
#include <uemf_safe.h>

namespace metafile {

EmfRecordStream::EmfRecordStream(ByteView file) : m_file(file) {}

bool EmfRecordStream::next(Record& out)
{
    if (m_done)
        return false;
    const int64_t remaining = m_file.size() - m_pos;
    if (remaining < 8) {
        m_done = true;
        m_truncated = remaining != 0;
        return false;
    }
    const uint32_t type = m_file.u32(m_pos);
    const uint32_t size = m_file.u32(m_pos + 4);
    if (size < 8 || size % 4 != 0 || int64_t(size) > remaining) {
        m_done = true;
        m_truncated = true;
        return false;
    }
    out.type = type;
    out.bytes = m_file.sub(m_pos, size);
    // libuemf's checks know each record's fixed part and its counted arrays. Types it does not
    // know are left to the player, whose reads are bounds-checked anyway.
    out.safe = (type >= U_EMR_MIN && type <= U_EMR_MAX)
        ? U_emf_record_safe(reinterpret_cast<const char*>(out.bytes.data())) != 0
        : true;
    m_pos += size;
    if (type == U_EMR_EOF)
        m_done = true;
    return true;
}

}  // namespace metafile
