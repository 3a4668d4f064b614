#pragma once

// Builds small EMF and WMF files record by record, so a test shows exactly the records it is
// about. The metafile tests use it, and tests elsewhere that need a small WMF or EMF file.

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QtEndian>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace metafiletest {

inline void put32(QByteArray& b, uint32_t v)
{
    char raw[4];
    qToLittleEndian<quint32>(v, raw);
    b.append(raw, 4);
}
inline void put16(QByteArray& b, uint16_t v)
{
    char raw[2];
    qToLittleEndian<quint16>(v, raw);
    b.append(raw, 2);
}
inline void putF(QByteArray& b, float f)
{
    uint32_t v;
    std::memcpy(&v, &f, 4);
    put32(b, v);
}
inline uint32_t rgb(int r, int g, int b)
{
    return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16);
}

class EmfWriter {
public:
    // frame in 0.01 mm; the reference device has `devicePx` pixels over `deviceMm` millimetres.
    EmfWriter(QRect frame, QSize devicePx = {96, 96}, QSize deviceMm = {25, 25})
    {
        put32(m_data, 1);
        put32(m_data, 88);
        for (int v : {0, 0, devicePx.width(), devicePx.height()})
            put32(m_data, uint32_t(v));
        for (int v : {frame.left(), frame.top(), frame.right(), frame.bottom()})
            put32(m_data, uint32_t(v));
        put32(m_data, 0x464D4520u);  // " EMF"
        put32(m_data, 0x10000);
        put32(m_data, 0);   // bytes, fixed by finish()
        put32(m_data, 0);   // records
        put16(m_data, 16);  // handles
        put16(m_data, 0);
        put32(m_data, 0);
        put32(m_data, 0);
        put32(m_data, 0);
        put32(m_data, uint32_t(devicePx.width()));
        put32(m_data, uint32_t(devicePx.height()));
        put32(m_data, uint32_t(deviceMm.width()));
        put32(m_data, uint32_t(deviceMm.height()));
        m_records = 1;
    }
    EmfWriter& record(uint32_t type, std::initializer_list<uint32_t> params)
    {
        put32(m_data, type);
        put32(m_data, uint32_t(8 + params.size() * 4));
        for (uint32_t p : params)
            put32(m_data, p);
        ++m_records;
        return *this;
    }
    // A record whose parameters are given as raw bytes (padded to 4).
    EmfWriter& raw(uint32_t type, QByteArray params)
    {
        while (params.size() % 4)
            params.append('\0');
        put32(m_data, type);
        put32(m_data, uint32_t(8 + params.size()));
        m_data.append(params);
        ++m_records;
        return *this;
    }
    QByteArray finish()
    {
        record(14, {0, 16, 20});  // EOF
        QByteArray out = m_data;
        qToLittleEndian<quint32>(quint32(out.size()), out.data() + 48);
        qToLittleEndian<quint32>(quint32(m_records), out.data() + 52);
        return out;
    }

private:
    QByteArray m_data;
    int m_records = 0;
};

class WmfWriter {
public:
    // A placeable WMF whose bounding box is `bbox` at `unitsPerInch`.
    WmfWriter(QRect bbox, int unitsPerInch, bool placeable = true)
    {
        if (placeable) {
            put32(m_data, 0x9AC6CDD7u);
            put16(m_data, 0);
            for (int v : {bbox.left(), bbox.top(), bbox.right() + 1, bbox.bottom() + 1})
                put16(m_data, uint16_t(v));
            put16(m_data, uint16_t(unitsPerInch));
            put32(m_data, 0);
            uint16_t sum = 0;
            for (int i = 0; i < 10; ++i)
                sum ^= qFromLittleEndian<quint16>(m_data.constData() + i * 2);
            put16(m_data, sum);
        }
        m_headerAt = m_data.size();
        put16(m_data, 1);
        put16(m_data, 9);
        put16(m_data, 0x0300);
        put32(m_data, 0);  // size in words, fixed by finish()
        put16(m_data, 16);
        put32(m_data, 0);
        put16(m_data, 0);
    }
    WmfWriter& record(uint16_t function, std::initializer_list<int> params)
    {
        put32(m_data, uint32_t(3 + params.size()));
        put16(m_data, function);
        for (int p : params)
            put16(m_data, uint16_t(p));
        return *this;
    }
    QByteArray finish()
    {
        record(0, {});
        QByteArray out = m_data;
        qToLittleEndian<quint32>(quint32((out.size() - m_headerAt) / 2), out.data() + m_headerAt + 6);
        return out;
    }

private:
    QByteArray m_data;
    int m_headerAt = 0;
};

// A placeable WMF of `size` pixels (96 units to the inch) holding one red rectangle.
inline QByteArray redRectangleWmf(QSize size, QPoint topLeft, QPoint bottomRight)
{
    WmfWriter w(QRect(QPoint(0, 0), size), 96);
    w.record(0x02FC, {0, 0x00FF, 0, 0});                                             // CreateBrushIndirect: solid, red
    w.record(0x012D, {0});                                                           // SelectObject
    w.record(0x041B, {bottomRight.y(), bottomRight.x(), topLeft.y(), topLeft.x()});  // Rectangle
    return w.finish();
}

// The same as an EMF whose frame (0.01 mm) makes `size` pixels at 96 dpi.
inline QByteArray redRectangleEmf(QSize size, QPoint topLeft, QPoint bottomRight)
{
    const auto hundredthsOfMm = [](int px) { return int(std::lround(px * 2540.0 / 96)) - 1; };
    EmfWriter e(QRect(QPoint(0, 0), QPoint(hundredthsOfMm(size.width()), hundredthsOfMm(size.height()))),
                QSize(480, 480), QSize(127, 127));
    e.record(39, {1, 0, rgb(255, 0, 0), 0});  // CreateBrushIndirect
    e.record(37, {1});                        // SelectObject
    e.record(43,
             {uint32_t(topLeft.x()), uint32_t(topLeft.y()), uint32_t(bottomRight.x()),
              uint32_t(bottomRight.y())});  // Rectangle
    return e.finish();
}

}  // namespace metafiletest
