#include "platform/SunkenEdge.h"

#include "platform/Colors.h"

#include <QPainter>
#include <QPalette>
#include <qdrawutil.h>

void drawSunkenEdge(QPainter& painter, const QRect& rect)
{
    // The system colours of the classic edge: button shadow, dark shadow, highlight and light
    // (the face itself).
    QPalette edge;
    edge.setColor(QPalette::Dark, toQColor(RGB(128, 128, 128)));
    edge.setColor(QPalette::Shadow, toQColor(colors::kBlack));
    edge.setColor(QPalette::Light, toQColor(colors::kWhite));
    edge.setColor(QPalette::Midlight, toQColor(colors::kLightGrey));
    qDrawWinPanel(&painter, rect, edge, true, nullptr);
}
