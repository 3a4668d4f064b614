/*
 * Declares building the media commands over the given controls and dialogs.
 */
#pragma once

#include "media/MediaCommands.h"

class FileDialogs;
class QWidget;

namespace wiring {

MediaCommands& installMedia(const MediaCommands::Controls& controls, FileDialogs& dialogs, QWidget& owner);

}  // namespace wiring
