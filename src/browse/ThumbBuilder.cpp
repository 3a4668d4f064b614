/*
 * Builds the thumbnail grid for a folder: decodes run on the pool's thumbnail lane at most m_ahead
 * files beyond the current turn, and turn() places results into cells strictly in file order, one
 * file per zero-interval timer tick so the event loop keeps running between them. Results that
 * arrive early wait in m_ready; a missing one pauses the turns until arrived() restarts them. The
 * watch timer and each turn look at the stop and quit flags, and finish() drops outstanding
 * decodes and gives back the lists, labels and progress.
 */
#include "browse/ThumbBuilder.h"

#include "browse/ThumbCache.h"
#include "browse/ThumbCell.h"
#include "browse/ThumbGrid.h"
#include "browse/ThumbMath.h"
#include "browse/ThumbProgress.h"
#include "pictures/PicturePool.h"
#include "platform/FileListBox.h"
#include "platform/QuitFlag.h"

#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QThread>

namespace {
// How often a stop request set from outside (a change of mode) is looked at while a decode runs.
constexpr int kWatchMs = 25;
}  // namespace

ThumbBuilder::ThumbBuilder(ThumbBuildTargets targets, PicturePool& pool, QObject* parent)
    : QObject(parent), m_t(targets), m_pool(pool), m_ahead(2 * qMax(1, QThread::idealThreadCount())),
      m_cache(std::make_shared<const ThumbCache>())
{
    m_turn.setSingleShot(true);
    m_turn.setInterval(0);
    connect(&m_turn, &QTimer::timeout, this, &ThumbBuilder::turn);
    m_watch.setInterval(kWatchMs);
    connect(&m_watch, &QTimer::timeout, this, [this] {
        if (m_t.stopThumbs || m_t.quitting.raised())
            finish();
    });
}

ThumbBuilder::~ThumbBuilder()
{
    dropDecodes();
}

bool ThumbBuilder::isSkippedName(const QString& name)
{
    const QString lower = name.toLower();
    return lower.contains(QLatin1String(".ico")) || lower.contains(QLatin1String(".cur"));
}

void ThumbBuilder::BuildThumbnails(const QString& folder)
{
    // A newer folder: the old build's results belong to no cell any more.
    dropDecodes();
    m_turn.stop();
    m_hourglass.reset();
    m_running = true;
    m_hourglass.emplace();
    // The old build's pictures go with its cells. Its file is let go on a worker: freeing the
    // blocks of a big folder's pictures takes a while.
    if (m_keep)
        m_pool.run(
            this, PicturePool::Background,
            [old = std::move(m_keep)]() mutable {
                old.reset();
                return true;
            },
            [](bool) {});
    // Each build gets a fresh keep; the cells' places returned by kept() point into it.
    m_keep = std::make_shared<const ThumbKeep>();
    m_places.clear();
    // Every file whatever its type, dot-files too.
    m_names = FileListBox::namesIn(folder, QString(), true);
    if (m_t.View1)
        m_t.View1->setEnabled(true);
    m_t.stopThumbs = false;
    m_t.grid.resetToOne();
    m_t.Dir1.setEnabled(false);
    m_t.Drive1.setEnabled(false);

    m_folder = folder;
    if (!m_folder.endsWith(QLatin1Char('/')))
        m_folder += QLatin1Char('/');
    m_t.state.thumbPath = m_folder;
    // The label counts every file at the start; finish replaces it with the number of cells made.
    m_t.lblCount.setText(QStringLiteral("Files: ") + thumbmath::groupThousands(int(m_names.size())));
    m_t.progress.ResetProgress();
    m_face = m_t.grid.palette().color(QPalette::Button);
    m_ratio = m_t.grid.devicePixelRatioF();
    m_font = m_t.grid.font();
    m_index = 0;
    // -1 makes the first turn show the progress for file 0.
    m_shownIndex = -1;
    m_nextStart = 0;
    m_made = 0;
    // An empty folder finishes at once with 0 images and no timers started.
    if (m_names.isEmpty()) {
        finish();
        return;
    }
    startDecodes();
    m_watch.start();
    m_turn.start();
}

void ThumbBuilder::stop()
{
    if (m_running)
        finish();
}

void ThumbBuilder::startDecodes()
{
    // The pool's budget bounds the memory of the decodes under way; this bounds the files
    // drawn before their turn.
    while (int(m_decoding.size() + m_ready.size()) < m_ahead && m_nextStart < m_names.size()) {
        const int i = m_nextStart++;
        if (isSkippedName(m_names[i]))
            continue;
        // The work holds its own copies of the cache and keep pointers, so a worker still running
        // after a new build has replaced m_keep uses the old ones.
        auto work = [path = m_folder + m_names[i], face = m_face, ratio = m_ratio, cache = m_cache, keep = m_keep,
                     decoder = m_pool.decoder(), budget = &m_pool.budget()] {
            auto thumb = renderCachedThumbnail(path, face, cache.get(), thumbmath::kThumbSize, budget, decoder, ratio);
            if (thumb) {
                // A cell drawn from a cache entry keeps the entry: storing it costs no encoding.
                thumb->kept =
                    thumb->entry.isEmpty() ? keep->keep(thumb->image) : keep->keepEntry(thumb->entry, thumb->natural);
                thumb->entry.clear();
            }
            return thumb;
        };
        m_decoding[i] = m_pool.run(this, PicturePool::Thumbnails, std::move(work),
                                   [this, i](Result<ThumbPicture> thumb) { arrived(i, std::move(thumb)); });
    }
}

void ThumbBuilder::arrived(int index, Result<ThumbPicture> thumb)
{
    m_decoding.erase(index);
    m_ready.emplace(index, std::move(thumb));
    // Only the awaited file restarts the turns; an early arrival just waits in m_ready.
    if (index == m_index && !m_turn.isActive())
        m_turn.start();
}

void ThumbBuilder::turn()
{
    if (!m_running)
        return;
    if (m_index >= m_names.size()) {
        finish();
        return;
    }
    const QString& name = m_names[m_index];
    // A turn can run twice for one file (waiting, then after its arrival), but its progress is
    // shown once.
    if (m_shownIndex != m_index) {
        m_shownIndex = m_index;
        m_t.progress.ShowProgress(int16_t(thumbmath::progressPercent(m_index, int(m_names.size()))), name);
    }
    if (m_t.stopThumbs || m_t.quitting.raised()) {
        finish();
        return;
    }
    if (!isSkippedName(name)) {
        const auto ready = m_ready.find(m_index);
        if (ready == m_ready.end())
            return;  // arrived() gives the file its turn again
        const Result<ThumbPicture> thumb = std::move(ready->second);
        m_ready.erase(ready);
        // A failed decode makes no cell, so m_made counts cells and m_places stays one entry per
        // cell, index for index.
        if (thumb) {
            const QFontMetrics metrics(m_font);
            m_t.grid.setCell(m_made, name, thumb->image, thumbmath::shortenCaption(name, metrics));
            m_places.push_back(thumb->kept.value_or(ThumbKeep::Place{}));
            ++m_made;
            m_t.grid.show();
        }
    }
    // A skipped or failed file still advances the turn, and its slot lets another decode start.
    ++m_index;
    startDecodes();
    m_turn.start();
}

ThumbKeep::Kept ThumbBuilder::kept(int cell) const
{
    // An out-of-range cell, or a place with no length, gives an empty Kept.
    if (!m_keep || cell < 0 || size_t(cell) >= m_places.size() || m_places[size_t(cell)].length <= 0)
        return {};
    return {m_keep, m_places[size_t(cell)]};
}

void ThumbBuilder::dropDecodes()
{
    for (auto& [index, ticket] : m_decoding)
        ticket->cancel();
    m_decoding.clear();
    // Clearing m_ready too keeps results of a dropped build from reaching the new build's cells.
    m_ready.clear();
}

void ThumbBuilder::finish()
{
    dropDecodes();
    m_turn.stop();
    m_watch.stop();
    m_hourglass.reset();
    m_t.progress.hide();
    m_t.grid.show();
    m_t.lblCount.setText(QStringLiteral("Images: ") + thumbmath::groupThousands(m_made));
    m_t.state.NumberOfThumbs = m_made;
    // Cell 0 is hidden when the folder gave no pictures.
    m_t.grid.cell(0)->setVisible(m_made > 0);
    // The stop flag is cleared so the next build is not stopped by this one's request.
    m_t.stopThumbs = false;
    m_t.Drive1.setEnabled(true);
    m_t.Dir1.setEnabled(true);
    if (m_t.View1)
        m_t.View1->setEnabled(true);
    m_running = false;
    emit finished();
}
