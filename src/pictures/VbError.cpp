/*
 * Builds VbError values: fromNumber looks up a fixed Spanish description for the numbers named in
 * vberr, withText keeps the caller's own text, and message joins the description and number in the
 * form the program shows.
 */
#include "pictures/VbError.h"

namespace {
QString standardDescription(int number)
{
    switch (number) {
    case vberr::kOutOfMemory: return QStringLiteral("Memoria insuficiente.");
    case vberr::kFileNotFound: return QStringLiteral("No se ha encontrado el archivo.");
    case vberr::kDeviceUnavailable: return QStringLiteral("Dispositivo no disponible.");
    case vberr::kPathFileAccess: return QStringLiteral("Error de acceso a la ruta o al archivo.");
    case vberr::kPathNotFound: return QStringLiteral("No se ha encontrado la ruta de acceso.");
    case vberr::kInvalidPropertyValue: return QStringLiteral("El valor de la propiedad no es válido.");
    case vberr::kInvalidPicture: return QStringLiteral("La imagen no es válida.");
    case vberr::kPrinterError: return QStringLiteral("Error de la impresora.");
    case vberr::kCancel: return QStringLiteral("Se ha cancelado el cuadro de diálogo.");
    // Any number outside the vberr constants, including 0 or a negative one, gets this generic
    // text.
    default: return QStringLiteral("Error definido por la aplicación.");
    }
}
}  // namespace

QString VbError::message() const
{
    // For example, fromNumber(53).message() gives the file-not-found text followed by " Error 53".
    return description + QStringLiteral(" Error ") + QString::number(number);
}

VbError VbError::fromNumber(int number)
{
    return VbError{number, standardDescription(number)};
}

VbError VbError::withText(int number, const QString& description)
{
    return VbError{number, description};
}
