#pragma once
// A desktop clipboard manager in small, for the tests' own X server: it owns CLIPBOARD_MANAGER
// on a connection and a thread of its own and, asked to SAVE_TARGETS, records the request, reads
// the clipboard's TARGETS and its image/png from the owner, and answers as a manager does.

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <atomic>
#include <thread>

class ClipboardManagerStandIn {
public:
    struct Record {
        int saveRequests = 0;  // SAVE_TARGETS conversions asked of CLIPBOARD_MANAGER
        QStringList targets;   // what the clipboard's owner offered
        QByteArray png;        // its image/png
    };

    // display: as DISPLAY gives it. running() is false when it could not take the selection.
    explicit ClipboardManagerStandIn(const QByteArray& display);
    ~ClipboardManagerStandIn();

    bool running() const { return m_running; }
    Record record() const;

private:
    void run();

    struct Impl;
    Impl* d;
    bool m_running = false;
    std::atomic<bool> m_stop{false};
    mutable QMutex m_mutex;
    Record m_record;
    std::thread m_thread;
};

// An X server of the test's own (Xvfb on a free display), ended with the object.
class PrivateXServer {
public:
    PrivateXServer();
    ~PrivateXServer();
    // Empty when Xvfb is missing or did not start.
    QByteArray display() const { return m_display; }

private:
    qint64 m_pid = 0;
    QByteArray m_display;
};
