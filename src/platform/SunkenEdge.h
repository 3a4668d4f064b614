#pragma once

class QPainter;
class QRect;

// The border of a classic picture box or image control with a single border in 3-D: a sunken
// edge two pixels wide, dark grey outside and black inside along the top and left, white outside
// and the face's light grey inside along the bottom and right. Drawn over the outer two pixels of
// `rect`, whatever the widget style draws for frames.
void drawSunkenEdge(QPainter& painter, const QRect& rect);
