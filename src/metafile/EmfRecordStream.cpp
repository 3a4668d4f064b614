#include "metafile/EmfRecordStream.h"

#include <uemf.h>
#include <uemf_safe.h>

namespace metafile {

namespace {
// Types libuemf has no check for (it says so on stderr and passes them): spare the noise.
bool uemfChecks(uint32_t type)
{
    switch (type) {
    case 69:
    case 96:
    case 97:
    case 102:
    case 103:
    case 105:
    case 106:
    case 107:
    case 109:
    case 110:
    case 111:
    case 112:
    case 113:
    case 117:
    case 119:
    case 120:
    case 121: return false;
    default: return type >= U_EMR_MIN && type <= U_EMR_MAX;
    }
}
}  // namespace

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
    out.safe = uemfChecks(type) ? U_emf_record_safe(reinterpret_cast<const char*>(out.bytes.data())) != 0 : true;
    m_pos += size;
    if (type == U_EMR_EOF)
        m_done = true;
    return true;
}

}  // namespace metafile
