/*
 * Parses a HEIF file's boxes far enough to know its items, without decoding any picture. The first
 * top-level meta box's pitm, iinf, iref, iloc, idat and iprp children become a list of items
 * sorted by id, each with its ispe, irot, imir and clap properties and its dimg, thumbnail and
 * auxiliary links. Later queries read from the copy of the bytes kept by parse: itemData gathers
 * an item's extents, grid reads a grid item's header, and apertureRect, transformedSize and
 * transformed apply an item's clean aperture, turn and mirror to a stored size or picture. A
 * malformed box inside meta makes parse give nothing.
 */
#include "pictures/formats/HeifItems.h"

#include <QTransform>

#include <algorithm>
#include <functional>
#include <map>

namespace {

// Reads big-endian fields within [at, end) of the file; a read past `end` marks the reader bad
// and gives zeros, so a parse checks `ok()` once per box rather than after every field.
class Reader {
public:
    Reader(const QByteArray& bytes, qsizetype at, qsizetype end) : m_data(bytes.constData()), m_at(at), m_end(end) {}

    bool ok() const { return m_ok; }
    qsizetype at() const { return m_at; }
    // left is 0 once a read has failed, so later size checks against it refuse further work.
    qsizetype left() const { return m_ok ? m_end - m_at : 0; }
    uint64_t read(int bytes)
    {
        // Reads over 8 bytes are refused because the value must fit in uint64_t; a zero-byte read
        // returns 0 and leaves the reader good, which is how iloc's fields of size 0 are skipped.
        if (bytes < 0 || bytes > 8 || m_end - m_at < bytes) {
            m_ok = false;
            m_at = m_end;
            return 0;
        }
        uint64_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value = value << 8 | uint8_t(m_data[m_at + i]);
        m_at += bytes;
        return value;
    }
    uint32_t u8() { return uint32_t(read(1)); }
    uint32_t u16() { return uint32_t(read(2)); }
    uint32_t u32() { return uint32_t(read(4)); }
    QByteArray fourcc()
    {
        if (m_end - m_at < 4) {
            m_ok = false;
            return QByteArray();
        }
        m_at += 4;
        return QByteArray(m_data + m_at - 4, 4);
    }

private:
    const char* m_data;
    qsizetype m_at;
    qsizetype m_end;
    bool m_ok = true;
};

// Calls `visit(type, payloadStart, payloadEnd)` for each box within [from, to); false when a box
// header does not fit.
bool forEachBox(const QByteArray& bytes, qsizetype from, qsizetype to,
                const std::function<bool(const QByteArray&, qsizetype, qsizetype)>& visit)
{
    qsizetype at = from;
    while (at < to) {
        Reader r(bytes, at, to);
        // A box header is a 32-bit size and a four-character type, and the size counts the header
        // itself.
        uint64_t size = r.u32();
        const QByteArray type = r.fourcc();
        // Size 1 means a 64-bit size follows the type; size 0 means the box runs to the end of the
        // range.
        if (size == 1)
            size = r.read(8);
        else if (size == 0)
            size = uint64_t(to - at);
        // The size must cover the header just read and stay within `to`; e.g. with at 100 and to
        // 150, size 60 is refused while size 50 ends exactly at 150.
        if (!r.ok() || size < uint64_t(r.at() - at) || size > uint64_t(to - at))
            return false;
        const qsizetype end = at + qsizetype(size);
        // A false from visit stops the walk and makes forEachBox give false too, which is how a
        // nested failure reaches parse.
        if (!visit(type, r.at(), end))
            return false;
        at = end;
    }
    return true;
}

int64_t signedOf(uint32_t v)
{
    // Reinterprets the bits as two's complement: 0xFFFFFFFF gives -1.
    return int64_t(int32_t(v));
}

}  // namespace

std::optional<HeifItems> HeifItems::parse(const QByteArray& bytes)
{
    HeifItems items;
    // The bytes are kept so itemData and grid can read extents after parse returns.
    items.m_bytes = bytes;
    qsizetype metaFrom = -1, metaTo = -1;
    // Only the first meta box is used; this walk's result is ignored, so boxes after a damaged
    // header are simply not seen.
    forEachBox(bytes, 0, bytes.size(), [&](const QByteArray& type, qsizetype from, qsizetype to) {
        if (type == "meta" && metaFrom < 0) {
            // meta is a full box: its payload starts with 4 bytes of version and flags before its
            // child boxes.
            metaFrom = from + 4;  // version and flags
            metaTo = to;
        }
        return true;
    });
    // metaFrom passes metaTo when meta's payload is shorter than those 4 bytes.
    if (metaFrom < 0 || metaFrom > metaTo)
        return std::nullopt;

    std::map<uint32_t, Item> byId;
    // ipma names properties by 1-based index into this list, so its order must follow ipco's box
    // order.
    std::vector<QByteArray> propertyTypes;  // ipco, in order (index 1 is the first)
    std::vector<std::pair<qsizetype, qsizetype>> propertySpans;
    std::vector<std::pair<uint32_t, std::vector<int>>> associations;
    bool good = true;

    const auto readIinf = [&](qsizetype from, qsizetype to) {
        Reader r(bytes, from, to);
        const int version = int(r.u8());
        r.read(3);
        r.read(version == 0 ? 2 : 4);  // the count; the boxes themselves are what counts
        if (!r.ok())
            return false;
        return forEachBox(bytes, r.at(), to, [&](const QByteArray& type, qsizetype f, qsizetype t) {
            if (type != "infe")
                return true;
            Reader e(bytes, f, t);
            const int v = int(e.u8());
            const uint32_t flags = uint32_t(e.read(3));
            if (v < 2)
                return e.ok();  // versions 0 and 1 carry no item type: not a picture
            Item item;
            // infe version 2 has a 16-bit item id, version 3 and later a 32-bit one.
            item.id = v == 2 ? e.u16() : e.u32();
            e.u16();  // protection index
            item.type = e.fourcc();
            // Bit 0 of the infe flags marks a hidden item; hiddenFlagAt is the file offset of the
            // last flags byte (after the version byte and two flag bytes), so the flag can be
            // cleared in a copy of the file.
            item.hidden = flags & 1;
            item.hiddenFlagAt = f + 3;
            if (!e.ok())
                return false;
            // A duplicate id replaces the earlier entry.
            byId[item.id] = item;
            return true;
        });
    };
    const auto readIref = [&](qsizetype from, qsizetype to,
                              std::vector<std::pair<QByteArray, std::vector<uint32_t>>>& refs,
                              std::vector<uint32_t>& fromIds) {
        Reader r(bytes, from, to);
        const int version = int(r.u8());
        r.read(3);
        if (!r.ok())
            return false;
        // iref version 0 uses 16-bit item ids, version 1 and later 32-bit ones; each child box's
        // type is the reference type.
        const int idBytes = version == 0 ? 2 : 4;
        return forEachBox(bytes, r.at(), to, [&](const QByteArray& type, qsizetype f, qsizetype t) {
            Reader e(bytes, f, t);
            const uint32_t fromId = uint32_t(e.read(idBytes));
            const uint32_t count = e.u16();
            // The count is checked against the bytes left before reserving, so a large count in a
            // short box reserves nothing; e.g. 3 ids of 2 bytes need 6 bytes left.
            if (!e.ok() || e.left() < qsizetype(count) * idBytes)
                return false;
            std::vector<uint32_t> to;
            to.reserve(count);
            for (uint32_t i = 0; i < count; ++i)
                to.push_back(uint32_t(e.read(idBytes)));
            // fromIds and refs grow together, so index i of each describes the same reference box.
            fromIds.push_back(fromId);
            refs.emplace_back(type, std::move(to));
            return true;
        });
    };
    const auto readIloc = [&](qsizetype from, qsizetype to) {
        Reader r(bytes, from, to);
        const int version = int(r.u8());
        r.read(3);
        const uint32_t sizes = r.u16();
        // Four 4-bit sizes in bytes: offset, length, base offset and (versions 1 and 2) index;
        // e.g. 0x4400 gives 4-byte offsets and lengths and no base.
        const int offsetSize = int(sizes >> 12), lengthSize = int(sizes >> 8 & 15), baseSize = int(sizes >> 4 & 15);
        const int indexSize = version >= 1 ? int(sizes & 15) : 0;
        const uint32_t count = version < 2 ? r.u16() : r.u32();
        // Versions above 2 have an unknown layout, so the whole meta parse fails.
        if (version > 2)
            return false;
        for (uint32_t i = 0; i < count && r.ok(); ++i) {
            Location loc;
            loc.id = version < 2 ? r.u16() : r.u32();
            // Only the low 4 bits hold the construction method; itemData reads 0 as file offsets
            // and 1 as idat offsets.
            if (version >= 1)
                loc.method = int(r.u16() & 15);
            r.u16();  // data reference index
            loc.base = r.read(baseSize);
            const uint32_t extents = r.u16();
            // Each extent needs indexSize + offsetSize + lengthSize bytes, so a large count in a
            // short box fails at once instead of pushing zeroed extents.
            if (!r.ok() || r.left() < qsizetype(extents) * (indexSize + offsetSize + lengthSize))
                return false;
            for (uint32_t k = 0; k < extents; ++k) {
                r.read(indexSize);
                Extent extent;
                extent.offset = r.read(offsetSize);
                extent.length = r.read(lengthSize);
                loc.extents.push_back(extent);
            }
            // Locations stay in file order; itemData searches them linearly and uses the first
            // with the id.
            items.m_locations.push_back(std::move(loc));
        }
        return r.ok();
    };

    std::vector<std::pair<QByteArray, std::vector<uint32_t>>> refs;
    std::vector<uint32_t> refFrom;
    good = forEachBox(bytes, metaFrom, metaTo, [&](const QByteArray& type, qsizetype from, qsizetype to) {
        if (type == "pitm") {
            Reader r(bytes, from, to);
            const int version = int(r.u8());
            r.read(3);
            // pitm version 0 holds a 16-bit primary item id, later versions a 32-bit one.
            items.m_primary = version == 0 ? r.u16() : r.u32();
            return r.ok();
        }
        if (type == "iinf")
            return readIinf(from, to);
        if (type == "iref")
            return readIref(from, to, refs, refFrom);
        if (type == "iloc")
            return readIloc(from, to);
        if (type == "idat") {
            // Only the offset and size of idat are kept; a later idat replaces an earlier one.
            items.m_idatAt = from;
            items.m_idatSize = to - from;
            return true;
        }
        if (type == "iprp") {
            return forEachBox(bytes, from, to, [&](const QByteArray& inner, qsizetype f, qsizetype t) {
                if (inner == "ipco")
                    return forEachBox(bytes, f, t, [&](const QByteArray& property, qsizetype pf, qsizetype pt) {
                        propertyTypes.push_back(property);
                        propertySpans.emplace_back(pf, pt);
                        return true;
                    });
                if (inner != "ipma")
                    return true;
                Reader r(bytes, f, t);
                const int version = int(r.u8());
                // Flag bit 0 makes each property index 15 bits in 2 bytes, otherwise 7 bits in 1
                // byte; the top bit of each entry is masked off.
                const uint32_t flags = uint32_t(r.read(3));
                const uint32_t count = r.u32();
                for (uint32_t i = 0; i < count && r.ok(); ++i) {
                    // ipma version 0 uses 16-bit item ids, later versions 32-bit ones.
                    const uint32_t id = version < 1 ? r.u16() : r.u32();
                    const uint32_t n = r.u8();
                    std::vector<int> indices;
                    for (uint32_t k = 0; k < n && r.ok(); ++k)
                        indices.push_back(flags & 1 ? int(r.u16() & 0x7FFF) : int(r.u8() & 0x7F));
                    associations.emplace_back(id, std::move(indices));
                }
                return r.ok();
            });
        }
        return true;
    });
    if (!good)
        return std::nullopt;

    // Properties are applied only after all of meta is read, since ipma may come before iinf or
    // ipco; associations to unknown items are dropped.
    for (const auto& [id, indices] : associations) {
        auto found = byId.find(id);
        if (found == byId.end())
            continue;
        Item& item = found->second;
        for (const int index : indices) {
            if (index < 1 || size_t(index) > propertyTypes.size())
                continue;  // 0 means none
            const QByteArray& type = propertyTypes[size_t(index) - 1];
            Reader r(bytes, propertySpans[size_t(index) - 1].first, propertySpans[size_t(index) - 1].second);
            // A later property of the same type on the same item overwrites the earlier one.
            if (type == "ispe") {
                r.u32();  // version and flags
                const uint32_t w = r.u32(), h = r.u32();
                if (r.ok())
                    item.ispe = QSize(int(std::min<uint32_t>(w, INT32_MAX)), int(std::min<uint32_t>(h, INT32_MAX)));
            } else if (type == "irot") {
                // irot keeps only the two low bits: a count of quarter turns, 0 to 3.
                const uint32_t angle = r.u8();
                if (r.ok())
                    item.irot = int(angle & 3);
            } else if (type == "imir") {
                // imir keeps only bit 0, the mirror axis.
                const uint32_t axis = r.u8();
                if (r.ok())
                    item.imir = int(axis & 1);
            } else if (type == "clap") {
                CleanAperture c;
                // Eight 32-bit fields: width, height, horizontal and vertical offset, each as
                // numerator and denominator, with the offsets' numerators signed.
                c.widthN = r.u32(), c.widthD = r.u32(), c.heightN = r.u32(), c.heightD = r.u32();
                c.horizN = signedOf(r.u32()), c.horizD = r.u32(), c.vertN = signedOf(r.u32()), c.vertD = r.u32();
                if (r.ok())
                    item.clap = c;
            }
        }
    }
    // dimg ids from several iref boxes are appended in order; thmb and auxl are stored on the item
    // they point to, as the referring item's id.
    for (size_t i = 0; i < refs.size(); ++i) {
        auto found = byId.find(refFrom[i]);
        if (found == byId.end())
            continue;
        if (refs[i].first == "dimg")
            found->second.dimg.insert(found->second.dimg.end(), refs[i].second.begin(), refs[i].second.end());
        else if (refs[i].first == "thmb" || refs[i].first == "auxl")
            for (const uint32_t to : refs[i].second)
                if (auto master = byId.find(to); master != byId.end())
                    (refs[i].first == "thmb" ? master->second.thumbnails : master->second.auxiliaries)
                        .push_back(refFrom[i]);
    }
    // std::map walks ids in ascending order, so m_items ends sorted, which item()'s binary search
    // relies on.
    for (auto& [id, item] : byId)
        items.m_items.push_back(std::move(item));
    return items;
}

const HeifItems::Item* HeifItems::item(uint32_t id) const
{
    // Binary search over m_items by id; an id no infe declared gives null.
    const auto found = std::lower_bound(m_items.begin(), m_items.end(), id,
                                        [](const Item& item, uint32_t wanted) { return item.id < wanted; });
    return found != m_items.end() && found->id == id ? &*found : nullptr;
}

QByteArray HeifItems::itemData(uint32_t id, qsizetype most) const
{
    for (const Location& loc : m_locations) {
        if (loc.id != id)
            continue;
        QByteArray data;
        for (const Extent& extent : loc.extents) {
            // Method 1 offsets count from the idat payload, method 0 offsets from the start of the
            // file.
            const qsizetype areaAt = loc.method == 1 ? m_idatAt : 0;
            const qsizetype areaSize = loc.method == 1 ? m_idatSize : m_bytes.size();
            // Any other method, or an idat offset below zero, gives an empty result.
            if ((loc.method != 0 && loc.method != 1) || areaAt < 0)
                return QByteArray();
            const uint64_t start = loc.base + extent.offset;
            // start below base means the 64-bit sum wrapped.
            if (start < loc.base || start > uint64_t(areaSize))
                return QByteArray();
            // A zero length runs to the end of the area.
            const uint64_t length = extent.length == 0 ? uint64_t(areaSize) - start : extent.length;
            if (length > uint64_t(areaSize) - start)
                return QByteArray();
            // `most` caps the result: with most 12 and two extents of 10 bytes, all of the first
            // and 2 bytes of the second are taken.
            const qsizetype take = qsizetype(std::min<uint64_t>(length, uint64_t(most - data.size())));
            data += m_bytes.mid(areaAt + qsizetype(start), take);
            if (data.size() >= most)
                break;
        }
        // Only the first location with this id is read.
        return data;
    }
    return QByteArray();
}

std::optional<HeifItems::Grid> HeifItems::grid(uint32_t id) const
{
    // 12 bytes cover the largest grid header, the one with 32-bit output sizes.
    const QByteArray data = itemData(id, 12);
    if (data.size() < 8)
        return std::nullopt;
    const auto byte = [&](int i) { return uint32_t(uint8_t(data[i])); };
    Grid g;
    // Byte 0 is the version and byte 1 the flags; rows and columns are stored minus one, so 0
    // means one.
    g.rows = int(byte(2)) + 1;
    g.columns = int(byte(3)) + 1;
    // Flag bit 0 selects a 32-bit output width and height, otherwise 16-bit; e.g. bytes 0x0F 0x00
    // give 3840.
    if (byte(1) & 1) {
        if (data.size() < 12)
            return std::nullopt;
        const uint32_t w = byte(4) << 24 | byte(5) << 16 | byte(6) << 8 | byte(7);
        const uint32_t h = byte(8) << 24 | byte(9) << 16 | byte(10) << 8 | byte(11);
        g.output = QSize(int(std::min<uint32_t>(w, INT32_MAX)), int(std::min<uint32_t>(h, INT32_MAX)));
    } else {
        g.output = QSize(int(byte(4) << 8 | byte(5)), int(byte(6) << 8 | byte(7)));
    }
    return g;
}

namespace {
using Wide = __int128;

// Division rounding toward minus infinity in 128 bits, so products of three 32-bit values cannot
// overflow: floorDiv(-7, 2) is -4, not -3; a negative divisor is moved onto the numerator first.
Wide floorDiv(Wide n, Wide d)
{
    if (d < 0)
        n = -n, d = -d;
    const Wide q = n / d;
    return (n % d != 0 && n < 0) ? q - 1 : q;
}
}  // namespace

HeifItems::Rect HeifItems::apertureRect(const CleanAperture& c, QSize stored)
{
    const Rect none{0, 0, 0, 0};
    // Zero or negative denominators or sizes give the empty rect, which callers take as an invalid
    // aperture.
    if (c.widthD <= 0 || c.heightD <= 0 || c.horizD <= 0 || c.vertD <= 0 || c.widthN <= 0 || c.heightN <= 0)
        return none;
    // The aperture's left edge: horizOff + (W - 1)/2 - (w - 1)/2 = horizOff + (W - w)/2, kept as
    // one fraction over 2·horizD·widthD so nothing is lost before the single rounding.
    const auto edge = [](int64_t offN, int64_t offD, int64_t sizeN, int64_t sizeD, int whole) {
        // E.g. stored width 100, aperture width 80/1, offset 0/1: num = 0 + 1·(100 − 80) = 20 over
        // 2, a left edge of 10, so the aperture is centred.
        const Wide num = Wide(2) * offN * sizeD + Wide(offD) * (Wide(whole) * sizeD - sizeN);
        return floorDiv(num, Wide(2) * offD * sizeD);
    };
    const Wide left = edge(c.horizN, c.horizD, c.widthN, c.widthD, stored.width());
    const Wide top = edge(c.vertN, c.vertD, c.heightN, c.heightD, stored.height());
    // Sizes rounded to the nearest whole pixel, halves up.
    const Wide width = floorDiv(Wide(2) * c.widthN + c.widthD, Wide(2) * c.widthD);
    // As for the width, 161/2 = 80.5 gives floor((2·161 + 2)/(2·2)) = 81.
    const Wide height = floorDiv(Wide(2) * c.heightN + c.heightD, Wide(2) * c.heightD);
    // A rectangle not wholly inside the stored picture is refused, not clipped.
    if (left < 0 || top < 0 || width < 1 || height < 1 || left + width > stored.width()
        || top + height > stored.height())
        return none;
    return Rect{int(left), int(top), int(width), int(height)};
}

QSize HeifItems::transformedSize(const Item& item, QSize stored)
{
    QSize size = stored;
    if (item.clap) {
        const Rect r = apertureRect(*item.clap, stored);
        // An invalid aperture gives an invalid size, not the uncropped one.
        if (r.width <= 0)
            return QSize();
        size = QSize(r.width, r.height);
    }
    // Odd quarter turns swap width and height; the crop comes before the turn, as in transformed.
    return item.irot % 2 ? size.transposed() : size;
}

QImage HeifItems::transformed(QImage image, const Item& item)
{
    // Crop, then turn, then mirror: this order is what keeps the result's size equal to
    // transformedSize.
    if (item.clap) {
        const Rect crop = apertureRect(*item.clap, image.size());
        if (crop.width <= 0)
            return QImage();
        image = image.copy(crop.x, crop.y, crop.width, crop.height);
    }
    if (item.irot % 4 != 0)
        image = image.transformed(QTransform().rotate(-90.0 * (item.irot % 4)));  // anti-clockwise
    // imir 0 flips top to bottom and 1 flips left to right; any other value leaves the picture
    // unmirrored.
    if (item.imir == 0)
        image = image.mirrored(false, true);
    else if (item.imir == 1)
        image = image.mirrored(true, false);
    return image;
}
