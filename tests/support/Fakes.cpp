/*
 * Records the calls made to the message box, file dialog, program starter, settings, shell
 * property, printer and clipboard fakes so tests can inspect them, and answers each call from
 * queues or flags the test sets beforehand. Message boxes and file dialogs hold a ModalGate::Scope
 * on their gate while open and run a one-shot whileOpen hook inside it, so a test can act while
 * the box is up.
 */
#include "support/FakeClipboard.h"
#include "support/FakeFileDialogs.h"
#include "support/FakeMessageBoxes.h"
#include "support/FakePrinter.h"
#include "support/FakeProgramStarter.h"
#include "support/FakeSettingsStore.h"
#include "support/FakeShellProperties.h"

#include "pictures/ModalGate.h"
#include "platform/ProcessInfo.h"

#include <QFileInfo>

int FakeMessageBoxes::MsgBox(const QString& text, msgbox::Buttons buttons, msgbox::Icon icon, const QString& title)
{
    // An empty title is recorded as processinfo::kAppTitle.
    calls.append(Call{text, buttons, icon, title.isEmpty() ? processinfo::kAppTitle : title});
    const ModalGate::Scope open(gate);
    // std::exchange empties whileOpen before the hook runs, so each hook fires for one box only,
    // even if it opens another.
    if (auto hook = std::exchange(whileOpen, {}))
        hook();
    // Queued answers are used in order, and once the queue is empty every box returns
    // defaultAnswer.
    return answers.isEmpty() ? defaultAnswer : answers.dequeue();
}

void FakeFileDialogs::open()
{
    const ModalGate::Scope open(gate);
    if (auto hook = std::exchange(whileOpen, {}))
        hook();
}

std::optional<QString> FakeFileDialogs::openFile(QWidget*, const FileDialogRequest& request)
{
    calls.append(Call{Kind::Open, request});
    open();
    // openFile and saveFile draw from one fileAnswers queue. With {a, b} queued, an open followed
    // by a save gets a and then b, and an empty queue gives no file.
    return fileAnswers.isEmpty() ? std::nullopt : fileAnswers.dequeue();
}

std::optional<QString> FakeFileDialogs::saveFile(QWidget*, const FileDialogRequest& request)
{
    calls.append(Call{Kind::Save, request});
    open();
    return fileAnswers.isEmpty() ? std::nullopt : fileAnswers.dequeue();
}

bool FakeFileDialogs::choosePrinter(QWidget*, Printer&)
{
    calls.append(Call{Kind::Printer, {}});
    open();
    return printerAnswers.isEmpty() ? false : printerAnswers.dequeue();
}

Status FakeProgramStarter::start(const QString& commandLine, int windowStyle)
{
    calls.append(Call{commandLine, windowStyle, {}});
    if (failing)
        return VbError::fromNumber(vberr::kFileNotFound);
    return {};
}

Status FakeProgramStarter::startFirstFound(const QStringList& candidates, const QStringList& args)
{
    // The candidates are recorded joined by '|', so {"x","y"} becomes "x|y", with window style 0.
    calls.append(Call{candidates.join(QLatin1Char('|')), 0, args});
    if (failing)
        return VbError::fromNumber(vberr::kFileNotFound);
    return {};
}

Status FakeSettingsStore::SaveSetting(const QString& application, const QString& section, const QString& key,
                                      const QString& value)
{
    calls.append(Call{application, section, key, value});
    return {};
}

QString FakeSettingsStore::GetSetting(const QString&, const QString& section, const QString& key,
                                      const QString& defaultValue) const
{
    // The application is ignored and SaveSetting stores nothing, so lookups see only the preset
    // values, keyed "section/key".
    return values.value(section + QLatin1Char('/') + key, defaultValue);
}

Status FakeShellProperties::show(const QString& path, QWidget*)
{
    calls.append(path);
    // The path is recorded even when it is empty, and its existence is checked on the real file
    // system.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return VbError::fromNumber(vberr::kFileNotFound);
    return {};
}

Status FakePrinter::PaintPicture(const QImage& picture, int x, int y)
{
    if (!present)
        return VbError::withText(vberr::kPrinterError, QStringLiteral("No hay ninguna impresora instalada."));
    page.append(Drawn{picture, x, y});
    return {};
}

Status FakePrinter::PaintPictureSized(const QImage& picture, int x, int y, int width, int height)
{
    if (!present)
        return VbError::withText(vberr::kPrinterError, QStringLiteral("No hay ninguna impresora instalada."));
    page.append(Drawn{picture, x, y, width, height});
    return {};
}

Status FakePrinter::EndDoc()
{
    // An empty page adds no job.
    if (!page.isEmpty())
        jobs.append(page);
    page.clear();
    return {};
}

void FakeClipboard::SetData(const QImage& picture, int format)
{
    // Only a non-null picture in bitmap format is kept, and any other call is dropped silently.
    if (format == clipformat::kBitmap && !picture.isNull())
        offered.insert(clipformat::kBitmap, picture);
}
