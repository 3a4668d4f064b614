// Times one zoom step, a fit and a scroll repaint of the Normal picture on a 24-megapixel
// picture, and the peak memory of a run, for our surface (only the visible region is drawn)
// or for the naive surface (QImage::scaled to the whole shown size, nearest neighbour).
// Usage: bench_viewer virtual|naive [zoom power 0..50] [zoom steps] [repeats]
// Prints "name milliseconds" lines (median of the repeats) and "peak_rss_mb n".
#include "viewer/PictureSurface.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int kAreaW = 777, kAreaH = 433;

double medianMs(int repeats, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

long peakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

QImage photo()
{
    QImage image(6000, 4000, QImage::Format_RGB32);
    QRandomGenerator rng(7);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb((x / 24) & 255, (y / 16) & 255, int(rng.generate() & 63));
    }
    return image;
}

// The part of the shown picture in the area at the far end of the scroll range.
QRect visibleAt(QSize shown, int step)
{
    const int x = std::max(0, shown.width() - kAreaW) * step % 7 / 6;
    const int y = std::max(0, shown.height() - kAreaH) * step % 5 / 4;
    return QRect(x, y, kAreaW, kAreaH).intersected(QRect(QPoint(0, 0), shown));
}

// A drawing that fails would time nothing: stop the run instead.
void mustSucceed(const Status& status)
{
    if (!status) {
        std::fprintf(stderr, "%s\n", qPrintable(status.error().message()));
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool naive = argc > 1 && QByteArray(argv[1]) == "naive";
    const double step = (argc > 2 ? atoi(argv[2]) : 5) / 100.0;
    const int steps = argc > 3 ? atoi(argv[3]) : 3;
    const int repeats = argc > 4 ? atoi(argv[4]) : 5;

    const QImage holder = photo();
    std::printf("base_rss_mb %ld\n", peakRssMb());
    PictureSurface surface;
    mustSucceed(surface.setPicture(holder));
    QImage shownBitmap;  // the naive surface's bitmap

    // Each zoom step draws the picture at the new size and paints what the area shows.
    QSize size = holder.size();
    for (int i = 1; i <= steps; ++i) {
        const QSize next(qRound(size.width() * (1 + step)), qRound(size.height() * (1 + step)));
        const double ms = medianMs(repeats, [&] {
            if (naive) {
                shownBitmap = QImage();
                shownBitmap = holder.scaled(next, Qt::IgnoreAspectRatio, Qt::FastTransformation);
                volatile QRgb sink = shownBitmap.copy(visibleAt(next, i)).pixel(0, 0);
                (void)sink;
            } else {
                mustSucceed(surface.drawAtSize(holder, next.width(), next.height()));
                volatile QRgb sink = surface.renderRegion(visibleAt(next, i)).pixel(0, 0);
                (void)sink;
            }
        });
        size = next;
        std::printf("zoom_step_%d_%dx%d %.3f\n", i, size.width(), size.height(), ms);
    }

    // A scroll repaint at the deepest zoom: the area's pixels at a new position.
    int position = 0;
    const double scrollMs = medianMs(repeats, [&] {
        position = (position + 100) % std::max(1, size.width() - kAreaW);
        const QRect r = QRect(position, 0, kAreaW, kAreaH).intersected(QRect(QPoint(0, 0), size));
        volatile QRgb sink = naive ? shownBitmap.copy(r).pixel(0, 0) : surface.renderRegion(r).pixel(0, 0);
        (void)sink;
    });
    std::printf("scroll_repaint %.3f\n", scrollMs);

    // Width first, then the height if it is still too tall, as the fit command does.
    float fitW = kAreaW, fitH = holder.height() * (float(kAreaW) / float(holder.width()));
    if (fitH > kAreaH) {
        const float f = kAreaH / fitH;
        fitW *= f;
        fitH *= f;
    }
    const QSize fit(qRound(fitW), qRound(fitH));
    const double fitMs = medianMs(repeats, [&] {
        if (naive) {
            shownBitmap = QImage();
            shownBitmap = holder.scaled(fit, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        } else {
            mustSucceed(surface.drawAtSize(holder, fit.width(), fit.height()));
            volatile QRgb sink = surface.renderRegion(QRect(QPoint(0, 0), fit)).pixel(0, 0);
            (void)sink;
        }
    });
    std::printf("fit_%dx%d %.3f\n", fit.width(), fit.height(), fitMs);
    std::printf("peak_rss_mb %ld\n", peakRssMb());
    return 0;
}
