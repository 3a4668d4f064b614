#pragma once

// Raised once when the program ends. Every loop that lets window events run checks it and
// returns at once, so an exit asked for from inside such a loop is not held up by its work.
class QuitFlag {
public:
    bool raised() const { return m_raised; }
    void raise() { m_raised = true; }

private:
    bool m_raised = false;
};
