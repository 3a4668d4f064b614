#pragma once

#include <QDialog>

// Our own properties sheet of a file, for desktops without a file manager that shows one:
// name, folder, type, size, dates, permissions and, for a picture, its pixel size and the
// shooting details the file records.
class PropertiesDialog : public QDialog {
    Q_OBJECT
public:
    explicit PropertiesDialog(const QString& path, QWidget* parent = nullptr);
};
