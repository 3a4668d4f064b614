#include "browse/ThumbBuilder.h"

#include "browse/ThumbCell.h"
#include "browse/ThumbGrid.h"
#include "browse/ThumbLoader.h"
#include "browse/ThumbMath.h"
#include "browse/ThumbProgress.h"
#include "platform/BusyCursor.h"
#include "platform/FileListBox.h"
#include "platform/Pictures.h"
#include "platform/QuitFlag.h"
#include "platform/WindowHelpers.h"

#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QThread>
#include <memory>
#include <optional>

ThumbBuilder::ThumbBuilder(ThumbBuildTargets targets)
    : t_(targets), ahead_(qMax(1, QThread::idealThreadCount()))
{
}

bool ThumbBuilder::isSkippedName(const QString& name)
{
    const QString lower = name.toLower();
    return lower.contains(QLatin1String(".ico")) || lower.contains(QLatin1String(".cur"));
}

void ThumbBuilder::BuildThumbnails()
{
    if (running_)
        return;
    running_ = true;
    std::optional<BusyCursor> hourglass(std::in_place);
    t_.filHidden.Refresh();
    if (t_.View1)
        t_.View1->setEnabled(true);
    t_.stopThumbs = false;
    t_.grid.resetToOne();
    t_.Dir1.setEnabled(false);
    t_.Drive1.setEnabled(false);

    // From here a failing step is stepped over; the end steps always run.
    QString folder = t_.filHidden.Path();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    t_.state.thumbPath = folder;
    const int fileCount = t_.filHidden.ListCount();
    QStringList names;
    names.reserve(fileCount);
    for (int i = 0; i < fileCount; ++i)
        names.append(t_.filHidden.List(i));
    t_.lblCount.setText(QStringLiteral("Files: ") + thumbmath::groupThousands(fileCount));
    t_.progress.ResetProgress();
    int k = 0;

    {
        const QColor face = t_.grid.palette().color(QPalette::Button);
        // Memory, not the core count, bounds the decodes in flight: two big pictures at once
        // would hold twice the decoding limit.
        auto loader = std::make_unique<ThumbLoader>(folder, names, face, &ThumbBuilder::isSkippedName, ahead_,
                                                    pictures::kDecodeLimitBytes);
        // A big picture takes seconds; meanwhile the window still answers (stop, exit).
        const auto answer = [this] {
            windows::doEvents();
            return t_.stopThumbs || t_.quitting.raised();
        };
        const QFontMetrics metrics(t_.grid.font());
        for (int i = 0; i < names.size(); ++i) {
            const QString& name = names[i];
            t_.progress.ShowProgress(int16_t(thumbmath::progressPercent(i, fileCount)), name);
            if (t_.quitting.raised()) {
                // The process is ending: the decodes under way die with it, unwaited.
                (void)loader.release();
                break;
            }
            if (t_.stopThumbs)
                break;
            if (isSkippedName(name))
                continue;
            auto thumb = loader->take(i, answer);
            if (!thumb)
                continue;
            t_.grid.setCell(k, name, thumb->image, thumbmath::shortenCaption(name, metrics));
            ++k;
            t_.grid.show();
        }
    }

    hourglass.reset();
    t_.progress.hide();
    t_.grid.show();
    t_.lblCount.setText(QStringLiteral("Images: ") + thumbmath::groupThousands(k));
    t_.state.NumberOfThumbs = k;
    t_.grid.cell(0)->setVisible(k > 0);
    t_.stopThumbs = false;
    t_.Drive1.setEnabled(true);
    t_.Dir1.setEnabled(true);
    if (t_.View1)
        t_.View1->setEnabled(true);
    running_ = false;
}
