#pragma once

#include "metafile/ByteView.h"
#include "metafile/GdiCanvas.h"

#include <QBrush>
#include <QByteArray>
#include <QPainterPath>
#include <QPen>

#include <map>
#include <optional>
#include <variant>

namespace metafile {

// The EMF+ records that GDI+ writes inside EMF comments. A dual file carries each drawing twice;
// when every EMF+ drawing record in the file is one we read, the EMF+ side is played and the
// GDI side skipped, as GDI+ itself does. Otherwise the GDI side is played alone, so the two are
// never drawn over each other.
class EmfPlusPlayer {
public:
    explicit EmfPlusPlayer(GdiCanvas& canvas);

    // First pass: look at one EMF comment record, and say how many GDI drawing records exist.
    void prescanComment(ByteView commentRecord);
    void decide(int gdiDrawingRecords);
    bool active() const { return m_active; }

    // Second pass: play one EMF comment record.
    void comment(ByteView commentRecord);
    // After GetDC, GDI records draw until the next EMF+ record.
    bool gdiAllowed() const { return m_gdiAllowed; }

    static bool isEmfPlus(ByteView commentRecord);

private:
    struct PenObj {
        QColor color;
        QBrush brush;
        double width = 1;
        int unit = 0;
        Qt::PenCapStyle cap = Qt::FlatCap;
        Qt::PenJoinStyle join = Qt::MiterJoin;
        double miter = 10;
        int dashStyle = 0;
        QVector<qreal> dashes;
    };
    using Object = std::variant<QBrush, PenObj, QPainterPath>;

    void playRecord(uint16_t type, uint16_t flags, ByteView data);
    void object(uint16_t flags, ByteView data);
    void storeObject(int id, int kind, ByteView data);
    std::optional<QBrush> readBrush(ByteView data, int64_t* used = nullptr) const;
    std::optional<QBrush> brushFor(uint16_t flags, uint32_t idOrColor) const;
    QPen penFor(int id) const;
    QPolygonF readPoints(ByteView data, int64_t at, int64_t count, bool compressed, bool relative) const;
    QRectF readRect(ByteView data, int64_t at, bool compressed) const;
    QTransform transform() const;  // world to picture pixels
    void fill(const QPainterPath& world, const QBrush& brush);
    void stroke(const QPainterPath& world, const QPen& pen);
    static bool supported(uint16_t type);

    GdiCanvas& m_canvas;
    bool m_sawHeader = false;
    bool m_unsupported = false;
    bool m_active = false;
    bool m_gdiAllowed = false;
    double m_dpiX = 96, m_dpiY = 96;

    QTransform m_world;
    double m_pageScale = 1;
    int m_pageUnit = 2;
    std::map<int, Object> m_objects;
    struct Saved {
        QTransform world;
        double pageScale;
        int pageUnit;
        std::optional<QPainterPath> clip;
    };
    std::map<uint32_t, Saved> m_saved;

    QByteArray m_pending;  // an object split over several records
    int m_pendingId = -1;
    int m_pendingKind = 0;
    int64_t m_pendingTotal = 0;
};

}  // namespace metafile
