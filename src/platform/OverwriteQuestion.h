#pragma once

#include <QString>

class MessageBoxes;

// Asks before a save writes over an existing file (FileExists): true when there is no such file
// or the user answers OK. On Cancel the user is told the file was not saved, and false returns.
bool confirmOverwrite(MessageBoxes& messages, const QString& fileName);
