/*
 * Builds the media commands, parented to owner, with the player-opening function.
 */
#include "shell/wiring/MediaWiring.h"

MediaCommands& wiring::installMedia(const MediaCommands::Controls& controls, FileDialogs& dialogs, QWidget& owner)
{
    return *new MediaCommands(controls, dialogs, &owner, openPlayerModule);
}
