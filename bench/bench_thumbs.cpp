// Times the thumbnail build over a folder, end to end (panel, grid, progress, events), offscreen.
// Usage: bench_thumbs <folder> [--ahead N] [--scroll S] [--no-cache]
//   N files decoded ahead on the pool (at least 1); S single scroll steps down after the build,
//   each repainted at once, timed; --no-cache builds without the shared thumbnail cache.
// Prints: files, seconds, seconds to the first cell shown, files per second, baseline, peak and
// final resident memory (MiB), and with --scroll the median and slowest step (ms).
// The shared thumbnail cache is $XDG_CACHE_HOME/thumbnails: a fresh folder gives a first visit.
#include "browse/FramethumbPanel.h"
#include "browse/ThumbCell.h"
#include "browse/ThumbGrid.h"
#include "pictures/PicturePool.h"
#include "platform/DirListBox.h"
#include "platform/MessageBoxes.h"
#include "platform/PanelStatusBar.h"
#include "platform/QuitFlag.h"
#include "platform/SettingsStore.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFrame>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

struct NoMessages : MessageBoxes {
    int MsgBox(const QString&, msgbox::Buttons, msgbox::Icon, const QString&) override { return msgbox::kOk; }
};
struct NoSettings : SettingsStore {
    Status SaveSetting(const QString&, const QString&, const QString&, const QString&) override { return {}; }
    QString GetSetting(const QString&, const QString&, const QString&, const QString& fallback) const override
    {
        return fallback;
    }
};

double residentMiB()
{
    FILE* f = std::fopen("/proc/self/statm", "r");
    long pages = 0, resident = 0;
    if (f) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * 4096.0 / (1024 * 1024);
}

double peakMiB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bench_thumbs <folder> [--ahead N]\n");
        return 2;
    }
    const QString folder = args.at(1);
    int ahead = -1;
    const int at = args.indexOf(QStringLiteral("--ahead"));
    if (at > 0 && at + 1 < args.size())
        ahead = args.at(at + 1).toInt();
    int scrollSteps = 0;
    const int sat = args.indexOf(QStringLiteral("--scroll"));
    if (sat > 0 && sat + 1 < args.size())
        scrollSteps = args.at(sat + 1).toInt();

    QWidget window;
    window.resize(800, 520);
    auto* frame = new QFrame(&window);
    frame->setGeometry(0, 0, 793, 457);
    auto* status = new PanelStatusBar({180, 420, 180}, &window);
    status->setGeometry(0, 470, 780, 20);
    auto* stopButton = new QPushButton(&window);
    QMenu menu;
    QAction* view = menu.addAction(QStringLiteral("Ver en pantalla completa"));
    QAction* stop = menu.addAction(QStringLiteral("&Parar lectura..."));
    bool stopThumbs = false;
    QuitFlag quitting;
    NoMessages messages;
    NoSettings settings;
    PicturePool pool;
    FramethumbPanel panel(FramethumbControls{frame, status, stopButton, view, stop, &menu, stopThumbs, quitting}, pool,
                          messages, settings);
    if (ahead >= 0)
        panel.builder().setDecodeAhead(ahead);
    if (args.contains(QStringLiteral("--no-cache")))
        panel.builder().setCache(nullptr);
    window.show();
    app.processEvents();

    const double baseline = residentMiB();
    QElapsedTimer timer;
    // The build takes one pass of the event loop per file: the first pass that finds cell 0 shown.
    double firstCell = -1;
    QTimer probe;
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (firstCell < 0 && panel.picSlide->cell(0)->isVisible() && panel.picSlide->isVisible()) {
            panel.picSlide->repaint();
            firstCell = timer.nsecsElapsed() / 1e9;
            probe.stop();
        }
    });
    probe.start();
    timer.start();
    // The folder change starts the build; this driver's own loop runs until it ends.
    QEventLoop built;
    QObject::connect(&panel.builder(), &ThumbBuilder::finished, &built, &QEventLoop::quit);
    if (!panel.Dir1->setPath(folder))
        std::fprintf(stderr, "cannot open %s\n", qPrintable(folder));
    if (panel.builder().running())
        built.exec();
    const double seconds = timer.nsecsElapsed() / 1e9;
    const int files = panel.state().NumberOfThumbs;
    std::printf("files %d seconds %.3f first_cell_seconds %.3f files_per_second %.1f baseline_mib %.1f peak_mib %.1f "
                "after_mib %.1f\n",
                files, seconds, firstCell, files / seconds, baseline, peakMiB(), residentMiB());

    if (scrollSteps > 0) {
        std::vector<double> ms;
        for (int i = 0; i < scrollSteps && panel.vsbSlide->value() < panel.vsbSlide->maximum(); ++i) {
            QElapsedTimer step;
            step.start();
            panel.vsbSlide->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            window.repaint();
            ms.push_back(step.nsecsElapsed() / 1e6);
            app.processEvents();  // pictures drawn again arrive between steps, as while scrolling
        }
        std::sort(ms.begin(), ms.end());
        if (!ms.empty())
            std::printf("scroll_steps %zu median_ms %.2f slowest_ms %.2f peak_mib %.1f\n", ms.size(), ms[ms.size() / 2],
                        ms.back(), peakMiB());
    }
    return files > 0 ? 0 : 1;
}
