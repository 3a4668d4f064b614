#pragma once

#include "pictures/formats/FormatDecoders.h"

#include <QObject>

// The root of the picture formats module (pictureformats.so). It keeps no state and receives
// no events, so it serves every thread alike, whichever opened it.
class PictureFormatsModule : public QObject, public FormatDecoders {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID NimboraPictureFormats_iid)
    Q_INTERFACES(PictureFormats)
};
