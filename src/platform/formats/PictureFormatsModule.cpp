#include "platform/formats/PictureFormatsModule.h"
