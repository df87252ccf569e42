// From CE paths to host paths. CE has one tree rooted at '\', with the
// system's files in \Windows; the host keeps that folder where it likes.
#pragma once

#include <string>

#include "platform/winapi.h"

// The host folder that stands for \Windows: $TARN_WINDOWS_DIR when set,
// else "windows" next to the running executable. No trailing '/'.
std::string WindowsFolder();

// The user's own folder for what a program keeps of its settings: INI files
// named without a folder, the Windows folder GetWindowsDirectory gives, and
// the special folders below it. $TARN_PROFILE_DIR, else
// $XDG_CONFIG_HOME/tarn, else $HOME/.config/tarn; never the \Windows folder
// of the stub DLLs. No trailing '/'.
std::string ProfileFolder();
// The same folder as a CE path: the host path with '\' for '/'.
std::u16string ProfileCePath();

// The host path of a CE path. Both '\' and '/' separate components; a
// leading separator starts at the host root, except that \Windows names
// WindowsFolder(). A relative path stays relative to the current directory,
// and a bare file name missing there is taken from WindowsFolder() when it
// is found there. Components are matched without regard to letter case when
// the exact name does not exist, as on CE. Null gives an empty string.
std::string MapCePath(LPCWSTR path);
