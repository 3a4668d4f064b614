/*
 * Builds the labelled lines of a picture's shooting sheet from its Exif data and embedded colour
 * profile, read with exiv2. readShootingDetails() checks the file, opens it, wraps its Exif block
 * in the Exif reader and asks one formatting helper per line. A helper that finds nothing usable
 * returns an empty string, and that line is left out. An exception ends the sheet with the lines
 * gathered so far.
 */
#include "pictures/ShootingDetails.h"

#include "pictures/Pictures.h"
#include "pictures/PicturesLog.h"

#include <QColorSpace>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cmath>
#include <optional>

// exiv2 0.27 hands its images out in std::auto_ptr.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

namespace {

// A text field longer than this is cut: a damaged file may claim anything.
constexpr int kTextLimit = 80;

// Receives exiv2's messages once setUpExiv2Once() installs it, and logs them at debug level.
void logExiv2(int level, const char* message)
{
    qCDebug(lcPictures) << "exiv2" << level << QString::fromUtf8(message).trimmed();
}

void setUpExiv2Once()
{
    // A function-local static is initialised once, even when several threads arrive together, so
    // the handler and BMFF support are set before any file is opened.
    static const bool done = [] {
        Exiv2::LogMsg::setHandler(&logExiv2);
        Exiv2::enableBMFF(true);  // HEIF, AVIF, JPEG XL and CR3
        return true;
    }();
    Q_UNUSED(done);
}

class Exif {
public:
    explicit Exif(const Exiv2::ExifData& data) : m_data(data) {}

    const Exiv2::Exifdatum* find(const char* key) const
    {
        const auto it = m_data.findKey(Exiv2::ExifKey(key));
        // A key present with no values counts as absent, so callers never read an empty datum.
        return it == m_data.end() || it->count() == 0 ? nullptr : &*it;
    }
    QString text(const char* key) const
    {
        const Exiv2::Exifdatum* datum = find(key);
        // Only ASCII and undefined-typed values are read as text; a number stored under a text key
        // gives nothing.
        if (!datum || (datum->typeId() != Exiv2::asciiString && datum->typeId() != Exiv2::undefined))
            return QString();
        // Cut to twice the limit before filtering, so a huge damaged value is not scanned whole;
        // unprintable characters go, runs of blanks collapse, and the result is cut to kTextLimit.
        QString s = QString::fromUtf8(datum->toString().c_str()).left(kTextLimit * 2);
        s.removeIf([](QChar c) { return !c.isPrint(); });
        return s.simplified().left(kTextLimit);
    }
    std::optional<double> number(const char* key, long at = 0) const
    {
        const Exiv2::Exifdatum* datum = find(key);
        // `at` picks one value of a multi-valued tag, such as a part of a GPS coordinate; an index
        // past the count gives nothing.
        if (!datum || at >= datum->count())
            return std::nullopt;
        switch (datum->typeId()) {
        case Exiv2::unsignedRational:
        case Exiv2::signedRational: {
            const Exiv2::Rational r = datum->toRational(at);
            if (r.second == 0)
                return std::nullopt;
            return double(r.first) / double(r.second);
        }
        case Exiv2::unsignedShort:
        case Exiv2::unsignedLong:
        case Exiv2::signedShort:
        case Exiv2::signedLong:
        case Exiv2::unsignedByte: return double(datum->toLong(at));
        default: return std::nullopt;
        }
    }

private:
    const Exiv2::ExifData& m_data;
};

QString decimal(const QLocale& locale, double value, int digits)
{
    return locale.toString(value, 'g', digits);
}

QString camera(const Exif& exif)
{
    const QString make = exif.text("Exif.Image.Make"), model = exif.text("Exif.Image.Model");
    if (model.isEmpty())
        return make;
    // Most models repeat the maker's name ("Canon EOS 80D", "NIKON D750" of "NIKON CORPORATION").
    const QString brand = make.section(QLatin1Char(' '), 0, 0);
    // Only the maker's first word is compared; a model that does not start with it is shown after
    // the whole make.
    if (brand.isEmpty() || model.startsWith(brand, Qt::CaseInsensitive))
        return model;
    return make + QLatin1Char(' ') + model;
}

QString exposure(const Exif& exif, const QLocale& locale)
{
    const auto t = exif.number("Exif.Photo.ExposureTime");
    // The negated test also rejects NaN; times over a million seconds are taken as damaged.
    if (!t || !(*t > 0) || *t > 1e6)
        return QString();
    // Under a second shows as a fraction: 0.004 s gives 1/0.004 = 250, so "1/250 s".
    if (*t < 1)
        return QStringLiteral("1/%1 s").arg(qRound64(1 / *t));
    return decimal(locale, *t, 3) + QStringLiteral(" s");
}

QString focalLength(const Exif& exif, const QLocale& locale)
{
    const auto mm = exif.number("Exif.Photo.FocalLength");
    if (!mm || !(*mm > 0) || *mm > 1e5)
        return QString();
    QString text = decimal(locale, *mm, 4) + QStringLiteral(" mm");
    const auto film = exif.number("Exif.Photo.FocalLengthIn35mmFilm");
    // The 35 mm equivalent is added only when positive and plausible: 50 mm with 75 gives "50 mm
    // (75 mm en 35 mm)".
    if (film && *film > 0 && *film < 1e5)
        text += QStringLiteral(" (%1 mm en 35 mm)").arg(qRound64(*film));
    return text;
}

QString flash(const Exif& exif)
{
    const auto value = exif.number("Exif.Photo.Flash");
    if (!value)
        return QString();
    const auto bits = qint64(*value);
    // In the Exif Flash value, bit 0x20 marks a camera with no flash and is checked first;
    // otherwise bit 1 tells whether it fired.
    if (bits & 0x20)
        return QStringLiteral("Sin flash");
    return (bits & 1) ? QStringLiteral("Disparado") : QStringLiteral("No disparado");
}

QString taken(const Exif& exif, const QLocale& locale)
{
    // The original time is preferred; the digitized one is tried only when the first is missing or
    // not a valid date.
    for (const char* key : {"Exif.Photo.DateTimeOriginal", "Exif.Photo.DateTimeDigitized"}) {
        const QString text = exif.text(key);
        // Exif stamps read "yyyy:MM:dd HH:mm:ss"; only those first 19 characters are parsed, so
        // anything after them is ignored.
        const QDateTime when = QDateTime::fromString(text.left(19), QStringLiteral("yyyy:MM:dd HH:mm:ss"));
        if (when.isValid())
            return locale.toString(when.date(), QLocale::LongFormat) + QStringLiteral(", ")
                + when.time().toString(QStringLiteral("HH:mm:ss"));
    }
    return QString();
}

// Degrees from the three rationals of a GPS coordinate; none when a part is missing or wrong.
std::optional<double> degrees(const Exif& exif, const char* key, double most)
{
    // Degrees, minutes and seconds are divided by 1, 60 and 3600: 40, 26 and 46.3 give 40 + 0.4333
    // + 0.0129 ≈ 40.4462.
    double sum = 0, scale = 1;
    for (long i = 0; i < 3; ++i) {
        const auto part = exif.number(key, i);
        if (!part || *part < 0)
            return std::nullopt;
        sum += *part / scale;
        scale *= 60;
    }
    return sum <= most ? std::optional<double>(sum) : std::nullopt;
}

QString place(const Exif& exif, const QLocale& locale)
{
    const auto latitude = degrees(exif, "Exif.GPSInfo.GPSLatitude", 90);
    const auto longitude = degrees(exif, "Exif.GPSInfo.GPSLongitude", 180);
    if (!latitude || !longitude)
        return QString();
    // A missing or unreadable reference counts as north or east.
    const bool south = exif.text("Exif.GPSInfo.GPSLatitudeRef").startsWith(QLatin1Char('S'));
    const bool west = exif.text("Exif.GPSInfo.GPSLongitudeRef").startsWith(QLatin1Char('W'));
    return locale.toString(*latitude, 'f', 6) + (south ? QStringLiteral("° S, ") : QStringLiteral("° N, "))
        + locale.toString(*longitude, 'f', 6) + (west ? QStringLiteral("° O") : QStringLiteral("° E"));
}

QString orientation(const Exif& exif)
{
    const auto value = exif.number("Exif.Image.Orientation");
    if (!value)
        return QString();
    // Exif orientation values 1 to 8; any other value shows nothing.
    switch (int(*value)) {
    case 1: return QStringLiteral("Normal");
    case 2: return QStringLiteral("Volteada horizontalmente");
    case 3: return QStringLiteral("Girada 180°");
    case 4: return QStringLiteral("Volteada verticalmente");
    case 5: return QStringLiteral("Traspuesta");
    case 6: return QStringLiteral("Girada 90° a la derecha");
    case 7: return QStringLiteral("Traspuesta y girada 180°");
    case 8: return QStringLiteral("Girada 90° a la izquierda");
    default: return QString();
    }
}

QString profileName(Exiv2::Image& image, const Exif& exif)
{
    // The embedded ICC profile's own description wins; when it gives an empty description the Exif
    // colour-space tag is used.
    if (image.iccProfileDefined()) {
        const Exiv2::DataBuf* icc = image.iccProfile();
        const QColorSpace space =
            QColorSpace::fromIccProfile(QByteArray(reinterpret_cast<const char*>(icc->pData_), qsizetype(icc->size_)));
        const QString name = space.description().simplified().left(kTextLimit);
        if (!name.isEmpty())
            return name;
    }
    const auto space = exif.number("Exif.Photo.ColorSpace");
    // Exif ColorSpace 1 names sRGB; any other value shows nothing.
    return space && *space == 1 ? QStringLiteral("sRGB") : QString();
}

}  // namespace

QList<ShootingDetail> readShootingDetails(const QString& path)
{
    const QFileInfo info(path);
    // Non-files, empty files and files beyond the program's size limit get no sheet, before exiv2
    // is touched.
    if (!info.isFile() || info.size() <= 0 || info.size() > pictures::kFileSizeLimit)
        return {};
    setUpExiv2Once();
    QList<ShootingDetail> details;
    try {
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
        if (!image.get())
            return {};
        image->readMetadata();
        const Exif exif(image->exifData());
        const QLocale locale;
        // Empty values add no line, so the sheet holds only what the file provides, in this order.
        auto add = [&](const char* label, const QString& value) {
            if (!value.isEmpty())
                details.append({QString::fromUtf8(label), value});
        };
        add("Cámara:", camera(exif));
        add("Objetivo:", exif.text("Exif.Photo.LensModel"));
        add("Exposición:", exposure(exif, locale));
        const auto fNumber = exif.number("Exif.Photo.FNumber");
        if (fNumber && *fNumber > 0 && *fNumber < 1e4)
            add("Apertura:", QStringLiteral("f/") + decimal(locale, *fNumber, 3));
        const auto iso = exif.number("Exif.Photo.ISOSpeedRatings");
        if (iso && *iso > 0)
            add("Sensibilidad ISO:", QString::number(qint64(*iso)));
        add("Distancia focal:", focalLength(exif, locale));
        add("Flash:", flash(exif));
        add("Fecha de la toma:", taken(exif, locale));
        add("Posición GPS:", place(exif, locale));
        add("Orientación:", orientation(exif));
        add("Perfil de color:", profileName(*image, exif));
    } catch (const std::exception& e) {
        // Exiv2's errors derive from std::exception; a damaged block must not stop the sheet.
        qCInfo(lcPictures) << "shooting details of" << path << "could not be read:" << e.what();
    } catch (...) {
        qCInfo(lcPictures) << "shooting details of" << path << "could not be read";
    }
    return details;
}

#pragma GCC diagnostic pop
