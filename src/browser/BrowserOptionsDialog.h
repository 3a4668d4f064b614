#pragma once

#include <QDialog>

class BrowserOptions;
class QCheckBox;

// The browser's own options: clear history, cache and cookies; pictures and JavaScript on or off.
// Changes apply at once. Shown modeless, so the browser stays usable beside it.
class BrowserOptionsDialog : public QDialog {
    Q_OBJECT
public:
    BrowserOptionsDialog(BrowserOptions& options, QWidget* parent = nullptr);

    QCheckBox* chkImages = nullptr;
    QCheckBox* chkJavaScript = nullptr;

private:
    BrowserOptions& m_options;
};
