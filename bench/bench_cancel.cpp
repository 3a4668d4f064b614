// A decode cancelled while it runs: how soon after the cancel its memory is back in the decode
// budget, and how soon the next picture's decode, waiting for that memory (the two do not fit in
// the budget together), gets it and starts. Prints the medians of `runs` runs, in milliseconds:
// "back_ms next_ms whole_ms" (whole_ms: the next picture's decode once it has its memory, about
// what it waited for when the cancel stopped nothing).
#include "BenchTiming.h"
#include "pictures/DocumentLoader.h"
#include "pictures/PicturePool.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <atomic>
#include <cstdio>
#include <thread>

namespace {

// Polls `met` every tenth of a millisecond; the milliseconds since `clock` started when it first
// holds, or -1 after ten seconds.
template <class Met>
double whenMet(const QElapsedTimer& clock, Met met)
{
    const qint64 giveUp = clock.elapsed() + 10000;
    while (!met()) {
        if (clock.elapsed() > giveUp)
            return -1;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return clock.nsecsElapsed() / 1e6;
}

int fail(const char* why)
{
    std::fprintf(stderr, "%s\n", why);
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: bench_cancel <big.jpg> <next.jpg> <runs> [width height]\n");
        return 2;
    }
    const QString first = QString::fromLocal8Bit(argv[1]);
    const QString next = QString::fromLocal8Bit(argv[2]);
    const int runs = std::atoi(argv[3]);
    const QSize size = argc >= 6 ? QSize(std::atoi(argv[4]), std::atoi(argv[5])) : QSize(14000, 9334);
    const qint64 pictureBytes = qint64(size.width()) * size.height() * 4;

    // When the cancelled decode returns (its file's and picture's memory are back by then), and
    // when the next picture's decode ends.
    std::atomic<qint64> firstEnd{0}, nextEnd{0};
    QElapsedTimer clock;
    clock.start();
    const PictureDecoder timed = [&](const QString& path, const PictureRequest& request, DecodeBudget* budget) {
        const bool isNext = path == next;
        auto result = decodePicture(path, request, budget);
        (isNext ? nextEnd : firstEnd) = clock.nsecsElapsed();
        return result;
    };

    std::vector<double> back, started, whole;
    for (int run = 0; run < runs; ++run) {
        // Room for one such picture and a half: under the program's 1 GiB two of them just fit,
        // which a third decode beside them (a thumbnail, a read-ahead) would undo.
        PicturePool pool(timed, 0, pictureBytes * 3 / 2);
        DecodeBudget& budget = pool.budget();
        DocumentLoader view(pool);
        firstEnd = 0;
        view.load(first);
        // Well into its rows: its picture is reserved, and a good part of it decoded.
        if (whenMet(clock, [&] { return budget.inUse() >= pictureBytes; }) < 0)
            return fail("the first picture never got its memory");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // The next picture, asked for meanwhile, waits for the first one's memory.
        const auto shown = PictureDocument::load(pool, next);
        if (whenMet(clock, [&] { return budget.waiting() == 1; }) < 0)
            return fail("the next picture never waited for memory");

        const double cancelAt = clock.nsecsElapsed() / 1e6;
        view.cancel();
        // The two pictures do not fit together: the next one's is reserved only once the first's is back.
        const double startAt = whenMet(clock, [&] { return firstEnd != 0 && budget.inUse() >= pictureBytes; });
        if (startAt < 0 || !pool.waitForIdle(60000))
            return fail("the next picture never got its memory");
        back.push_back(firstEnd / 1e6 - cancelAt);
        started.push_back(startAt - cancelAt);
        whole.push_back(nextEnd / 1e6 - startAt);
        QCoreApplication::sendPostedEvents();
        if (!shown->isShown()) {
            std::fprintf(stderr, "the next picture failed: %s\n", qPrintable(shown->error().message()));
            return 1;
        }
    }
    std::printf("%.2f %.2f %.2f\n", benchtiming::median(back), benchtiming::median(started),
                benchtiming::median(whole));
    return 0;
}
