#pragma once

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <optional>

// Writes HEIF files (HEIC and AVIF) item by item, for the shapes no encoder writes: grids,
// derived pictures, thumbnails and properties of any value. Its coded pictures come out of an
// encoder's one-picture file.
namespace fixtures {

QByteArray isoBox(const QByteArray& type, const QByteArray& payload);
QByteArray isoFullBox(const QByteArray& type, int version, quint32 flags, const QByteArray& payload);
QByteArray ispeBox(int width, int height);
QByteArray irotBox(int quarterTurns);
QByteArray clapBox(const QList<qint32>& fractions);  // width N/D, height N/D, horizOff N/D, vertOff N/D
// A grid item's data: rows, columns, output size.
QByteArray gridData(int rows, int columns, int width, int height);

// The (first) coded picture of an encoder's file: its item type, the property boxes associated
// with it (codec configuration, ispe, colour...) and its coded bytes.
struct CodedPicture {
    QByteArray ftyp;  // the whole box
    QByteArray type;
    QList<QByteArray> properties;
    QByteArray data;
};
std::optional<CodedPicture> codedPictureOf(const QByteArray& file);

class HeifBuilder {
public:
    explicit HeifBuilder(QByteArray ftyp) : m_ftyp(std::move(ftyp)) {}
    // A property box; its index (from 1) for addItem.
    int addProperty(const QByteArray& box);
    // An item with `data` stored in the mdat box (once for items of the same bytes); its id.
    quint32 addItem(const QByteArray& type, const QByteArray& data, const QList<int>& properties, bool hidden = false);
    // The coded picture as a hidden or shown item, sharing its properties' boxes once.
    quint32 addCoded(const CodedPicture& coded, bool hidden, const QList<int>& moreProperties = {});
    void reference(const QByteArray& type, quint32 from, const QList<quint32>& to);
    void setPrimary(quint32 id) { m_primary = id; }
    QByteArray build() const;

private:
    struct Item {
        quint32 id;
        QByteArray type;
        QByteArray data;
        QList<int> properties;
        bool hidden;
    };
    struct Reference {
        QByteArray type;
        quint32 from;
        QList<quint32> to;
    };
    qsizetype dataAt(const Item& item) const;

    QByteArray m_ftyp;
    QList<QByteArray> m_properties;
    QList<Item> m_items;
    QList<Reference> m_references;
    quint32 m_primary = 0;
};

}  // namespace fixtures
