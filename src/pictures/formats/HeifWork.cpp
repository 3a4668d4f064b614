#include "pictures/formats/HeifWork.h"

#include "pictures/VbError.h"

namespace {

constexpr int kDeepest = 4;  // iden of a grid of coded pictures is two steps

int add(const HeifItems& items, uint32_t id, int depth, qint64 limitPixels, HeifWork& work)
{
    const HeifItems::Item* item = items.item(id);
    if (!item || depth > kDeepest)
        return vberr::kInvalidPicture;
    // Derivations of derivations multiply: the items visited are bounded as the cells are.
    if (++work.itemsVisited > 4 * HeifWork::kMostCodedPictures)
        return vberr::kOutOfMemory;
    for (const uint32_t aux : item->auxiliaries)
        if (const int refused = add(items, aux, depth + 1, limitPixels, work))
            return refused;
    const bool derived = item->type == "grid" || item->type == "iden" || item->type == "iovl";
    if (!derived) {
        work.codedPictures += 1;
        if (item->ispe)  // else the library refuses it, or it is no picture
            work.codedPixels += qint64(item->ispe->width()) * item->ispe->height();
        if (work.codedPictures > HeifWork::kMostCodedPictures || work.codedPixels > limitPixels)
            return vberr::kOutOfMemory;
        return 0;
    }
    if (item->dimg.empty() || (item->type == "iden" && item->dimg.size() != 1))
        return vberr::kInvalidPicture;
    // Checked before walking the cells, so a grid of a million cells costs nothing.
    if (item->dimg.size() > size_t(HeifWork::kMostCodedPictures))
        return vberr::kOutOfMemory;
    if (item->type == "grid") {
        const auto grid = items.grid(id);
        if (!grid || size_t(grid->rows) * size_t(grid->columns) != item->dimg.size())
            return vberr::kInvalidPicture;
        // The picture is the grid's output: a file whose ispe says otherwise disagrees with
        // itself. (libheif 1.15 writes a turned grid's ispe turned too, so that passes.)
        if (item->ispe && *item->ispe != grid->output && item->ispe->transposed() != grid->output)
            return vberr::kInvalidPicture;
    }
    for (const uint32_t cell : item->dimg)
        if (const int refused = add(items, cell, depth + 1, limitPixels, work))
            return refused;
    return 0;
}

}  // namespace

int HeifWork::weigh(const HeifItems& items, qint64 limitPixels, HeifWork* work)
{
    return weighItem(items, items.primary(), limitPixels, work);
}

int HeifWork::weighItem(const HeifItems& items, uint32_t id, qint64 limitPixels, HeifWork* work)
{
    HeifWork counted;
    const int refused = add(items, id, 0, limitPixels, counted);
    if (work)
        *work = counted;
    return refused;
}
