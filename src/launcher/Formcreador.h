#pragma once

#include <QDialog>

class ProgramStarter;
class QLabel;
class QPushButton;

// The about window: the product, its version, its authors and their address.
class Formcreador : public QDialog {
    Q_OBJECT
public:
    static inline const QString kAddress = QStringLiteral("equipo@nimbora.example");

    Formcreador(ProgramStarter& programs, QWidget* parent = nullptr);

    QLabel* Label3 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label6 = nullptr;
    QPushButton* cmdExit = nullptr;

    // Opens a new mail message to the authors through the desktop's mail program.
    void writeMail();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ProgramStarter& m_programs;
};
