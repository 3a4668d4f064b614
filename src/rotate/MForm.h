#pragma once

#include "pictures/PictureModel.h"
#include "platform/CommonDialog.h"
#include "rotate/ColumnRunner.h"

#include <QImage>
#include <QMainWindow>

class FileDialogs;
class ImageControl;
class MessageBoxes;
class ModalGate;
class PictureBox;
class PicturePool;
class QuitFlag;
class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollBar;

// The rotate and flip window: opens a picture of its own, turns it by whole degrees or mirrors
// it pixel by pixel into a result of the same size, and saves the result as BMP. The result is
// always made from the opened picture, never from the previous result.
//
// While a turn or mirror runs (one column per turn of the event loop), further opens, saves and
// pixel operations are ignored and a close waits until the run has ended.
//
// An opened picture is decoded on the pool; the window stays usable meanwhile, with the busy
// pointer, and takes the picture when it is decoded. A newer open supersedes the one under way;
// closing the window drops it. Turns and mirrors wait for no open: they are ignored meanwhile.
class MForm : public QMainWindow {
    Q_OBJECT
public:
    MForm(PicturePool& pool, MessageBoxes& messages, FileDialogs& dialogs, const QuitFlag& quitting,
          QWidget* parent = nullptr);
    ~MForm() override;

    ImageControl* Original = nullptr;
    ImageControl* NewImage = nullptr;
    PictureBox* OPB = nullptr;
    PictureBox* NPB = nullptr;
    QGroupBox* RotateF = nullptr;
    QRadioButton* ClockO = nullptr;
    QRadioButton* AntiClockO = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* DegreeL = nullptr;
    QScrollBar* cmdUpDown = nullptr;
    QPushButton* cmdRotate = nullptr;
    QGroupBox* FlipF = nullptr;
    QRadioButton* HFlipO = nullptr;
    QRadioButton* VFlipO = nullptr;
    QPushButton* cmdFlip = nullptr;
    QMenu* mnuFile = nullptr;
    QAction* mnuOpen = nullptr;
    QAction* mnuSave = nullptr;
    QAction* mnuExit = nullptr;
    CommonDialog Dialog;

    // No rotated or mirrored result is waiting to be saved.
    bool ImageSaved() const { return m_imageSaved; }
    // A turn or mirror is running.
    bool busy() const { return m_runner.running(); }
    // An opened picture is being decoded.
    bool opening() const { return m_model.loading(); }
    // An opened picture arrives, and its failure is told, only while `gate` is open.
    void setGate(ModalGate* gate) { m_model.setGate(gate); }
    // Runs what is left of a running operation at once (benchmarks, shutdown).
    void finishOperation() { m_runner.finishNow(); }

    void openPicture();
    void RotateIt();
    void FlipIt();
    void save();

signals:
    // A turn or mirror has written its last column and its result is shown.
    void operationFinished();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void closeNow(QCloseEvent* event);
    void buildLayout();
    void buildMenu();
    void showAngle();
    void pictureOpened(const PictureDocument& document);
    void refuseOpen(const QString& path, const QString& title, const VbError& error);
    void startOperation(int columns, ColumnRunner::Step step);
    void showProgress();
    void operationEnded();

    MessageBoxes& m_messages;
    PictureModel m_model;
    QString m_openedTitle;  // the name chosen for the picture being opened
    ColumnRunner m_runner;
    QImage m_source;  // OPB's pixels while an operation reads them
    bool m_imageSaved = true;
    bool m_closePending = false;
};
