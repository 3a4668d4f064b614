#pragma once

#include <QImage>

// Our own 16 x 16 drawings for the preview's layout switches and zoom.
namespace switchicons {
QImage fullPage();
QImage proportional();
QImage centred();
QImage zoom();
}  // namespace switchicons
