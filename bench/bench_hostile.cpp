// One hostile file through the program's decode path as the Normal view asks for it: the pool,
// its decode budget and the whole-picture decoder. Prints "<ms> <answer>" where the answer is the
// picture's size or the error message the user would read; run it under /usr/bin/time for the
// process's peak memory and processor time. With --reduced, the thumbnail's request instead.
#include "pictures/PicturePool.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bool reduced = argc >= 3 && std::strcmp(argv[1], "--reduced") == 0;
    if (argc < 2 || (reduced && argc < 3)) {
        std::fprintf(stderr, "usage: bench_hostile [--reduced] <file>\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[reduced ? 2 : 1]);
    const PictureRequest request =
        reduced ? PictureRequest::reduced([](QSize) { return QSize(160, 120); }) : PictureRequest::whole();
    PicturePool pool;
    QElapsedTimer clock;
    clock.start();
    pool.decode(&app, PicturePool::Shown, path, request, [&](Result<LoadedPicture> loaded) {
        const double ms = clock.nsecsElapsed() / 1e6;
        if (loaded)
            std::printf("%.0f picture %dx%d\n", ms, loaded->picture.width(), loaded->picture.height());
        else
            std::printf("%.0f refused: %s\n", ms, qPrintable(loaded.error().message()));
        std::fflush(stdout);
        app.quit();
    });
    return app.exec();
}
