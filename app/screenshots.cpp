// The program's own window, driven to two views and grabbed, for the AppStream description
// (scripts/screenshots.sh runs it under a private X server): the explorer on a picture, then the
// thumbnail grid of its folder.
// Usage: nimbora_screenshots <picture> <out folder>
#include "platform/DirListBox.h"
#include "platform/DriveListBox.h"
#include "shell/Application.h"
#include "shell/RealServices.h"
#include "shell/frmViewer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {
// Runs `then` once `ready` holds, asked every 100 ms; gives up with an error after 30 s.
void whenReady(std::function<bool()> ready, std::function<void()> then, int triesLeft = 300)
{
    if (ready()) {
        then();
        return;
    }
    if (triesLeft == 0) {
        std::fputs("nimbora_screenshots: the window did not get there\n", stderr);
        QCoreApplication::exit(1);
        return;
    }
    QTimer::singleShot(100, [=] { whenReady(ready, then, triesLeft - 1); });
}

bool grab(QWidget& window, const QString& file)
{
    const bool saved = window.grab().save(file, "PNG");
    if (!saved)
        std::fprintf(stderr, "nimbora_screenshots: cannot write %s\n", qPrintable(file));
    return saved;
}
}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    configureApplication(app);
    const QStringList args = QApplication::arguments();
    if (args.size() != 3 || !QFileInfo(args[1]).isFile()) {
        std::fputs("usage: nimbora_screenshots <picture> <out folder>\n", stderr);
        return 2;
    }
    const QFileInfo picture(args[1]);
    const QDir out(args[2]);
    RealServices services;
    frmViewer window(services.services(), picture.absoluteFilePath());
    services.setOwner(&window);
    window.show();
    const QString folder = picture.absolutePath();
    const int files = int(QDir(folder).entryList(QDir::Files).size());

    // Started with a picture, the window opens the explorer on it; its preview loads on the pool.
    QTimer::singleShot(1500, [&] {
        if (!grab(window, out.filePath(QStringLiteral("explorador.png")))) {
            QCoreApplication::exit(1);
            return;
        }
        window.findChild<QAbstractButton*>(QStringLiteral("Command17"))->click();
        auto* drive = window.findChild<DriveListBox*>(QStringLiteral("Drive1"));
        auto* dir = window.findChild<DirListBox*>(QStringLiteral("Dir1"));
        auto* count = window.findChild<QLabel*>(QStringLiteral("lblCount"));
        {
            // The drive follows the folder, as a drop of the folder sets it.
            const QSignalBlocker quiet(drive);
            (void)drive->setDrive(DriveListBox::volumeOf(folder));
        }
        (void)dir->setPath(folder);
        whenReady([=] { return count->text() == QStringLiteral("Images: ") + QString::number(files); },
                  [&] {
                      // The last cells are drawn on the next passes of the loop.
                      QTimer::singleShot(500, [&] {
                          QCoreApplication::exit(grab(window, out.filePath(QStringLiteral("miniaturas.png"))) ? 0 : 1);
                      });
                  });
    });
    return app.exec();
}
