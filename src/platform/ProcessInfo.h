#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace processinfo {
// The application's title: message-box titles and the settings store.
inline const QString kAppTitle = QStringLiteral("Nimbora");
// The one name the desktop knows the program by: its desktop entry (with ".desktop"), its icon,
// its Wayland app id and its X11 window class.
inline const QString kAppId = QStringLiteral("org.nimbora.Nimbora");

// The process's arguments split before the toolkit sees them, so a picture's name that looks
// like one of its options ("-style=x.jpg", "-platform") still reaches the program. Everything
// after the program is the picture's name; a "--" ends what the toolkit gets, and what follows
// it is the name.
struct SplitArguments {
    QString argument;  // the arguments of the name joined with one blank ("" when there are none)
    int toolkitCount;  // how many of the first arguments, the program's own included, are the toolkit's
};
SplitArguments splitArguments(const QStringList& arguments);

// The whole command-line argument as one string, as splitArguments gives it.
QString commandArgument(const QStringList& arguments);

// This process's command line, read from main's argv before the application object exists.
class CommandLine {
public:
    CommandLine(int argc, char** argv);

    QString argument() const { return m_argument; }
    // What the application object is given: the program and the toolkit's options.
    int& toolkitArgc() { return m_argc; }
    char** toolkitArgv() { return m_argv.data(); }

private:
    QString m_argument;
    int m_argc;
    std::vector<char*> m_argv;  // null-terminated, as argv is
};

// The program's own folder.
QString programFolder();
}  // namespace processinfo
