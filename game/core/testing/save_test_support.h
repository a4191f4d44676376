#pragma once
// Test support for code that reads and writes save files and shipped
// content: a temporary data and content folder installed as the current
// Files, and a fixed set of test settings whose ciphertexts the tests
// compare against reference values made outside this code.
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "game/core/settings/game_settings.h"
#include "kiln/core/slot_resets.h"
#include "kiln/services/files.h"
#include "kiln/testing/temp_folder.h"

namespace nomzo::testing_support {

// The development settings of the shipped content: the game enciphered the
// fixture saves of tests/fixtures/saves with them.
inline kiln::Expected<GameSettings> DevelopmentSettings() {
    return GameSettings::LoadFile(std::filesystem::path(NOMZO_SOURCE_DIR) / "content" /
                                  GameSettings::kDevelopmentFile);
}

// A fixture save's content as the game wrote it ("" when it is missing).
inline std::string FixtureSave(const std::string& name) {
    return kiln::Files::ReadText(std::filesystem::path(NOMZO_SOURCE_DIR) / "tests" / "fixtures" /
                                 "saves" / name)
        .value;
}

// The cipher sets the reference vectors were made with (python hashlib's
// pbkdf2_hmac and the OpenSSL command line, see the tests).
inline GameSettings TestSettings() {
    GameSettings settings;
    settings.cipherSettings = {{
        {"dEfAuLt-pw-16chr", "salt-default-16c", "iv-default-16chr"},
        {"gameplay-password-of-32-chars-xx", "salt-gameplay-16", "iv-gameplay-16ch"},
        {"progress-password-of-32-chars-xx", "salt-progress-16", "iv-progress-16ch"},
        {"events-orv-password-32-chars-xxx", "salt-events-16ch", "iv-events-16char"},
        {"version-code-password-32-chars-x", "salt-version-16c", "iv-version-16chr"},
    }};
    settings.serverSaltList.fill("0123456789abcdef");
    settings.bundleScrambleKey = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
    return settings;
}

// A temporary data folder and the test settings, installed while the object
// lives: for fixtures of other kinds whose code reads or writes saves.
class SaveFolderScope {
public:
    explicit SaveFolderScope(const std::string& prefix) : folder_(prefix) {
        files_.SetDataFolder(folder_.path() / "data");
        files_.SetContentFolder(folder_.path() / "content");
        scope_.emplace(files_);
        settings_.emplace(TestSettings());
    }
    ~SaveFolderScope() {
        settings_.reset();
        scope_.reset();
    }

private:
    kiln::testing::TempFolder folder_;
    kiln::Files files_;
    std::optional<kiln::Files::ScopedCurrent> scope_;
    std::optional<GameSettings::Scoped> settings_;
};

class SaveFolderTest : public ::testing::Test {
protected:
    using Path = std::filesystem::path;

    SaveFolderTest() { kiln::ResetAllServiceSlots(); }
    ~SaveFolderTest() override { kiln::ResetAllServiceSlots(); }

    void SetUp() override {
        folder_.emplace("nomzo-saves");
        root_ = folder_->path();
        std::filesystem::create_directories(root_ / "content");
        files_.SetDataFolder(root_ / "data");
        files_.SetContentFolder(root_ / "content");
        scope_.emplace(files_);
        settings_.emplace(TestSettings());
    }

    void TearDown() override {
        settings_.reset();
        scope_.reset();
        kiln::Files::SetBeforeCommitHook(nullptr);
        folder_.reset();
    }

    Path DataFile(std::string_view name) { return files_.DataFolder() / name; }
    Path ContentFile(std::string_view name) { return files_.ContentFolder() / name; }
    void Write(const Path& path, std::string_view text) {
        ASSERT_TRUE(kiln::Files::WriteText(path, text)) << path;
    }
    std::string Read(const Path& path) { return kiln::Files::ReadText(path).value; }
    bool Exists(const Path& path) { return kiln::Files::FileExists(path); }

    std::optional<kiln::testing::TempFolder> folder_;
    Path root_;
    kiln::Files files_;
    std::optional<kiln::Files::ScopedCurrent> scope_;
    std::optional<GameSettings::Scoped> settings_;
};

}  // namespace nomzo::testing_support
