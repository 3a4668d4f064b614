#pragma once

#include <cstdint>
#include <cstring>

namespace metafile {

// A read-only window on bytes. Every read is bounds-checked and yields zero past the end, so
// a record that lies about its own contents can never make us read outside the buffer.
class ByteView {
public:
    ByteView() = default;
    ByteView(const unsigned char* data, int64_t size) : m_data(data), m_size(size < 0 ? 0 : size) {}

    const unsigned char* data() const { return m_data; }
    int64_t size() const { return m_size; }

    bool has(int64_t offset, int64_t length) const
    {
        return offset >= 0 && length >= 0 && offset <= m_size && length <= m_size - offset;
    }
    ByteView sub(int64_t offset, int64_t length) const
    {
        if (!has(offset, length))
            return {};
        return ByteView(m_data + offset, length);
    }
    ByteView from(int64_t offset) const
    {
        if (offset < 0 || offset > m_size)
            return {};
        return ByteView(m_data + offset, m_size - offset);
    }

    uint8_t u8(int64_t o) const { return has(o, 1) ? m_data[o] : 0; }
    uint16_t u16(int64_t o) const { return has(o, 2) ? uint16_t(m_data[o] | (m_data[o + 1] << 8)) : 0; }
    int16_t i16(int64_t o) const { return int16_t(u16(o)); }
    uint32_t u32(int64_t o) const
    {
        if (!has(o, 4))
            return 0;
        return uint32_t(m_data[o]) | (uint32_t(m_data[o + 1]) << 8) | (uint32_t(m_data[o + 2]) << 16)
            | (uint32_t(m_data[o + 3]) << 24);
    }
    int32_t i32(int64_t o) const { return int32_t(u32(o)); }
    float f32(int64_t o) const
    {
        const uint32_t bits = u32(o);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }

private:
    const unsigned char* m_data = nullptr;
    int64_t m_size = 0;
};

}  // namespace metafile
