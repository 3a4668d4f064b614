#include "shell/WebViewSurface.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

void prepareWebViewSurface(QWidget& window)
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")) || window.isVisible())
        return;
    // The widget's window handle exists only once its native window is made; its surface kind
    // can change only while it has none, so the native window made here (never shown) goes again.
    window.winId();
    QWindow* handle = window.windowHandle();
    if (!handle || handle->surfaceType() == QSurface::OpenGLSurface)
        return;
    handle->destroy();
    handle->setSurfaceType(QSurface::OpenGLSurface);
}
