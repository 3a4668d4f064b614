// The other Wayland client of the clipboard test: a small window of its own that writes the
// picture the clipboard offers it to the file given, says "taken" and ends. A client is offered
// the clipboard only while it has the keyboard focus, which the compositor gives a window as it
// maps.
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QRasterWindow>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2)
        return 2;
    const QString path = args[1];
    QClipboard* clipboard = QGuiApplication::clipboard();
    const auto take = [&] {
        if (!clipboard->mimeData() || !clipboard->mimeData()->hasImage())
            return;
        if (!clipboard->image().save(path, "PNG")) {
            QCoreApplication::exit(1);
            return;
        }
        std::puts("taken");
        QCoreApplication::exit(0);
    };
    QObject::connect(clipboard, &QClipboard::dataChanged, &app, take);
    QObject::connect(&app, &QGuiApplication::focusWindowChanged, &app, take);
    // A peer left behind by a failed test ends by itself.
    QTimer::singleShot(30000, &app, [] { QCoreApplication::exit(3); });
    QRasterWindow window;
    window.resize(200, 120);
    window.show();
    return app.exec();
}
