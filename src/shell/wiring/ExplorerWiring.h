#pragma once

class ExplorerPanel;
class MessageBoxes;
class QFrame;
class QString;
class QWidget;
class ShellPort;

namespace wiring {

// The explorer view inside Frameexplora; its hidden decoding surface lies on surfaceHost.
ExplorerPanel& installExplorer(QFrame& Frameexplora, QWidget& surfaceHost, MessageBoxes& messages, ShellPort& shell);

// The command-line steps of start-up: open the explorer on the argument's folder.
void startExplorer(ExplorerPanel& explorer, ShellPort& shell, MessageBoxes& messages, const QString& commandLine);

}  // namespace wiring
