#pragma once

#include <QObject>

#include <functional>

// Counts the program's own modal windows (message boxes, file dialogs, the print windows) while
// they are open. A view holds back what would change under such a window (a picture arriving, a
// load's failure message) until the last one closes, so nothing lands behind a dialog the user is
// answering.
class ModalGate : public QObject {
    Q_OBJECT
public:
    // Keeps the gate shut while it lives.
    class [[nodiscard]] Scope {
    public:
        explicit Scope(ModalGate* gate) : m_gate(gate)
        {
            if (m_gate)
                m_gate->enter();
        }
        ~Scope()
        {
            if (m_gate)
                m_gate->leave();
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ModalGate* m_gate;
    };

    using QObject::QObject;

    bool isOpen() const { return m_depth == 0; }
    // Runs `then` now when no modal window is open, else once the last one has closed (unless
    // `context` is gone by then).
    void whenOpen(QObject* context, std::function<void()> then);

signals:
    // The last modal window has closed.
    void opened();

private:
    void enter() { ++m_depth; }
    void leave();

    int m_depth = 0;
};
