// The other Wayland client of the clipboard tests: a small window of its own that
//   take OUT   writes the picture the clipboard offers it to OUT, says "taken" and ends;
//   offer      puts a 40 x 30 blue picture on the clipboard at the first key it gets, says
//              "offered", closes its window (so the compositor gives the focus back) and stays.
// A client is offered the clipboard only while it has the keyboard focus, which the compositor
// gives a window as it maps, and may set it only with the serial of an input event (the test
// seat taps a key on each window it focuses).
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QRasterWindow>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {
class PeerWindow : public QRasterWindow {
public:
    std::function<void()> keyed;

protected:
    void keyReleaseEvent(QKeyEvent*) override
    {
        if (keyed)
            keyed();
    }
};
}  // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    QClipboard* clipboard = QGuiApplication::clipboard();
    auto* window = new PeerWindow;
    window->resize(200, 120);
    if (args.size() == 3 && args[1] == "take") {
        const QString path = args[2];
        const auto take = [&app, clipboard, path] {
            if (!clipboard->mimeData() || !clipboard->mimeData()->hasImage())
                return;
            if (!clipboard->image().save(path, "PNG")) {
                app.exit(1);
                return;
            }
            std::puts("taken");
            app.exit(0);
        };
        QObject::connect(clipboard, &QClipboard::dataChanged, &app, take);
        QObject::connect(&app, &QGuiApplication::focusWindowChanged, &app, take);
    } else if (args.size() == 2 && args[1] == "offer") {
        window->keyed = [&window, clipboard] {
            if (!window)
                return;
            QImage picture(40, 30, QImage::Format_RGB32);
            picture.fill(QColor(0, 0, 255));
            clipboard->setImage(picture);
            std::puts("offered");
            std::fflush(stdout);
            QTimer::singleShot(0, [&window] {
                delete window;
                window = nullptr;
            });
        };
    } else {
        return 2;
    }
    // A peer left behind by a failed test ends by itself.
    QTimer::singleShot(30000, &app, [&app] { app.exit(3); });
    window->show();
    const int result = app.exec();
    delete window;
    return result;
}
