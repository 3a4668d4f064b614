#pragma once

#include "platform/Colors.h"

class QPushButton;
class QString;
class QWidget;

// The look the program's windows share: grey windows, light cyan Comic Sans buttons, controls
// named and placed at their design rectangles.
namespace designlook {

// Places `widget` at a design rectangle given in twips, names it and returns it.
template <typename W>
W* place(W* widget, const char* name, int left, int top, int width, int height);
void placeWidget(QWidget* widget, const char* name, int left, int top, int width, int height);
// The same with a rectangle already in pixels.
template <typename W>
W* placePixels(W* widget, const char* name, int x, int y, int width, int height);
void placeWidgetPixels(QWidget* widget, const char* name, int x, int y, int width, int height);

void setBackground(QWidget* widget, VbColor color);
void cyanButton(QPushButton* button, double points, bool bold);
void setFont(QWidget* widget, const QString& family, double points, bool bold);

template <typename W>
W* place(W* widget, const char* name, int left, int top, int width, int height)
{
    placeWidget(widget, name, left, top, width, height);
    return widget;
}

template <typename W>
W* placePixels(W* widget, const char* name, int x, int y, int width, int height)
{
    placeWidgetPixels(widget, name, x, y, width, height);
    return widget;
}

}  // namespace designlook
