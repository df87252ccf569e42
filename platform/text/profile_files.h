// Where profile files named without a folder live.
#pragma once

#include <string>

// $TARN_PROFILE_DIR, else $XDG_CONFIG_HOME/tarn, else $HOME/.config/tarn:
// a folder of the user's own, never the \Windows folder of the stub DLLs.
std::string ProfileFolder();
