/*
 * Builds a read-only properties sheet for one file: a form of labelled rows whose values the user
 * can select with the mouse, plus a single Close button. The rows come from the file's metadata,
 * its MIME type description, its picture size when the header can be read, and any shooting
 * details it records. Everything is read once, in the constructor, so the sheet does not follow
 * later changes to the file.
 */
#include "platform/PropertiesDialog.h"

#include "pictures/Pictures.h"
#include "pictures/ShootingDetails.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QMimeDatabase>
#include <QVBoxLayout>

namespace {
// Writes the nine permission bits in owner, group, others order as r, w, x or '-'. For example,
// owner read-write with group and others read-only gives rw-r--r--.
QString permissionsText(QFileDevice::Permissions p)
{
    QString s;
    const std::pair<QFileDevice::Permission, char> bits[] = {
        {QFileDevice::ReadOwner, 'r'}, {QFileDevice::WriteOwner, 'w'}, {QFileDevice::ExeOwner, 'x'},
        {QFileDevice::ReadGroup, 'r'}, {QFileDevice::WriteGroup, 'w'}, {QFileDevice::ExeGroup, 'x'},
        {QFileDevice::ReadOther, 'r'}, {QFileDevice::WriteOther, 'w'}, {QFileDevice::ExeOther, 'x'}};
    for (const auto& [bit, c] : bits)
        s += (p & bit) ? QLatin1Char(c) : QLatin1Char('-');
    return s;
}
}  // namespace

PropertiesDialog::PropertiesDialog(const QString& path, QWidget* parent) : QDialog(parent)
{
    const QFileInfo info(path);
    const QLocale locale;
    setWindowTitle(QStringLiteral("Propiedades de ") + info.fileName());
    auto* form = new QFormLayout;
    // Each value label has no parent until addRow places it in the form; the form then joins the
    // dialog's layout below.
    auto add = [&](const QString& label, const QString& value) {
        auto* text = new QLabel(value);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(label, text);
    };
    add(QStringLiteral("Nombre:"), info.fileName());
    add(QStringLiteral("Carpeta:"), info.absolutePath());
    add(QStringLiteral("Tipo:"), QMimeDatabase().mimeTypeForFile(info).comment());
    // Gives the locale's rounded size followed by the exact byte count, both in the locale's
    // number format.
    add(QStringLiteral("Tamaño:"),
        locale.formattedDataSize(info.size()) + QStringLiteral(" (") + locale.toString(info.size())
            + QStringLiteral(" bytes)"));
    add(QStringLiteral("Creado:"), locale.toString(info.birthTime(), QLocale::LongFormat));
    add(QStringLiteral("Modificado:"), locale.toString(info.lastModified(), QLocale::LongFormat));
    add(QStringLiteral("Permisos:"), permissionsText(info.permissions()));
    // Every format the viewer opens, HEIC, AVIF and JPEG XL among them, by its header alone.
    const QSize pixels = ReadPictureSize(path);
    // A file that is not a readable picture gives an invalid size, and the row is left out.
    if (pixels.isValid())
        add(QStringLiteral("Dimensiones:"), QStringLiteral("%1 x %2").arg(pixels.width()).arg(pixels.height()));
    // What the camera recorded, where the file says it.
    for (const ShootingDetail& detail : readShootingDetails(path))
        add(detail.label, detail.value);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}
