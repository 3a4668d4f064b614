#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <cstdint>
#include <optional>
#include <vector>

// The items of a HEIF file's meta box (HEIC and AVIF alike), read by us before any codec runs:
// enough to weigh what the primary picture will cost to decode, and to follow derivations the
// libraries do not. Every count and offset is checked against the file; nothing is decoded.
class HeifItems {
public:
    // The clean aperture as the file gives it: width, height and the centre's offsets, as fractions.
    struct CleanAperture {
        int64_t widthN = 0, widthD = 1, heightN = 0, heightD = 1;
        int64_t horizN = 0, horizD = 1, vertN = 0, vertD = 1;
    };
    struct Item {
        uint32_t id = 0;
        QByteArray type;  // four characters: hvc1, av01, grid, iden, iovl...
        bool hidden = false;
        qsizetype hiddenFlagAt = -1;  // the file byte whose lowest bit is `hidden`
        std::optional<QSize> ispe;
        std::optional<CleanAperture> clap;
        int irot = 0;                // quarter turns anti-clockwise
        int imir = -1;               // -1 none, 0 top-bottom, 1 left-right
        std::vector<uint32_t> dimg;  // the pictures a derived item is made of, in order
        std::vector<uint32_t> thumbnails;
        std::vector<uint32_t> auxiliaries;  // alpha, depth: decoded beside the picture
    };

    // Nothing when the file has no readable meta box.
    static std::optional<HeifItems> parse(const QByteArray& bytes);

    uint32_t primary() const { return m_primary; }
    const Item* item(uint32_t id) const;
    // A grid's stored description: its rows, columns and output size.
    struct Grid {
        int rows = 0;
        int columns = 0;
        QSize output;
    };
    std::optional<Grid> grid(uint32_t id) const;

    // The size a picture of `stored` pixels has after `item`'s clap, irot (clap first); an
    // invalid size when the clean aperture does not lie within the picture.
    static QSize transformedSize(const Item& item, QSize stored);
    // The clean aperture's rectangle within a picture of `stored` pixels, computed exactly from
    // its fractions (left and top rounded down); empty when it does not lie within the picture.
    struct Rect {
        int x = 0, y = 0, width = 0, height = 0;
    };
    static Rect apertureRect(const CleanAperture& clap, QSize stored);

    // `image` with `item`'s clap, irot and imir applied in that order (the HEIF rules' order);
    // null when the clean aperture does not lie within the picture.
    static QImage transformed(QImage image, const Item& item);

private:
    struct Extent {
        uint64_t offset = 0;
        uint64_t length = 0;
    };
    struct Location {
        uint32_t id = 0;
        int method = 0;  // 0 in the file, 1 in idat
        uint64_t base = 0;
        std::vector<Extent> extents;
    };
    QByteArray itemData(uint32_t id, qsizetype most) const;

    QByteArray m_bytes;
    qsizetype m_idatAt = -1;
    qsizetype m_idatSize = 0;
    uint32_t m_primary = 0;
    std::vector<Item> m_items;
    std::vector<Location> m_locations;
};
