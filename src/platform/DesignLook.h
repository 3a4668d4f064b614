#pragma once

#include "platform/Colors.h"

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

// The faces the program's style gives: grey windows and frames, light cyan Comic Sans command
// buttons, a light cyan strip. A marked widget wears its face at once, and
// the application style (DesignStyle) keeps it on every later polish.
enum class Look { Surface, Command, Strip };
inline constexpr const char* kLookProperty = "designLook";
void setLook(QWidget* widget, Look look);
// A command button's face at the size and weight its window gives it.
void commandFace(QWidget* button, double points, bool bold);

// A colour of one control's own, outside the shared faces (white boxes, a red mark).
void setBackground(QWidget* widget, VbColor color);
void setFont(QWidget* widget, const QString& family, double points, bool bold);
// Size and weight only: the family stays what the look or the window gives.
void setPoints(QWidget* widget, double points, bool bold);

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
