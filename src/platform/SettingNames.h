#pragma once

#include "platform/SettingsStore.h"

#include <QString>

// A value the program keeps between runs: the file it lives in (its application's INI file),
// the section and key there, the kind of value, and what it reads as while never written.
struct SettingName {
    enum class Type { Folder, Seconds, Address };
    // A fixed empty text, or an address the program makes from its shipped start page.
    enum class Default { Empty, StartPage, StartPageOpinion };
    const char* file;
    const char* section;
    const char* key;
    Type type;
    Default fallback;
};

// Every value the program reads or writes, named once; features use these names, never strings.
namespace settingnames {
// clang-format off
// The folder of the last thumbnail grid, written each time a folder is listed.
inline constexpr SettingName kLastThumbFolder {"Nimbora",  "Settings",  "Last Path",                SettingName::Type::Folder,  SettingName::Default::Empty};
// The show's pause as typed, written when a show starts (only ever written).
inline constexpr SettingName kShowPause       {"Solvanta", "Nimbora -", "Show de imagenes: Tiempo", SettingName::Type::Seconds, SettingName::Default::Empty};
// The browser's home page and guest book, read at start-up; set by the user in the file.
inline constexpr SettingName kHomePage        {"Nimbora",  "Navegador", "PaginaInicio",             SettingName::Type::Address, SettingName::Default::StartPage};
inline constexpr SettingName kGuestBook       {"Nimbora",  "Navegador", "LibroVisitas",             SettingName::Type::Address, SettingName::Default::StartPageOpinion};
// clang-format on
inline constexpr SettingName kAll[] = {kLastThumbFolder, kShowPause, kHomePage, kGuestBook};
}  // namespace settingnames

// The stored value of `name`; while never written, its default: empty, or `madeDefault` for a
// default the program makes (an address from the start page).
QString readSetting(const SettingsStore& store, const SettingName& name, const QString& madeDefault = QString());
Status writeSetting(SettingsStore& store, const SettingName& name, const QString& value);
