// Explorer preview timings, all in this one process, runs alternating: a click on a picture until
// its preview is painted, beside the decode of the same file (LoadPicture, the decode the click
// itself uses, and Qt's bare reader), and one scroll repaint of that preview.
// Usage: bench_explorer <picture> [--reps N] [--scrolls N]   (runs offscreen unless a platform is given)
#include "browse/ExplorerFileList.h"
#include "browse/ExplorerPanel.h"
#include "browse/ExplorerPreview.h"
#include "pictures/PicturePool.h"
#include "pictures/Pictures.h"
#include "platform/MessageBoxes.h"
#include "platform/PanelStatusBar.h"
#include "platform/PictureBox.h"
#include "platform/StatusLine.h"
#include "support/FakeShellPort.h"

#include "BenchTiming.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QScrollBar>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
class CountingMessages : public MessageBoxes {
public:
    int MsgBox(const QString& text, msgbox::Buttons, msgbox::Icon, const QString&) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return msgbox::kOk;
    }
};

using benchtiming::median;
using benchtiming::timeMs;
}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bench_explorer <picture> [--reps N] [--scrolls N]\n");
        return 2;
    }
    const QFileInfo file(args[1]);
    int reps = 5;
    int scrolls = 2000;
    for (int i = 2; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--reps"))
            reps = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--scrolls"))
            scrolls = std::max(0, args[++i].toInt());
    }

    QWidget window;
    window.resize(820, 480);
    auto* frame = new QFrame(&window);
    frame->setGeometry(0, 0, 801, 465);
    CountingMessages messages;
    FakeShellPort shell;
    auto* lblStatus = new QLabel(&window);
    auto* sbrMain = new PanelStatusBar({180, 420, 180}, &window);
    StatusLine status(*lblStatus, *sbrMain, 3);
    PicturePool pool;
    ExplorerPanel panel(frame, pool, nullptr, messages, shell, status, file.absolutePath());
    window.show();
    QApplication::processEvents();

    const auto items = panel.File1->findItems(file.fileName(), Qt::MatchExactly);
    if (items.isEmpty()) {
        std::fprintf(stderr, "%s is not in the explorer's file list\n", qPrintable(file.filePath()));
        return 1;
    }
    panel.File1->setCurrentItem(items.first());

    // Each side starts with nothing of the picture held but what the preview shows, so each
    // decodes into fresh memory, as a click on another file would.
    std::vector<double> click, decode, bare;
    for (int i = 0; i < reps; ++i) {
        // The click's decode runs on the pool; the preview is painted once it is delivered.
        click.push_back(timeMs([&] {
            emit panel.File1->Click();
            while (panel.showing())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            panel.preview->Picture1->repaint();
        }));
        decode.push_back(timeMs([&] {
            const auto picture = LoadPicture(file.filePath());
            if (!picture)
                std::fprintf(stderr, "cannot load %s\n", qPrintable(file.filePath()));
        }));
        bare.push_back(timeMs([&] {
            QImageReader reader(file.filePath());
            reader.setAutoTransform(true);
            (void)reader.read();
        }));
    }
    if (shell.caption() != QStringLiteral("Nimbora -") + file.filePath()) {
        std::fprintf(stderr, "the click did not show the picture\n");
        return 1;
    }

    QScrollBar* h = panel.preview->hsbScroll;
    QScrollBar* v = panel.preview->vsbScroll;
    const double scrollUs = timeMs([&] {
                                for (int i = 0; i < scrolls; ++i) {
                                    h->setValue((i * 37) % (h->maximum() + 1));
                                    v->setValue((i * 53) % (v->maximum() + 1));
                                    panel.preview->Picture1->repaint();
                                }
                            })
        * 1e3 / std::max(1, 2 * scrolls);

    const double c = median(click), d = median(decode), b = median(bare);
    std::printf("explorer, %s, median of %d, interleaved, in process:\n", qPrintable(file.fileName()), reps);
    std::printf("  click to preview painted              %8.1f ms\n", c);
    std::printf("  LoadPicture of the same file          %8.1f ms\n", d);
    std::printf("  bare QImageReader decode              %8.1f ms\n", b);
    std::printf("  scroll repaint, on screen             %8.1f us\n", scrollUs);
    std::printf("  click / LoadPicture = %.2f   (goal <= 1.20)\n", c / d);
    std::printf("  click / bare decode = %.2f   (LoadPicture adds the completeness check of a JPEG)\n", c / b);
    return 0;
}
