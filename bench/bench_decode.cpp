// Decodes one picture with LoadPicture and exits, printing "decode_ms width height": the whole
// process of showing a file's pixels, to time beside a decoder tool's whole process.
#include "platform/Pictures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_decode <picture>\n");
        return 2;
    }
    QElapsedTimer timer;
    timer.start();
    const auto picture = LoadPicture(QString::fromLocal8Bit(argv[1]));
    const double decodeMs = timer.nsecsElapsed() / 1e6;
    if (!picture) {
        std::fprintf(stderr, "%s\n", qPrintable(picture.error().message()));
        return 1;
    }
    std::printf("%.2f %d %d\n", decodeMs, picture->width(), picture->height());
    return 0;
}
