#pragma once

class QWidget;

// On Wayland the embedded web view draws through OpenGL, and a top-level window whose surface
// is of another kind is destroyed and made again when the view first comes into it: the
// compositor then forgets the window and shows it anew, wherever it likes. So the main window's
// native window is made of the kind the view needs from the start, before it is first shown.
// It still draws through the plain backing store until the view comes. Elsewhere, nothing.
void prepareWebViewSurface(QWidget& window);
