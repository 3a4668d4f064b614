#pragma once

#include "browse/ThumbKeep.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QObject>

#include <memory>

class PicturePool;
class PoolTicket;
class ThumbCache;

// Gives back, on the pool, the pictures of cells that dropped them and came back near the view:
// the picture the build drew, from its keep, whatever became of the file since; only for a cell
// whose picture could not be kept, drawn again from the shared cache or the file. A request whose cell leaves the wanted range before its turn is dropped, so a fast
// scroll through a big folder does not queue the whole folder.
class ThumbRestorer : public QObject {
    Q_OBJECT
public:
    ThumbRestorer(PicturePool& pool, std::shared_ptr<const ThumbCache> cache, QObject* parent = nullptr);
    ~ThumbRestorer() override;

    // Drawn again (from an entry or the file) at `ratio` device pixels to the logical pixel; a
    // kept cell keeps the ratio it was drawn at.
    void request(int index, const QString& path, const QColor& background, ThumbKeep::Kept kept = {}, qreal ratio = 1);
    // The cells still wanted, first ... last.
    void setWanted(int first, int last);
    // Forgets every request; pictures of earlier ones are not delivered.
    void clear();

signals:
    void restored(int index, const QImage& picture);

private:
    PicturePool& m_pool;
    std::shared_ptr<const ThumbCache> m_cache;
    QHash<int, std::shared_ptr<PoolTicket>> m_pending;
};
