/*
 * Builds the browser's options panel from three buttons and two check boxes, each calling one
 * BrowserOptions member as soon as it is clicked or toggled, so nothing is gathered or applied on
 * close. The dialog keeps only a reference to the options object, which must outlive it.
 */
#include "browser/BrowserOptionsDialog.h"

#include "contracts/BrowserOptions.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

BrowserOptionsDialog::BrowserOptionsDialog(BrowserOptions& options, QWidget* parent)
    : QDialog(parent), m_options(options)
{
    setObjectName(QStringLiteral("BrowserOptionsDialog"));
    setWindowTitle(QStringLiteral("Opciones del navegador"));
    auto* layout = new QVBoxLayout(this);
    // One helper serves all three clearing buttons by taking the member to call as a
    // pointer-to-member. Capturing layout by reference works because the helper is used only
    // inside this constructor.
    auto button = [&](const char* name, const QString& text, void (BrowserOptions::*clear)()) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        // Off, so that Enter in the dialog does not press a clearing button.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, clear] { (m_options.*clear)(); });
        layout->addWidget(b);
    };
    button("cmdClearHistory", QStringLiteral("Borrar historial"), &BrowserOptions::clearHistory);
    button("cmdClearCache", QStringLiteral("Borrar archivos temporales (caché)"), &BrowserOptions::clearCache);
    button("cmdClearCookies", QStringLiteral("Borrar cookies"), &BrowserOptions::clearCookies);

    chkImages = new QCheckBox(QStringLiteral("Mostrar imágenes"), this);
    chkImages->setObjectName(QStringLiteral("chkImages"));
    // Set before the toggled connection is made, so showing the current state does not write it
    // back to the options.
    chkImages->setChecked(m_options.imagesEnabled());
    connect(chkImages, &QCheckBox::toggled, this, [this](bool on) { m_options.setImagesEnabled(on); });
    layout->addWidget(chkImages);

    chkJavaScript = new QCheckBox(QStringLiteral("Ejecutar JavaScript"), this);
    chkJavaScript->setObjectName(QStringLiteral("chkJavaScript"));
    chkJavaScript->setChecked(m_options.javaScriptEnabled());
    connect(chkJavaScript, &QCheckBox::toggled, this, [this](bool on) { m_options.setJavaScriptEnabled(on); });
    layout->addWidget(chkJavaScript);

    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(close);
}
