#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QThreadPool>

#include <atomic>
#include <memory>

class DecodeBudget;
class ThumbCache;

// Draws again, on other threads, the thumbnails of cells that dropped their pictures and came
// back near the view: from the shared cache when it holds them (and there is one), else from
// the file. A request
// whose cell has left the wanted range before its turn is skipped, so a fast scroll through a big
// folder does not queue the whole folder.
class ThumbRestorer : public QObject {
    Q_OBJECT
public:
    explicit ThumbRestorer(std::shared_ptr<const ThumbCache> cache, QObject* parent = nullptr);
    ~ThumbRestorer() override;

    void request(int index, const QString& path, const QColor& background);
    // The cells still wanted, first ... last.
    void setWanted(int first, int last);
    // Forgets every request; pictures of earlier ones are not delivered.
    void clear();

signals:
    void restored(int index, const QImage& picture);

private:
    void finished(int index, quint64 generation, const QImage& picture);

    struct Shared {
        std::atomic<int> first{0};
        std::atomic<int> last{-1};
        std::atomic<quint64> generation{0};
    };
    std::shared_ptr<const ThumbCache> m_cache;
    std::shared_ptr<Shared> m_shared;
    std::shared_ptr<DecodeBudget> m_budget;
    QSet<int> m_pending;
    QThreadPool m_pool;
};
