#pragma once

#include "metafile/GdiObjects.h"

#include <optional>
#include <unordered_map>

namespace metafile {

// The metafile's handle table. EMF records name the slot; WMF objects take the lowest free
// one. Slots past the cap are refused, so a hostile index cannot grow the table.
class ObjectTable {
public:
    explicit ObjectTable(uint32_t capacity);

    bool put(uint32_t index, GdiObject object);  // EMF
    bool putLowestFree(GdiObject object);        // WMF
    const GdiObject* get(uint32_t index) const;
    void remove(uint32_t index);

    // GDI's stock objects (index with the high bit set in EMF).
    static std::optional<GdiObject> stock(uint32_t index);

private:
    uint32_t m_capacity;
    uint32_t m_lowestFree = 0;
    std::unordered_map<uint32_t, GdiObject> m_objects;
};

}  // namespace metafile
