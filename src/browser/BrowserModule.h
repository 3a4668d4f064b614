#pragma once

class BrowserEngineFactory;
class QString;

// Opens the web engine's module (browserengine) and gives its root, or nullptr with the reason
// in *why. First sets up what the engine needs from this process before its libraries load.
BrowserEngineFactory* openBrowserModule(QString* why);
