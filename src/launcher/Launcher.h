#pragma once

#include "launcher/LauncherTable.h"

#include <functional>

class MessageBoxes;
class ProgramStarter;

// Runs a launcher row: its question first, when it has one, then the first installed stand-in.
// Every failure is ignored: a program that is not installed simply does not start.
class Launcher {
public:
    // Finds a program on PATH; returns its path or an empty string.
    using ProgramFinder = std::function<QString(const QString& program)>;

    Launcher(MessageBoxes& messages, ProgramStarter& programs, ProgramFinder finder = {});

    void run(const LauncherRow& row);
    // The command line that would start for the row now, or empty when none is installed.
    QString commandFor(const LauncherRow& row) const;

private:
    MessageBoxes& m_messages;
    ProgramStarter& m_programs;
    ProgramFinder m_finder;
};
