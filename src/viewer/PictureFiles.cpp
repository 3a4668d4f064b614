/*
 * Sets up the two file dialogs of the Normal picture. The open dialog gets a title, a preset file
 * name and a filter list, with the raw-format globs and filter entry spliced in from rawpicture.
 * The save dialog offers only BMP.
 */
#include "viewer/PictureFiles.h"

#include "pictures/RawFileTypes.h"

PictureFiles::PictureFiles(FileDialogs& dialogs, QWidget* owner) : cdlOpen(dialogs, owner), cdlSaveAs(dialogs, owner)
{
    cdlOpen.DialogTitle = QStringLiteral("Nimbora : Abrir imagen");
    cdlOpen.FileName = QStringLiteral("C:\\imagenes\\133.jpg");
    // Filter entries are "description|globs" pairs joined by "|". kFileGlobs goes inside the
    // first, all-formats entry, so that entry and the raw entry list the same raw extensions.
    cdlOpen.Filter =
        QStringLiteral("Todos los formatos de Imagen soportados|*.bmp;*.jpg;*.jpeg;*.gif;*.wmf;*.emf;*.ico;*.cur;")
        + QString::fromUtf8(rawpicture::kFileGlobs)
        + QStringLiteral("|Bitmaps (*.bmp;*.dib)|*.bmp;*.dib|Imagen GIF (*.gif)|*.gif|Imagen JPEG(*.jpg;*.jpeg)|"
                         "*.jpg;*.jpeg|Metal Filas (*.wmf;*.emf)|*.wmf;*.emf|")
        + QString::fromUtf8(rawpicture::kFilterEntry) + QStringLiteral("|Iconos (*.ico;*.cur)|*.ico;*");
    cdlOpen.CancelError = true;

    cdlSaveAs.DialogTitle = QStringLiteral("Nimbora : Guardar imagen como...");
    cdlSaveAs.Filter = QStringLiteral("Mapa de Bips(*.bmp)|*.bmp");
    cdlSaveAs.CancelError = true;
}
