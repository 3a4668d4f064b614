// The edits of a camera's JPEG, timed as a user meets them:
//   turn <file>     turns the file a quarter to the right without loss, in place (the script times
//                   the whole process beside jpegtran's)
//   supr <folder>   opens the folder's first picture in the main window, then presses Supr every
//                   0.6 s (a steady walk: the neighbour is read ahead) until one picture is left,
//                   and prints the median and slowest time from the key to the next picture
//                   painted. The files go to the trash of $XDG_DATA_HOME, which the script points
//                   at a folder of its own (NIMBORA_BENCH_PRIVATE_TRASH=1 says it did).
#include "pictures/LosslessTurn.h"
#include "responsive/WindowProbe.h"
#include "shell/Application.h"
#include "viewer/ViewerPanel.h"

#include "BenchTiming.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace responsive;

namespace {

int turn(const QString& path)
{
    const lossless::Outcome done =
        lossless::transformFile(path, lossless::Operation::TurnRight, lossless::EdgeBlocks::Refuse);
    if (done.kind != lossless::Outcome::Kind::Done) {
        std::fprintf(stderr, "not turned: %d %s\n", int(done.kind), qPrintable(done.error.message()));
        return 1;
    }
    return 0;
}

void runSupr(const Context& c, const QString& folder)
{
    const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
    const QString first = QDir(folder).absoluteFilePath(names.value(0));
    const int steps = int(names.size()) - 1;
    auto* w = makeWindow(c, QString()).release();
    showWindow(*w);
    auto* caption = new CaptionWatch(*w);
    auto* paint = new PaintWatch(control<QWidget>(*w, "picDest"));
    after(kSettleMs, [=] {
        w->findChild<ViewerPanel*>()->openClose.OpenPath(first);
        whenTrue([=] { return shownAndPainted(*caption, normalCaption(first), *paint); },
                 [=] {
                     after(kSettleMs, [=] {
                         w->activateWindow();
                         if (QWidget* focus = QApplication::focusWidget())
                             focus->clearFocus();
                         auto* latencies = new std::vector<double>;
                         auto* pressed = new double(-1);
                         auto* before = new QString;
                         auto* pace = new QTimer(qApp);
                         pace->setTimerType(Qt::PreciseTimer);
                         pace->setInterval(600);
                         const auto press = [=] {
                             if (*pressed >= 0)
                                 return;
                             *before = caption->caption();
                             *pressed = nowMs();
                             QTest::keyClick(w, Qt::Key_Delete);
                         };
                         QObject::connect(pace, &QTimer::timeout, pace, press);
                         auto* step = new QTimer(qApp);
                         step->setInterval(2);
                         QObject::connect(step, &QTimer::timeout, step, [=] {
                             if (*pressed < 0 || caption->caption() == *before || paint->last <= caption->changed)
                                 return;
                             latencies->push_back(paint->last - *pressed);
                             *pressed = -1;
                             if (int(latencies->size()) < steps)
                                 return;
                             pace->stop();
                             step->stop();
                             c.report.set("supr_to_paint_ms", benchtiming::median(*latencies));
                             c.report.set("slowest_ms", *std::max_element(latencies->begin(), latencies->end()));
                             c.report.set("steps", QString::number(latencies->size()));
                             c.report.finish();
                         });
                         step->start();
                         pace->start();
                         press();
                     });
                 });
    });
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc == 3 && qstrcmp(argv[1], "turn") == 0)
        return turn(QString::fromLocal8Bit(argv[2]));
    if (argc != 3 || qstrcmp(argv[1], "supr") != 0) {
        std::fprintf(stderr, "usage: bench_camera_edit turn <file> | supr <folder>\n");
        return 2;
    }
    if (qgetenv("NIMBORA_BENCH_PRIVATE_TRASH") != "1" || qEnvironmentVariableIsEmpty("XDG_DATA_HOME")) {
        std::fprintf(stderr, "supr needs a trash of its own: XDG_DATA_HOME and NIMBORA_BENCH_PRIVATE_TRASH=1\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    runClock().start();
    QApplication app(argc, argv);
    configureApplication(app);
    QApplication::setQuitOnLastWindowClosed(false);
    Report report;
    report.set("scenario", QStringLiteral("supr"));
    const Watchdog watchdog(report, 120, {"supr_to_paint_ms"});
    RealServices real;
    QuietMessages messages;
    StandInDialogs dialogs;
    const Services base = real.services();
    GapMeter meter;
    const Context c{Services{messages, dialogs, base.programs, base.settings, base.clipboard, base.printer, base.shell,
                             base.quitting, base.views, base.trash},
                    dialogs, report, meter};
    runSupr(c, QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath());
    return app.exec();
}
