#pragma once

#include <QByteArray>
#include <QList>
#include <QtEndian>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace fixtures {

// Writes a TIFF structure (a DNG, or the block an EXIF marker carries) in either byte order:
// directories of tagged values, directories pointing at others (EXIF, GPS, sub-directories) and
// data blocks placed after them (strips, an embedded JPEG). Header-only, so the benchmarks can
// make files with it too.
class TiffBuilder {
public:
    enum Type : quint16 { Byte = 1, Ascii = 2, Short = 3, Long = 4, Rational = 5, Undefined = 7, SRational = 10 };

    explicit TiffBuilder(bool little) : m_little(little) { m_ifds.resize(1); }

    // A new directory, reached only through a pointTo() entry; 0 is the first directory.
    int addIfd()
    {
        m_ifds.resize(m_ifds.size() + 1);
        return int(m_ifds.size()) - 1;
    }
    void ascii(int ifd, quint16 tag, const QByteArray& text) { put(ifd, tag, Ascii, text + '\0'); }
    void bytes(int ifd, quint16 tag, Type type, const QByteArray& data) { put(ifd, tag, type, data); }
    void shorts(int ifd, quint16 tag, const QList<quint16>& values)
    {
        QByteArray data;
        for (quint16 v : values)
            data += word(v);
        put(ifd, tag, Short, data, int(values.size()));
    }
    void longs(int ifd, quint16 tag, const QList<quint32>& values)
    {
        QByteArray data;
        for (quint32 v : values)
            data += dword(v);
        put(ifd, tag, Long, data, int(values.size()));
    }
    // Numerator and denominator pairs; signed ones as their two's complement.
    void rationals(int ifd, quint16 tag, const QList<std::pair<qint64, qint64>>& values, bool isSigned = false)
    {
        QByteArray data;
        for (const auto& [num, den] : values)
            data += dword(quint32(num)) + dword(quint32(den));
        put(ifd, tag, isSigned ? SRational : Rational, data, int(values.size()));
    }
    // A LONG entry holding the offset of directory `child`.
    void pointTo(int ifd, quint16 tag, int child) { put(ifd, tag, Long, dword(0), 1, child); }
    // `data` placed after the directories; `offsetTag` holds its offset, `lengthTag` (when not
    // 0) its length.
    void block(int ifd, quint16 offsetTag, quint16 lengthTag, const QByteArray& data)
    {
        m_blocks.push_back(data);
        put(ifd, offsetTag, Long, dword(0), 1, -1, int(m_blocks.size()) - 1);
        if (lengthTag)
            longs(ifd, lengthTag, {quint32(data.size())});
    }

    QByteArray build() const
    {
        // Layout: header, directories in order, their long values, then the blocks.
        QList<qint64> ifdAt;
        qint64 at = 8;
        for (const auto& ifd : m_ifds) {
            ifdAt.push_back(at);
            at += 2 + 12 * qint64(ifd.size()) + 4;
        }
        std::map<std::pair<int, quint16>, qint64> valueAt;
        for (int i = 0; i < int(m_ifds.size()); ++i)
            for (const auto& [tag, entry] : m_ifds[i])
                if (entry.data.size() > 4) {
                    valueAt[{i, tag}] = at;
                    at += entry.data.size() + (entry.data.size() & 1);
                }
        QList<qint64> blockAt;
        for (const QByteArray& b : m_blocks) {
            blockAt.push_back(at);
            at += b.size() + (b.size() & 1);
        }
        QByteArray out = m_little ? QByteArray("II*\0", 4) : QByteArray("MM\0*", 4);
        out += dword(8);
        for (int i = 0; i < int(m_ifds.size()); ++i) {
            out += word(quint16(m_ifds[i].size()));
            for (const auto& [tag, entry] : m_ifds[i]) {
                out += word(tag) + word(entry.type) + dword(quint32(entry.count));
                QByteArray value = entry.data;
                if (entry.child >= 0)
                    value = dword(quint32(ifdAt[entry.child]));
                else if (entry.block >= 0)
                    value = dword(quint32(blockAt[entry.block]));
                if (value.size() > 4)
                    out += dword(quint32(valueAt.at({i, tag})));
                else
                    out += value + QByteArray(4 - value.size(), '\0');
            }
            out += dword(0);
        }
        for (int i = 0; i < int(m_ifds.size()); ++i)
            for (const auto& [tag, entry] : m_ifds[i])
                if (entry.data.size() > 4 && entry.child < 0 && entry.block < 0)
                    out += entry.data + QByteArray(entry.data.size() & 1, '\0');
        for (const QByteArray& b : m_blocks)
            out += b + QByteArray(b.size() & 1, '\0');
        return out;
    }

private:
    struct Entry {
        quint16 type = 0;
        qint64 count = 0;
        QByteArray data;
        int child = -1;
        int block = -1;
    };
    void put(int ifd, quint16 tag, Type type, const QByteArray& data, int count = -1, int child = -1, int block = -1)
    {
        m_ifds[ifd][tag] = Entry{type, count >= 0 ? count : data.size(), data, child, block};
    }
    QByteArray word(quint16 v) const
    {
        QByteArray b(2, '\0');
        m_little ? qToLittleEndian(v, b.data()) : qToBigEndian(v, b.data());
        return b;
    }
    QByteArray dword(quint32 v) const
    {
        QByteArray b(4, '\0');
        m_little ? qToLittleEndian(v, b.data()) : qToBigEndian(v, b.data());
        return b;
    }

    bool m_little;
    // Entries sorted by tag, as TIFF wants them.
    std::vector<std::map<quint16, Entry>> m_ifds;
    std::vector<QByteArray> m_blocks;
};

}  // namespace fixtures

namespace fixtures {
// `jpeg` with an EXIF marker (APP1) holding `tiff` right after its start: how cameras store their
// shooting details.
inline QByteArray withExifBlock(const QByteArray& jpeg, const QByteArray& tiff)
{
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    const int length = int(body.size()) + 2;
    QByteArray marker("\xFF\xE1", 2);
    marker += char((length >> 8) & 0xFF);
    marker += char(length & 0xFF);
    return jpeg.left(2) + marker + body + jpeg.mid(2);
}
}  // namespace fixtures
