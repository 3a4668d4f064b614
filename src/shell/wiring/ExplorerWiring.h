#pragma once

class ExplorerPanel;
class MessageBoxes;
class PicturePool;
class QFrame;
class QString;
class ShellPort;

namespace wiring {

// The explorer view inside Frameexplora; its previews are decoded on `pool`.
ExplorerPanel& installExplorer(QFrame& Frameexplora, PicturePool& pool, MessageBoxes& messages, ShellPort& shell);

// The command-line steps of start-up: open the explorer on the argument's folder (the preview,
// and any error box, follow once the file is decoded).
void startExplorer(ExplorerPanel& explorer, ShellPort& shell, MessageBoxes& messages, const QString& commandLine);

}  // namespace wiring
