#include "pictures/GifStructure.h"

namespace {
// Steps over a chain of data sub-blocks; false when the chain runs past the end.
bool skipSubBlocks(const QByteArray& b, qsizetype& at)
{
    while (at < b.size()) {
        const int length = static_cast<unsigned char>(b[at++]);
        if (length == 0)
            return true;
        at += length;
    }
    return false;
}

qsizetype colourTableSize(unsigned char flags)
{
    return (flags & 0x80) ? 3 * (qsizetype(2) << (flags & 7)) : 0;
}
}  // namespace

bool gifIsComplete(const QByteArray& b)
{
    constexpr qsizetype kScreenDescriptorEnd = 13;
    if (b.size() < kScreenDescriptorEnd)
        return false;
    qsizetype at = kScreenDescriptorEnd + colourTableSize(static_cast<unsigned char>(b[10]));
    int pictures = 0;
    while (at < b.size()) {
        const unsigned char block = static_cast<unsigned char>(b[at++]);
        if (block == 0x3B)  // trailer
            return pictures > 0;
        if (block == 0x21) {  // extension: label, then sub-blocks
            ++at;
            if (!skipSubBlocks(b, at))
                return false;
        } else if (block == 0x2C) {  // image descriptor, local table, LZW code size, data
            if (at + 10 > b.size())
                return false;
            at += 9 + colourTableSize(static_cast<unsigned char>(b[at + 8])) + 1;
            if (!skipSubBlocks(b, at))
                return false;
            ++pictures;
        } else {
            return false;
        }
    }
    return false;
}
