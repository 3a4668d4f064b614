#include "browse/ThumbBuilder.h"

#include "browse/ThumbCache.h"
#include "browse/ThumbCell.h"
#include "browse/ThumbGrid.h"
#include "browse/ThumbLoader.h"
#include "browse/ThumbMath.h"
#include "browse/ThumbProgress.h"
#include "platform/BusyCursor.h"
#include "platform/FileListBox.h"
#include "pictures/Pictures.h"
#include "platform/QuitFlag.h"
#include "platform/WindowHelpers.h"

#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QThread>
#include <memory>
#include <optional>

ThumbBuilder::ThumbBuilder(ThumbBuildTargets targets)
    : m_t(targets), m_ahead(qMax(1, QThread::idealThreadCount())), m_cache(std::make_shared<const ThumbCache>())
{
}

bool ThumbBuilder::isSkippedName(const QString& name)
{
    const QString lower = name.toLower();
    return lower.contains(QLatin1String(".ico")) || lower.contains(QLatin1String(".cur"));
}

void ThumbBuilder::BuildThumbnails()
{
    if (m_running)
        return;
    m_running = true;
    std::optional<BusyCursor> hourglass(std::in_place);
    m_t.filHidden.Refresh();
    if (m_t.View1)
        m_t.View1->setEnabled(true);
    m_t.stopThumbs = false;
    m_t.grid.resetToOne();
    m_t.Dir1.setEnabled(false);
    m_t.Drive1.setEnabled(false);

    // From here a failing step is stepped over; the end steps always run.
    QString folder = m_t.filHidden.Path();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    m_t.state.thumbPath = folder;
    const int fileCount = m_t.filHidden.ListCount();
    QStringList names;
    names.reserve(fileCount);
    for (int i = 0; i < fileCount; ++i)
        names.append(m_t.filHidden.List(i));
    m_t.lblCount.setText(QStringLiteral("Files: ") + thumbmath::groupThousands(fileCount));
    m_t.progress.ResetProgress();
    int k = 0;

    {
        const QColor face = m_t.grid.palette().color(QPalette::Button);
        // Memory, not the core count, bounds the decodes in flight: two big pictures at once
        // would hold twice the decoding limit.
        auto loader = std::make_unique<ThumbLoader>(folder, names, face, &ThumbBuilder::isSkippedName, m_ahead,
                                                    pictures::kDecodeLimitBytes, m_cache);
        // A big picture takes seconds; meanwhile the window still answers (stop, exit).
        const auto answer = [this] {
            windows::doEvents();
            return m_t.stopThumbs || m_t.quitting.raised();
        };
        const QFontMetrics metrics(m_t.grid.font());
        for (int i = 0; i < names.size(); ++i) {
            const QString& name = names[i];
            m_t.progress.ShowProgress(int16_t(thumbmath::progressPercent(i, fileCount)), name);
            if (m_t.quitting.raised()) {
                // The process is ending: the decodes under way die with it, unwaited.
                (void)loader.release();
                break;
            }
            if (m_t.stopThumbs)
                break;
            if (isSkippedName(name))
                continue;
            auto thumb = loader->take(i, answer);
            if (!thumb)
                continue;
            m_t.grid.setCell(k, name, thumb->image, thumbmath::shortenCaption(name, metrics));
            ++k;
            m_t.grid.show();
        }
    }

    hourglass.reset();
    m_t.progress.hide();
    m_t.grid.show();
    m_t.lblCount.setText(QStringLiteral("Images: ") + thumbmath::groupThousands(k));
    m_t.state.NumberOfThumbs = k;
    m_t.grid.cell(0)->setVisible(k > 0);
    m_t.stopThumbs = false;
    m_t.Drive1.setEnabled(true);
    m_t.Dir1.setEnabled(true);
    if (m_t.View1)
        m_t.View1->setEnabled(true);
    m_running = false;
}
