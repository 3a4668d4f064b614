/*
 * Walks the WMF records from firstRecord and joins, in order, the payloads of ESCAPE comment
 * records that carry the embedded-EMF signature. The first such piece's announced total fixes the
 * expected size, and each later piece must announce the same total. Each piece must lie inside its
 * record and keep the sum within the total. Only an exact match returns bytes; any mismatch
 * returns an empty array.
 */
#include "metafile/EmbeddedEmf.h"

#include "metafile/WmfRecordStream.h"
#include "metafile/WmfRecords.h"

namespace metafile {

namespace {
constexpr uint16_t kMfComment = 0x000F;
constexpr uint32_t kWmfComment = 0x43464D57u;  // "WMFC"
constexpr int64_t kHeader = 38;                // parameters before the piece of EMF
}  // namespace

QByteArray EmbeddedEmf::extract(ByteView wmf, int64_t firstRecord)
{
    QByteArray emf;
    int64_t total = -1;
    WmfRecordStream stream(wmf, firstRecord);
    WmfRecordStream::Record rec;
    while (stream.next(rec)) {
        const ByteView p = rec.params;
        // Records that are not escapes, not comments, lack the signature, or do not hold 1 at
        // offset 8 are skipped.
        if (rec.function != wmr::Escape || p.u16(0) != kMfComment || p.u32(4) != kWmfComment || p.u32(8) != 1)
            continue;
        const int64_t size = p.u32(26);
        const int64_t announced = p.u32(34);
        if (total < 0) {
            // The pieces can only hold what the WMF itself holds.
            if (announced <= 0 || announced > wmf.size())
                return {};
            total = announced;
            emf.reserve(qsizetype(total));
        } else if (announced != total) {
            return {};
        }
        // For example, with a total of 1000 and 600 bytes already joined, a 500-byte piece would
        // reach 1100 and is refused.
        if (!p.has(kHeader, size) || emf.size() + size > total)
            return {};
        emf.append(reinterpret_cast<const char*>(p.data() + kHeader), qsizetype(size));
    }
    // No pieces at all, or pieces that stop short of the total, give an empty result.
    if (total < 0 || emf.size() != total)
        return {};
    return emf;
}

}  // namespace metafile
