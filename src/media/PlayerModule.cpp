/*
 * Opens the module named mediaplayer as a MediaPlayerFactory; on failure the reason goes into why.
 */
#include "media/PlayerModule.h"

#include "contracts/MediaPlayer.h"
#include "pictures/ProgramModules.h"

MediaPlayerFactory* openPlayerModule(QString* why)
{
    return modules::open<MediaPlayerFactory>(QStringLiteral("mediaplayer"), why);
}
