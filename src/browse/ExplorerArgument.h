#pragma once

#include <QString>

// How the start-up argument becomes a file to preview and a folder to list. The rules are the
// classic ones, with '/' as the separator.
namespace explorerargument {
// A pair of double quotes around the whole argument is dropped; a quote at one end only is part
// of the name.
QString withoutQuotes(const QString& argument);
// A path that is not absolute (a bare name, "fotos/a.jpg") names a file in the working folder.
// An empty argument stays empty.
QString resolved(const QString& path, const QString& workingFolder);
// Everything up to the last '/' that is not the final character (so "/fotos/" gives "/");
// empty when there is no such '/'.
QString folderOf(const QString& path);
// The folder as the lists take it: the root keeps its '/', any other folder loses its final one.
QString listFolder(const QString& folder);
// Folder and name with exactly one '/' between them.
QString joined(const QString& folder, const QString& name);
}  // namespace explorerargument
