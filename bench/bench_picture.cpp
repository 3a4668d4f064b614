// Decodes a picture with LoadPicture and, given a size, reduces it with the halftone reduction,
// printing the milliseconds of each step: "decode_ms reduce_ms width height".
#include "pictures/Halftone.h"
#include "pictures/Pictures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSize>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_picture <picture> [width height]\n");
        return 2;
    }
    // Without a size only the decode runs, the work of a reference tool decoding to nothing.
    const QSize target = argc >= 4 ? QSize(std::atoi(argv[2]), std::atoi(argv[3])) : QSize();
    QElapsedTimer timer;
    timer.start();
    const auto picture = LoadPicture(QString::fromLocal8Bit(argv[1]));
    const double decodeMs = timer.nsecsElapsed() / 1e6;
    if (!picture) {
        std::fprintf(stderr, "%s\n", qPrintable(picture.error().message()));
        return 1;
    }
    timer.restart();
    const QImage small = target.isValid() ? halftoneScaled(*picture, target) : QImage();
    const double reduceMs = timer.nsecsElapsed() / 1e6;
    std::printf("%.2f %.2f %d %d\n", decodeMs, reduceMs, picture->width(), picture->height());
    return !target.isValid() || small.size() == target ? 0 : 1;
}
