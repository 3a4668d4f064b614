#pragma once

#include <QKeySequence>
#include <QString>
#include <QStringList>
#include <vector>

// One entry of the launcher: a menu entry (or the browser row's button) that starts a program.
struct LauncherRow {
    enum class Kind { Program, SystemCommand };

    const char* name;  // objectName of the entry
    const char* menu;  // objectName of its menu, or "" for a button
    QString caption;
    QKeySequence shortcut;
    QString question;  // empty: starts at once
    Kind kind = Kind::Program;
    QString windowsCommand;  // the command line of its Windows original, kept for the record
    // Linux command lines that stand in for it, tried in order; the first whose program is
    // installed starts. Never run through a shell.
    QStringList candidates;
    bool separatorBefore = false;
};

// The launcher's rows in menu order.
const std::vector<LauncherRow>& launcherRows();
