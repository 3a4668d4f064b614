/*
 * Bundles one fake of each service, with a real PictureViews, so a test can hand out Services
 * built from them. The constructor wires the fake message boxes and file dialogs to the views'
 * gate.
 */
#pragma once

#include "contracts/Services.h"
#include "pictures/PictureViews.h"
#include "platform/QuitFlag.h"
#include "support/FakeClipboard.h"
#include "support/FakeFileDialogs.h"
#include "support/FakeMessageBoxes.h"
#include "support/FakePrinter.h"
#include "support/FakeProgramStarter.h"
#include "support/FakeSettingsStore.h"
#include "support/FakeShellProperties.h"
#include "support/FakeTrash.h"

// Owns one fake of every service; services() hands them out as the real ones are.
struct FakeServices {
    FakeMessageBoxes messages;
    FakeFileDialogs dialogs;
    FakeProgramStarter programs;
    FakeSettingsStore settings;
    FakeClipboard clipboard;
    FakePrinter printer;
    FakeShellProperties shell;
    QuitFlag quitting;
    PictureViews views;
    FakeTrash trash;

    FakeServices()
    {
        // Both fakes shut this same gate while a box or dialog is "open", so a test sees the
        // pictures blocked under it.
        messages.gate = &views.gate();
        dialogs.gate = &views.gate();
    }
    Services services()
    {
        return Services{messages, dialogs, programs, settings, clipboard, printer, shell, quitting, views, trash};
    }
};
