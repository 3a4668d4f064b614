// Times the metafile player on one file.
// Usage: bench_metafile FILE RUNS [OUT.png]
//   prints "<width> <height> <median ms per render in process>"; with OUT.png the picture of
//   the last run is also written, so a whole process does what rsvg-convert does.
#include "metafile/MetafilePlayer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_metafile FILE RUNS [OUT.png]\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray data = file.readAll();
    const int runs = std::max(1, atoi(argv[2]));
    std::vector<double> ms;
    metafile::Rendered last;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        last = metafile::render(data);
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    if (!last.ok)
        return 1;
    if (argc > 3 && !last.image.save(QString::fromLocal8Bit(argv[3]), "PNG"))
        return 1;
    std::sort(ms.begin(), ms.end());
    std::printf("%d %d %.2f\n", last.image.width(), last.image.height(), ms[ms.size() / 2]);
    return 0;
}
