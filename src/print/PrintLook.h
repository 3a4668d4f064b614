#pragma once

#include "platform/Colors.h"

class QPushButton;
class QString;
class QWidget;

// The look both print windows share: grey window, light cyan Comic Sans buttons, design places
// in twips.
namespace printlook {

// Places `widget` at a design rectangle given in twips, names it and returns it.
template <typename W>
W* place(W* widget, const char* name, int left, int top, int width, int height);
void placeWidget(QWidget* widget, const char* name, int left, int top, int width, int height);

void setBackground(QWidget* widget, VbColor color);
void cyanButton(QPushButton* button, double points, bool bold);
void setFont(QWidget* widget, const QString& family, double points, bool bold);

template <typename W>
W* place(W* widget, const char* name, int left, int top, int width, int height)
{
    placeWidget(widget, name, left, top, width, height);
    return widget;
}

}  // namespace printlook
