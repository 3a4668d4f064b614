#pragma once

// Prepares the web engine's process environment. Must run before the QApplication exists:
// the engine reads these values once, when it starts.
// As root, Chromium refuses to start with its sandbox, so the sandbox is turned off then only,
// and one line on standard error says why.
void prepareWebEngineEnvironment();
