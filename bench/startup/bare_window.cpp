// A bare Qt window with one menu: what start-up is compared with.
#include "platform/ExitAfterFirstFrame.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Ventana"));
    window.menuBar()
        ->addMenu(QStringLiteral("&Archivo"))
        ->addAction(QStringLiteral("&Salir"), &app, &QApplication::quit);
    window.resize(800, 600);
    ExitAfterFirstFrame::installIfAsked(window);
    window.show();
    return app.exec();
}
