#include "pictures/formats/PictureFormatsModule.h"
