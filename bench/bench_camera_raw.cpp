// Camera RAW and shooting-details figures, in process, and the files they need:
//   make-dng <out.dng> <width> <height>   a photo-like DNG with a 1616-pixel-wide preview
//   make-exif <in.jpg> <out.jpg>          the JPEG with a camera's EXIF block in front
//   first-look <raw> <runs>               median ms of the Normal view's first look (1280 x 800)
//   thumbs <raw>...                       ms to make a thumbnail's picture of each file, in turn
//   properties <picture> <runs>           median ms to build the properties sheet
#include "BenchTiming.h"
#include "pictures/Pictures.h"
#include "pictures/ShootingDetails.h"
#include "platform/PropertiesDialog.h"
#include "support/DngWriter.h"
#include "support/PhotoLike.h"
#include "support/TiffBuilder.h"

#include <QApplication>
#include <QFile>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// True only when the file opens and every byte is written; a short write counts as a failure.
bool writeFile(const char* path, const QByteArray& bytes)
{
    QFile file(QString::fromLocal8Bit(path));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A TIFF-structured block from the test TiffBuilder, with text, short and rational entries in IFD
// 0 and in two more IFDs that IFD 0 links to through pointTo.
QByteArray cameraExif()
{
    fixtures::TiffBuilder t(true);
    const int exif = t.addIfd(), gps = t.addIfd();
    t.ascii(0, 0x010F, "Canon");
    t.ascii(0, 0x0110, "Canon EOS 80D");
    t.shorts(0, 0x0112, {1});
    t.pointTo(0, 0x8769, exif);
    t.pointTo(0, 0x8825, gps);
    t.rationals(exif, 0x829A, {{1, 250}});
    t.rationals(exif, 0x829D, {{56, 10}});
    t.shorts(exif, 0x8827, {400});
    t.ascii(exif, 0x9003, "2024:05:17 14:03:22");
    t.shorts(exif, 0x9209, {16});
    t.rationals(exif, 0x920A, {{50, 1}});
    t.shorts(exif, 0xA405, {80});
    t.ascii(exif, 0xA434, "EF-S18-135mm f/3.5-5.6 IS USM");
    t.ascii(gps, 1, "N");
    t.rationals(gps, 2, {{40, 1}, {24, 1}, {5919, 100}});
    t.ascii(gps, 3, "W");
    t.rationals(gps, 4, {{3, 1}, {42, 1}, {1360, 100}});
    return t.build();
}

}  // namespace

int main(int argc, char** argv)
{
    // A QT_QPA_PLATFORM already set is kept; otherwise offscreen is chosen, before QApplication
    // reads it, so no display is needed.
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen")).toUtf8());
    QApplication app(argc, argv);
    const char* mode = argc >= 2 ? argv[1] : "";
    // Each mode checks its own argument count; a known mode with the wrong count falls through to
    // the usage message.
    if (!std::strcmp(mode, "make-dng") && argc == 5) {
        const QImage scene = fixtures::photoLike(std::atoi(argv[3]), std::atoi(argv[4]));
        // The preview keeps the scene's aspect ratio: a 4000 by 3000 scene gives a 1616 by 1212
        // preview.
        const QImage preview = scene.scaledToWidth(1616, Qt::SmoothTransformation);
        return writeFile(argv[2], fixtures::dng(scene, preview)) ? 0 : 1;
    }
    if (!std::strcmp(mode, "make-exif") && argc == 4) {
        QFile in(QString::fromLocal8Bit(argv[2]));
        if (!in.open(QIODevice::ReadOnly))
            return 1;
        return writeFile(argv[3], fixtures::withExifBlock(in.readAll(), cameraExif())) ? 0 : 1;
    }
    if (!std::strcmp(mode, "first-look") && argc == 4) {
        const QString path = QString::fromLocal8Bit(argv[2]);
        std::vector<double> ms;
        // Each run is timed on its own, and only the median of them is printed.
        for (int i = 0; i < std::atoi(argv[3]); ++i)
            ms.push_back(benchtiming::timeMs([&] {
                // A failed load ends the process with status 1 at once, so no figure is printed
                // for a file that cannot be shown.
                if (!LoadPictureFirstLook(path, QSize(1280, 800)))
                    std::exit(1);
            }));
        std::printf("%.1f\n", benchtiming::median(ms));
        return 0;
    }
    if (!std::strcmp(mode, "thumbs") && argc >= 3) {
        // One figure for all the files together, not one per file, decoded in argument order.
        const double total = benchtiming::timeMs([&] {
            for (int i = 2; i < argc; ++i) {
                QSize natural;
                // The size callback asks for 160 by 120 whatever natural size it is handed, and
                // natural is not read afterwards.
                if (!LoadPictureReduced(QString::fromLocal8Bit(argv[i]), &natural,
                                        [](QSize) { return QSize(160, 120); }))
                    std::exit(1);
            }
        });
        std::printf("%.1f\n", total);
        return 0;
    }
    if (!std::strcmp(mode, "properties") && argc == 4) {
        const QString path = QString::fromLocal8Bit(argv[2]);
        std::vector<double> ms;
        for (int i = 0; i < std::atoi(argv[3]); ++i)
            ms.push_back(benchtiming::timeMs([&] {
                // The dialog is built, shown and, at the end of the lambda, destroyed, so its
                // teardown is part of each timing.
                PropertiesDialog dialog(path);
                dialog.show();
            }));
        // The second figure, the number of shooting details read from the file, is taken outside
        // the timed runs.
        std::printf("%.1f %d\n", benchtiming::median(ms), int(readShootingDetails(path).size()));
        return 0;
    }
    std::fprintf(stderr, "usage: see the comment at the top of bench_camera_raw.cpp\n");
    return 2;
}
