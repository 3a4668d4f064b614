#pragma once

// Prepares the web engine's process environment. Must run before the engine starts (the first
// profile): it reads these values once.
// As root, Chromium refuses to start with its sandbox, so the sandbox is turned off then only,
// and one line on standard error says why.
void prepareWebEngineEnvironment();
