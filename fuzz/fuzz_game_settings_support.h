#pragma once
// For targets whose loaders read the game's release settings (cipher sets,
// scramble key): the development set of the source tree, installed once.
#include <filesystem>
#include <string>

#include "fuzz/fuzz_support.h"
#include "game/core/settings/game_settings.h"
#include "kiln/services/files.h"

namespace kiln::fuzz {

inline void InstallDevelopmentSettings() {
    const auto settings =
        kiln::Files::ReadText(std::filesystem::path(NOMZO_SOURCE_DIR) / "content" /
                              std::string(nomzo::GameSettings::kDevelopmentFile));
    if (!settings.Ok()) Broken("cannot read the development settings");
    auto parsed = nomzo::GameSettings::Parse(settings.value);
    if (!parsed) Broken("the development settings do not parse");
    nomzo::GameSettings::Install(std::move(*parsed));
}

}  // namespace kiln::fuzz
