#pragma once

#include "pictures/PicturePool.h"
#include "support/GatedDecoder.h"

// A decode pool whose decoder decodes as the program's does, except that the files put on hold
// wait at a gate until the test lets them through: the test decides when a slow picture's
// decode ends, without any timing. Everything held goes through when the pool goes.
class HeldPool {
public:
    ~HeldPool() { m_gate.releaseAll(); }

    void hold(const QString& path) { m_gate.hold(path); }
    void release(const QString& path) { m_gate.release(path); }
    void releaseAll() { m_gate.releaseAll(); }
    // Decodes waiting at the gate now.
    int waiting() const { return m_gate.waitingCount(); }
    // Decodes of `path` started so far.
    int decodes(const QString& path) const { return m_gate.calls(path); }

private:
    GatedDecoder m_gate;

public:
    // After the gate: it goes first, once the gate is open, and waits for its workers.
    PicturePool pool{m_gate.decoder()};
};
