/*
 * Reads and writes HEIF files as nested ISO boxes, each a 32-bit big-endian size and a 4-byte
 * type. codedPictureOf walks an encoder's file to take out its ftyp, its first hvc1 or av01 item's
 * data and that item's property boxes. HeifBuilder gathers property boxes, items and references in
 * calls made before build(), which lays out ftyp, meta and mdat. build() builds meta twice, first
 * to learn its size and then with the absolute data offsets.
 */
#include "support/HeifBuilder.h"

#include <QtEndian>

#include <algorithm>
#include <functional>

namespace fixtures {

namespace {

QByteArray be32(quint32 v)
{
    QByteArray b(4, '\0');
    qToBigEndian<quint32>(v, b.data());
    return b;
}
QByteArray be16(quint16 v)
{
    QByteArray b(2, '\0');
    qToBigEndian<quint16>(v, b.data());
    return b;
}
quint32 read32(const QByteArray& b, qsizetype at)
{
    // Reading past the end gives 0, which boxes() treats as a size under 8 and stops on.
    return at + 4 <= b.size() ? qFromBigEndian<quint32>(b.constData() + at) : 0;
}
quint32 read16(const QByteArray& b, qsizetype at)
{
    return at + 2 <= b.size() ? qFromBigEndian<quint16>(b.constData() + at) : 0;
}

// Calls `visit(type, payloadAt, end)` for the boxes within [from, to) (32-bit sizes only: the
// encoders' small files).
void boxes(const QByteArray& b, qsizetype from, qsizetype to,
           const std::function<void(const QByteArray&, qsizetype, qsizetype)>& visit)
{
    for (qsizetype at = from; at + 8 <= to;) {
        const qsizetype size = read32(b, at);
        // A size below 8 stops the walk, which covers size 0 (to the end) and size 1 (64-bit
        // size), as does a box that runs past `to`.
        if (size < 8 || at + size > to)
            return;
        visit(b.mid(at + 4, 4), at + 8, at + size);
        at += size;
    }
}

}  // namespace

QByteArray isoBox(const QByteArray& type, const QByteArray& payload)
{
    // The size counts the 8-byte header, so a 5-byte payload gives size 13.
    return be32(quint32(8 + payload.size())) + type + payload;
}

QByteArray isoFullBox(const QByteArray& type, int version, quint32 flags, const QByteArray& payload)
{
    // The version goes in the top byte and the flags in the low 24 bits, so version 2 with flags 1
    // gives 0x02000001.
    return isoBox(type, be32(quint32(version) << 24 | (flags & 0xFFFFFF)) + payload);
}

QByteArray ispeBox(int width, int height)
{
    return isoFullBox("ispe", 0, 0, be32(quint32(width)) + be32(quint32(height)));
}

QByteArray irotBox(int quarterTurns)
{
    // Only two bits are kept, so 5 quarter turns store 1 and -1 stores 3.
    return isoBox("irot", QByteArray(1, char(quarterTurns & 3)));
}

QByteArray clapBox(const QList<qint32>& fractions)
{
    QByteArray payload;
    for (const qint32 v : fractions)
        payload += be32(quint32(v));
    return isoBox("clap", payload);
}

QByteArray gridData(int rows, int columns, int width, int height)
{
    // Version 0, 32-bit output sides.
    return QByteArray(1, '\0') + QByteArray(1, '\1') + QByteArray(1, char(rows - 1)) + QByteArray(1, char(columns - 1))
        + be32(quint32(width)) + be32(quint32(height));
}

std::optional<CodedPicture> codedPictureOf(const QByteArray& file)
{
    CodedPicture coded;
    quint32 primary = 0;
    QList<QByteArray> ipco;
    QList<int> associated;
    boxes(file, 0, file.size(), [&](const QByteArray& type, qsizetype from, qsizetype to) {
        // The ftyp box is kept whole, header included.
        if (type == "ftyp")
            coded.ftyp = file.mid(from - 8, to - from + 8);
        if (type != "meta")
            return;
        // meta is a full box, so its children start 4 bytes into the payload. iinf is read in its
        // own pass first because the iloc and ipma pass needs `primary`, and iloc may come before
        // iinf.
        boxes(file, from + 4, to, [&](const QByteArray& t, qsizetype f, qsizetype e) {
            if (t == "iinf") {
                // The first coded item: heif-enc wraps a picture smaller than its 64-pixel
                // blocks in a one-cell grid that crops it.
                boxes(file, f + 6, e, [&](const QByteArray& it, qsizetype ff, qsizetype) {
                    // Assumes iinf version 0 (a 16-bit count, hence f + 6) and infe version 2,
                    // where the item id sits at +4 and the item type at +8 after version and
                    // flags.
                    const QByteArray type = file.mid(ff + 8, 4);
                    if (it == "infe" && coded.type.isEmpty() && (type == "hvc1" || type == "av01")) {
                        coded.type = type;
                        primary = read16(file, ff + 4);
                    }
                });
            }
        });
        boxes(file, from + 4, to, [&](const QByteArray& t, qsizetype f, qsizetype e) {
            if (t == "iloc") {
                // Versions 0 and 1 as the encoders write them: 4-byte offsets and lengths.
                const int version = quint8(file[f]);
                // Four nibbles give the offset, length, base-offset and index sizes, so 0x4400
                // means 4-byte offsets and lengths with no base or index.
                const quint32 sizes = read16(file, f + 4);
                const int offsetSize = int(sizes >> 12), lengthSize = int(sizes >> 8 & 15),
                          baseSize = int(sizes >> 4 & 15);
                const int indexSize = version == 1 ? int(sizes & 15) : 0;
                const auto field = [&](qsizetype at, int n) {
                    // Field sizes other than 2 and 4 read as 0, but `at` still advances by their
                    // width.
                    return n == 4 ? read32(file, at) : n == 2 ? read16(file, at) : 0u;
                };
                qsizetype at = f + 8;
                const quint32 count = read16(file, f + 6);
                for (quint32 i = 0; i < count; ++i) {
                    const quint32 id = read16(file, at);
                    // Skips the item id, the version-1 construction method and the data reference
                    // index.
                    at += 2 + (version == 1 ? 2 : 0) + 2;
                    const quint32 base = field(at, baseSize);
                    at += baseSize;
                    const quint32 extents = read16(file, at);
                    at += 2;
                    for (quint32 k = 0; k < extents; ++k) {
                        at += indexSize;
                        const quint32 offset = field(at, offsetSize);
                        const quint32 length = field(at + offsetSize, lengthSize);
                        at += offsetSize + lengthSize;
                        if (id == primary)
                            coded.data += file.mid(base + offset, length);
                    }
                }
            } else if (t == "iprp") {
                boxes(file, f, e, [&](const QByteArray& it, qsizetype ff, qsizetype ee) {
                    if (it == "ipco")
                        boxes(file, ff, ee, [&](const QByteArray&, qsizetype pf, qsizetype pe) {
                            // Each ipco child is kept whole in file order, so the property at
                            // index n is ipco[n - 1].
                            ipco << file.mid(pf - 8, pe - pf + 8);
                        });
                    if (it != "ipma")
                        return;
                    // ipma version 0 has 16-bit item ids and later versions have 32-bit ones. Flag
                    // bit 0 selects 16-bit property entries.
                    const int version = quint8(file[ff]);
                    const bool wide = quint8(file[ff + 3]) & 1;
                    qsizetype at = ff + 8;
                    const quint32 count = read32(file, ff + 4);
                    for (quint32 i = 0; i < count; ++i) {
                        const quint32 id = version < 1 ? read16(file, at) : read32(file, at);
                        at += version < 1 ? 2 : 4;
                        const int n = quint8(file[at++]);
                        for (int k = 0; k < n; ++k) {
                            // The top bit of each entry is the essential flag, so an entry of 0x83
                            // is property 3.
                            const int index = wide ? int(read16(file, at) & 0x7FFF) : quint8(file[at]) & 0x7F;
                            at += wide ? 2 : 1;
                            if (id == primary)
                                associated << index;
                        }
                    }
                });
            }
        });
    });
    // Index 0 means no property, and indexes past the ipco list are skipped.
    for (const int index : associated)
        if (index >= 1 && index <= ipco.size())
            coded.properties << ipco[index - 1];
    // Returns nothing unless an ftyp, a coded item type and its data were all found.
    if (coded.ftyp.isEmpty() || coded.type.isEmpty() || coded.data.isEmpty())
        return std::nullopt;
    return coded;
}

int HeifBuilder::addProperty(const QByteArray& box)
{
    // An identical box reuses its index, so adding A, B and then A returns 1, 2, 1.
    const qsizetype known = m_properties.indexOf(box);
    if (known >= 0)
        return int(known) + 1;
    m_properties << box;
    return int(m_properties.size());
}

quint32 HeifBuilder::addItem(const QByteArray& type, const QByteArray& data, const QList<int>& properties, bool hidden)
{
    // Ids run from 1 in the order items are added.
    const quint32 id = quint32(m_items.size() + 1);
    m_items << Item{id, type, data, properties, hidden};
    return id;
}

quint32 HeifBuilder::addCoded(const CodedPicture& coded, bool hidden, const QList<int>& moreProperties)
{
    QList<int> properties;
    for (const QByteArray& box : coded.properties)
        properties << addProperty(box);
    // The coded picture's own properties come first, then moreProperties.
    return addItem(coded.type, coded.data, properties + moreProperties, hidden);
}

void HeifBuilder::reference(const QByteArray& type, quint32 from, const QList<quint32>& to)
{
    m_references << Reference{type, from, to};
}

// Gives an item's offset within the mdat payload by adding up the sizes of the distinct byte
// strings that precede the first item holding the same bytes. With items X (10 bytes), Y (4 bytes)
// and X again, the offsets are 0, 10 and 0.
qsizetype HeifBuilder::dataAt(const Item& item) const
{
    // Items with the same bytes share them, as a grid of one tile repeated does.
    qsizetype at = 0;
    for (const Item& other : m_items) {
        if (other.data == item.data)
            return at;
        // An item's size is counted only if no earlier item has the same bytes, so a repeat adds
        // nothing.
        if (std::none_of(m_items.begin(), m_items.begin() + (&other - m_items.data()),
                         [&](const Item& earlier) { return earlier.data == other.data; }))
            at += other.data.size();
    }
    return at;
}

QByteArray HeifBuilder::build() const
{
    // Every id and count in 16 bits: versions 0 of pitm, iloc, iref and ipma.
    const auto meta = [&](qsizetype mdatPayloadAt) {
        // The hdlr payload is pre_defined 0, handler "pict", 12 reserved bytes and an empty name.
        QByteArray hdlr = isoFullBox("hdlr", 0, 0, be32(0) + "pict" + QByteArray(12, '\0') + QByteArray(1, '\0'));
        // m_primary stays 0 unless setPrimary was called.
        QByteArray pitm = isoFullBox("pitm", 0, 0, be16(quint16(m_primary)));
        // 0x4400 means 4-byte offsets and lengths with no base offset. Each entry gives the id,
        // data reference 0, one extent, the absolute offset and the length.
        QByteArray iloc = be16(0x4400) + be16(quint16(m_items.size()));
        for (const Item& item : m_items)
            iloc += be16(quint16(item.id)) + be16(0) + be16(1) + be32(quint32(mdatPayloadAt + dataAt(item)))
                + be32(quint32(item.data.size()));
        QByteArray infes;
        for (const Item& item : m_items)
            infes += isoFullBox("infe", 2, item.hidden ? 1 : 0,
                                be16(quint16(item.id)) + be16(0) + item.type + QByteArray(1, '\0'));
        QByteArray refs;
        for (const Reference& r : m_references) {
            // Each reference becomes a box named by its type, holding the from id, a count and
            // 16-bit target ids.
            QByteArray payload = be16(quint16(r.from)) + be16(quint16(r.to.size()));
            for (const quint32 to : r.to)
                payload += be16(quint16(to));
            refs += isoBox(r.type, payload);
        }
        QByteArray ipco;
        for (const QByteArray& p : m_properties)
            ipco += p;
        QByteArray ipma = be32(quint32(m_items.size()));
        for (const Item& item : m_items) {
            // Version 0 ipma uses 16-bit ids and 1-byte entries with the essential bit clear, so
            // indexes above 127 wrap.
            ipma += be16(quint16(item.id)) + QByteArray(1, char(item.properties.size()));
            for (const int index : item.properties)
                ipma += QByteArray(1, char(index & 0x7F));
        }
        QByteArray body = hdlr + pitm + isoFullBox("iloc", 0, 0, iloc)
            + isoFullBox("iinf", 0, 0, be16(quint16(m_items.size())) + infes);
        if (!m_references.isEmpty())
            body += isoFullBox("iref", 0, 0, refs);
        body += isoBox("iprp", isoBox("ipco", ipco) + isoFullBox("ipma", 0, 0, ipma));
        return isoFullBox("meta", 0, 0, body);
    };
    QByteArray mdat;
    for (const Item& item : m_items)
        if (dataAt(item) == mdat.size())
            mdat += item.data;
    // The meta box's size does not depend on the offsets it holds.
    const qsizetype mdatPayloadAt = m_ftyp.size() + meta(0).size() + 8;
    return m_ftyp + meta(mdatPayloadAt) + isoBox("mdat", mdat);
}

}  // namespace fixtures
