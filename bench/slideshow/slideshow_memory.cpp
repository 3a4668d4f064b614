// Peak memory of a show: every entry read on the first pass, the second pass from memory.
// Usage: slideshow_memory <folder> <crop|naive> [screenWidth screenHeight]
// "crop" keeps what the show keeps (the top-left part a screen can show); "naive" keeps every
// picture whole. Prints the entries, the time and the peak resident size in MB.
#include "slideshow/ShowPlayer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTextStream>
#include <sys/resource.h>

namespace {
long peakResidentKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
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

    const long before = peakResidentKb();
    ShowState state;
    state.showPictures.resize(size_t(entries.size()));
    ShowPlayer player(state, entries, true, naive ? QSize() : screen);
    QElapsedTimer timer;
    timer.start();
    int shown = 0;
    for (qsizetype i = 0; i < 2 * entries.size(); ++i)
        shown += player.tick().picture ? 1 : 0;
    out << (naive ? "naive" : "crop") << " entries=" << entries.size() << " shown=" << shown
        << " screen=" << screen.width() << "x" << screen.height() << " seconds=" << timer.elapsed() / 1000.0
        << " peakMB=" << peakResidentKb() / 1024 << " startMB=" << before / 1024 << "\n";
    return 0;
}
