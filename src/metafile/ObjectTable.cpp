/*
 * Keeps the metafile's GDI objects in a map from slot number to object, and refuses any slot at or
 * past the capacity. EMF places objects by index through put, and WMF through putLowestFree.
 * putLowestFree relies on m_lowestFree never being above the lowest empty slot, and remove lowers
 * it again. stock builds a new object on each call and does not touch the table.
 */
#include "metafile/ObjectTable.h"

namespace metafile {

ObjectTable::ObjectTable(uint32_t capacity) : m_capacity(capacity) {}

bool ObjectTable::put(uint32_t index, GdiObject object)
{
    if (index >= m_capacity)
        return false;
    // If the slot is already occupied, its object is replaced.
    m_objects.insert_or_assign(index, std::move(object));
    return true;
}

bool ObjectTable::putLowestFree(GdiObject object)
{
    // Every slot below m_lowestFree is occupied, so the scan starts there and skips slots that put
    // filled. With slots 0 to 2 full and slot 1 removed, the next object goes to 1 and the one
    // after to 3.
    while (m_lowestFree < m_capacity && m_objects.count(m_lowestFree))
        ++m_lowestFree;
    if (m_lowestFree >= m_capacity)
        return false;
    m_objects.emplace(m_lowestFree, std::move(object));
    ++m_lowestFree;
    return true;
}

const GdiObject* ObjectTable::get(uint32_t index) const
{
    const auto it = m_objects.find(index);
    return it == m_objects.end() ? nullptr : &it->second;
}

void ObjectTable::remove(uint32_t index)
{
    if (m_objects.erase(index) && index < m_lowestFree)
        m_lowestFree = index;
}

std::optional<GdiObject> ObjectTable::stock(uint32_t index)
{
    const auto brush = [](QColor c) {
        LogBrush b;
        b.color = c;
        return GdiObject(b);
    };
    const auto pen = [](QColor c, uint32_t style) {
        LogPen p;
        p.color = c;
        p.style = style;
        return GdiObject(p);
    };
    // The high bit is masked off, so an index finds the same object with or without it. Indices
    // not listed give no object.
    switch (index & 0x7FFFFFFFu) {
    case 0: return brush(Qt::white);
    case 1: return brush(QColor(192, 192, 192));
    case 2: return brush(QColor(128, 128, 128));
    case 3: return brush(QColor(64, 64, 64));
    case 4: return brush(Qt::black);
    case 5: {
        LogBrush b;
        b.style = 1;
        return GdiObject(b);
    }
    case 6: return pen(Qt::white, 0);
    case 7: return pen(Qt::black, 0);
    case 8: return pen(Qt::black, 5);
    case 10:
    case 11:
    case 16: {
        LogFont f;
        f.height = 16;
        f.face = QStringLiteral("Liberation Mono");
        return GdiObject(f);
    }
    case 12:
    case 13:
    case 14:
    case 17: {
        LogFont f;
        f.height = 16;
        f.face = QStringLiteral("Liberation Sans");
        return GdiObject(f);
    }
    case 18: return brush(Qt::white);
    case 19: return pen(Qt::black, 0);
    default: return std::nullopt;
    }
}

}  // namespace metafile
