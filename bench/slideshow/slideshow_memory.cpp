// Peak memory of a show: every entry read on the first pass, the second pass from memory.
// Usage: slideshow_memory <folder> <crop|naive> [screenWidth screenHeight]
// "crop" keeps what the show keeps (the top-left part a screen can show); "naive" keeps every
// picture whole. Prints the entries, the time, the peak resident size, the baseline (resident
// once the decoder is ready), the bound baseline + entries x screen bytes, and peak / bound.
#include "pictures/PicturePool.h"
#include "pictures/Pictures.h"
#include "slideshow/ShowPlayer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTextStream>
#include <sys/resource.h>

namespace {
long peakResidentKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Loads the decoder and its libraries with a picture of a few bytes, so the baseline is the
// program ready to show rather than the program before its first picture.
void warmDecoder()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImage tiny(16, 16, QImage::Format_RGB32);
    tiny.fill(Qt::gray);
    tiny.save(&buffer, "JPG");
    (void)LoadPictureData(bytes);
}
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        out << "usage: slideshow_memory <folder> <crop|naive> [screenWidth screenHeight]\n";
        return 2;
    }
    const QDir folder(args[1]);
    const bool naive = args[2] == QLatin1String("naive");
    const QSize screen = args.size() >= 5 ? QSize(args[3].toInt(), args[4].toInt()) : QSize(1920, 1080);
    QStringList entries;
    for (const QString& name : folder.entryList({"*.jpg"}, QDir::Files, QDir::Name))
        entries << folder.filePath(name);

    warmDecoder();
    const long baselineKb = peakResidentKb();
    ShowState state;
    state.showPictures.resize(size_t(entries.size()));
    PicturePool pool;
    ShowPlayer player(state, entries, true, naive ? QSize() : screen, pool);
    QElapsedTimer timer;
    timer.start();
    // Two passes with no pause: each frame asks for the next one as soon as it is shown.
    int shown = 0;
    const qsizetype frames = 2 * entries.size();
    QObject::connect(&player, &ShowPlayer::frame, &app, [&] {
        if (++shown >= frames)
            app.quit();
        else
            QMetaObject::invokeMethod(
                &player,
                [&] {
                    if (!player.tick())
                        app.quit();
                },
                Qt::QueuedConnection);
    });
    player.start();
    if (frames > 0 && player.tick())
        app.exec();
    const long peakKb = peakResidentKb();
    const double screenBytes = double(screen.width()) * screen.height() * 4;
    const double boundKb = baselineKb + entries.size() * screenBytes / 1024;
    out << (naive ? "naive" : "crop") << " entries=" << entries.size() << " shown=" << shown
        << " screen=" << screen.width() << "x" << screen.height() << " seconds=" << timer.elapsed() / 1000.0
        << " peakMB=" << QString::number(peakKb / 1024.0, 'f', 1)
        << " baselineMB=" << QString::number(baselineKb / 1024.0, 'f', 1)
        << " boundMB=" << QString::number(boundKb / 1024, 'f', 1)
        << " ratio=" << QString::number(peakKb / boundKb, 'f', 3) << "\n";
    return 0;
}
