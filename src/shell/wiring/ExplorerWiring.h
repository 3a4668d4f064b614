#pragma once

class ExplorerPanel;
class MessageBoxes;
class PicturePool;
class PictureViews;
class QFrame;
class QString;
class ShellPort;
class StatusLine;

namespace wiring {

// The explorer view inside Frameexplora; its previews are decoded on `pool`; a reduced preview
// is told in `status`.
ExplorerPanel& installExplorer(QFrame& Frameexplora, PicturePool& pool, PictureViews& views, MessageBoxes& messages,
                               ShellPort& shell, StatusLine& status);

// The command-line steps of start-up: open the explorer on the argument's folder (the preview,
// and any error box, follow once the file is decoded).
void startExplorer(ExplorerPanel& explorer, ShellPort& shell, MessageBoxes& messages, const QString& commandLine);

}  // namespace wiring
