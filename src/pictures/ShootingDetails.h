#pragma once

#include <QList>
#include <QString>

// One line of a photo's shooting details: its label in the program's words and its value.
struct ShootingDetail {
    QString label;
    QString value;
    bool operator==(const ShootingDetail&) const = default;
};

// The shooting details of a picture file, read with libexiv2 from its EXIF (JPEG, TIFF, PNG,
// WebP, HEIF, AVIF, JPEG XL and camera RAWs): camera, lens, exposure, aperture, ISO, focal
// length (and its 35-mm equivalent), flash, date taken, GPS position, orientation and the colour
// profile's name, in that order, numbers in the user's locale. Fields the file lacks are left
// out; a file without any gives none. Damaged metadata never fails: what it gives is bounded,
// and a reading that throws gives what was read before it, with a line in the log.
QList<ShootingDetail> readShootingDetails(const QString& path);
