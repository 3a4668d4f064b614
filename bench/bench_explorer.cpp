// Explorer preview timings: a click on a picture until its preview is painted, and one scroll
// repaint of that preview. Prints "<click ms> <scroll us> <scroll paint-only us> <whole-picture copy ms>".
// Usage: bench_explorer <picture> [scrolls]   (runs offscreen unless a platform is given)
#include "browse/ExplorerFileList.h"
#include "browse/ExplorerPanel.h"
#include "browse/ExplorerPreview.h"
#include "platform/MessageBoxes.h"
#include "platform/PictureBox.h"
#include "support/FakeShellPort.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFrame>
#include <QScrollBar>
#include <cstdio>

namespace {
class CountingMessages : public MessageBoxes {
public:
    int MsgBox(const QString& text, msgbox::Buttons, msgbox::Icon, const QString&) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return msgbox::kOk;
    }
};
}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_explorer <picture> [scrolls]\n");
        return 2;
    }
    const QFileInfo file(QString::fromLocal8Bit(argv[1]));
    const int scrolls = argc > 2 ? std::atoi(argv[2]) : 2000;

    QWidget window;
    window.resize(820, 480);
    auto* frame = new QFrame(&window);
    frame->setGeometry(0, 0, 801, 465);
    CountingMessages messages;
    FakeShellPort shell;
    ExplorerPanel panel(frame, &window, messages, shell, file.absolutePath());
    window.show();
    QApplication::processEvents();

    const auto items = panel.File1->findItems(file.fileName(), Qt::MatchExactly);
    if (items.isEmpty()) {
        std::fprintf(stderr, "%s is not in the explorer's file list\n", argv[1]);
        return 1;
    }
    panel.File1->setCurrentItem(items.first());

    QElapsedTimer clock;
    clock.start();
    emit panel.File1->Click();
    panel.preview->Picture1->repaint();
    const double clickMs = clock.nsecsElapsed() / 1e6;

    QScrollBar* h = panel.preview->hsbScroll;
    QScrollBar* v = panel.preview->vsbScroll;
    clock.restart();
    for (int i = 0; i < scrolls; ++i) {
        h->setValue((i * 37) % (h->maximum() + 1));
        v->setValue((i * 53) % (v->maximum() + 1));
        panel.preview->Picture1->repaint();
    }
    const double scrollUs = clock.nsecsElapsed() / 1e3 / (2.0 * scrolls);

    // The same scrolls painted into the preview's surface only, without the screen update.
    clock.restart();
    for (int i = 0; i < scrolls; ++i) {
        h->setValue((i * 41) % (h->maximum() + 1));
        panel.preview->PaintExplorerView();
    }
    const double paintUs = clock.nsecsElapsed() / 1e3 / (2.0 * scrolls);

    const QImage whole = panel.preview->Picture2->Picture();
    clock.restart();
    const QImage copy = whole.copy();
    const double copyMs = clock.nsecsElapsed() / 1e6;

    std::printf("%.1f %.1f %.1f %.1f\n", clickMs, scrollUs, paintUs, copy.isNull() ? 0.0 : copyMs);
    return 0;
}
