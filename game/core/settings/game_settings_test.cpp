/*
 * Checks how a settings text is parsed and which file is chosen, using the development file in the
 * repository as the known good input. The parsing tests change a field or two of that file's JSON
 * in memory and pass the text to GameSettings::Parse, so whatever goes wrong comes from the
 * change. No settings are installed here, so the settings in force are not touched.
 */
#include "game/core/settings/game_settings.h"

#include <stdlib.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "kiln/services/files.h"

namespace nomzo {
namespace {

// Built from the source folder and not through DefaultFile, so neither the current content folder
// nor NOMZO_SETTINGS decides which file is tested.
const std::filesystem::path kDevFile =
    std::filesystem::path(NOMZO_SOURCE_DIR) / "content" / GameSettings::kDevelopmentFile;

// Reads the file anew on each call, so a case can alter its copy without affecting the next.
nlohmann::json DevJson() {
    return nlohmann::json::parse(kiln::Files::ReadText(kDevFile).value);
}

TEST(GameSettingsTest, DevelopmentFileIsComplete) {
    const auto loaded = GameSettings::LoadFile(kDevFile);
    ASSERT_TRUE(loaded) << loaded.error().Describe();
    const GameSettings& settings = *loaded;
    EXPECT_EQ(settings.Cipher(ESecurityType::DEFAULT).password.size(), 16u);
    EXPECT_EQ(settings.Cipher(ESecurityType::VERSION_CODE_SAVE).password.size(), 32u);
    EXPECT_EQ(settings.serverAddress, "");
    EXPECT_EQ(settings.Reachability(), ENetworkReachability::NOT_REACHABLE);
}

TEST(GameSettingsTest, MistakesNameTheFieldAndNeverTheValue) {
    // Both the text that no message may contain and a value that several cases put back into the
    // file, too long, too short or in place of an object.
    const std::string secret = DevJson()["cipherSettings"]["GAMEPLAY_SAVE"]["password"];
    const struct {
        const char* field;
        std::function<void(nlohmann::json&)> change;
    } cases[] = {
        {"cipherSettings.GAMEPLAY_SAVE.password",
         [&](nlohmann::json& j) {
             j["cipherSettings"]["GAMEPLAY_SAVE"]["password"] = secret + "x";
         }},
        {"cipherSettings.GAMEPLAY_SAVE.password",
         [&](nlohmann::json& j) {
             // The first 16 of 32 characters: the right length for DEFAULT but not for this set,
             // so the length has to be checked per cipher type.
             j["cipherSettings"]["GAMEPLAY_SAVE"]["password"] = secret.substr(0, 16);
         }},
        {"cipherSettings.DEFAULT.vector",
         [](nlohmann::json& j) { j["cipherSettings"]["DEFAULT"]["vector"] = "with a space 16c"; }},
        {"cipherSettings.EVENTS_ORV_SAVE",
         [](nlohmann::json& j) { j["cipherSettings"].erase("EVENTS_ORV_SAVE"); }},
        {"cipherSettings.NONE",
         [](nlohmann::json& j) { j["cipherSettings"]["NONE"] = j["cipherSettings"]["DEFAULT"]; }},
        {R"(cipherSettings["GAMEPLAY_SAVE"])",
         [&](nlohmann::json& j) { j["cipherSettings"]["GAMEPLAY_SAVE"] = secret; }},
        {"serverSaltList", [](nlohmann::json& j) { j["serverSaltList"].erase(0); }},
        {"serverSaltList[3]",
         [](nlohmann::json& j) { j["serverSaltList"][3] = "UPPERCASE0123456"; }},
        {"bundleScrambleKey", [](nlohmann::json& j) { j["bundleScrambleKey"] = "short"; }},
        {"serverAddress", [](nlohmann::json& j) { j["serverAddress"] = "http://example.com"; }},
        {"serverAddress", [](nlohmann::json& j) { j["serverAddress"] = "https://"; }},
        {"serverAddress", [](nlohmann::json& j) { j["serverAddress"] = "http://127.0.0.1.evil"; }},
        {"serverAddress", [](nlohmann::json& j) { j["serverAddress"] = "https://api.example/"; }},
        // A loopback start with a user part: the host is the one after '@'.
        {"serverAddress",
         [](nlohmann::json& j) { j["serverAddress"] = "http://127.0.0.1:1@127.0.0.1:8080"; }},
        {"serverAddress",
         [](nlohmann::json& j) { j["serverAddress"] = "http://localhost:8080?x=1"; }},
        {"reachability", [](nlohmann::json& j) { j["reachability"] = "wifi"; }},
        {"graphicsMemoryMB", [](nlohmann::json& j) { j["graphicsMemoryMB"] = -1; }},
    };
    for (const auto& c : cases) {
        nlohmann::json json = DevJson();
        c.change(json);
        const auto parsed = GameSettings::Parse(json.dump());
        if (parsed) {
            ADD_FAILURE() << "accepted a bad " << c.field;
            continue;
        }
        const std::string message = parsed.error().Describe();
        // The colon ends the field's path: "serverSaltList:" does not match a message about
        // "serverSaltList[3]:", so a list of the wrong length and a bad element are told apart.
        EXPECT_NE(message.find(std::string(c.field) + ":"), std::string::npos) << message;
        EXPECT_EQ(message.find(secret), std::string::npos) << message;
        // The shortened password puts only these 16 characters in the file, and a message quoting
        // them would pass the search for all 32.
        EXPECT_EQ(message.find(secret.substr(0, 16)), std::string::npos) << message;
    }

    // A text that is not JSON is not quoted back either.
    std::string broken = DevJson().dump();
    // The first added quote closes the password, and the second pairs with the original closing
    // quote as an empty string with no comma before it, so parsing stops right after the secret
    // has been read.
    broken.insert(broken.find(secret) + secret.size(), "\"\"");
    const auto parsed = GameSettings::Parse(broken);
    ASSERT_FALSE(parsed) << "accepted broken JSON";
    EXPECT_EQ(parsed.error().Describe().find(secret), std::string::npos)
        << parsed.error().Describe();
}

TEST(GameSettingsTest, ReachabilityFollowsTheServerAddressUnlessSet) {
    const struct {
        const char* address;
        const char* reachability;  // null: not in the file
        ENetworkReachability expected;
    } cases[] = {
        {"", nullptr, ENetworkReachability::NOT_REACHABLE},
        {"https://api.example.com", nullptr, ENetworkReachability::LOCAL_NETWORK},
        {"http://127.0.0.1:8080", nullptr, ENetworkReachability::LOCAL_NETWORK},
        {"http://127.0.0.1:8080/api", nullptr, ENetworkReachability::LOCAL_NETWORK},
        {"https://api.example.com", "none", ENetworkReachability::NOT_REACHABLE},
        {"https://api.example.com", "mobileData", ENetworkReachability::MOBILE_DATA},
        {"", "localNetwork", ENetworkReachability::LOCAL_NETWORK},
    };
    for (const auto& c : cases) {
        nlohmann::json json = DevJson();
        json["serverAddress"] = c.address;
        if (c.reachability != nullptr) json["reachability"] = c.reachability;
        const auto parsed = GameSettings::Parse(json.dump());
        ASSERT_TRUE(parsed) << parsed.error().Describe();
        const GameSettings& settings = *parsed;
        EXPECT_EQ(settings.serverAddress, c.address);
        // gtest prints a null character pointer as (null), so the rows without a setting can be
        // streamed as well.
        EXPECT_EQ(settings.Reachability(), c.expected) << c.address << " " << c.reachability;
    }
}

TEST(GameSettingsTest, ReleaseFileIsNamedByTheEnvironment) {
    // Only paths are compared, so this folder need not exist.
    kiln::Files files({}, "/shipped/content");
    kiln::Files::ScopedCurrent scope(files);
    const std::string variable(GameSettings::kEnvironmentVariable);
    const char* inherited = std::getenv(variable.c_str());
    // Copied because the calls below may invalidate the pointer getenv returned; the optional
    // keeps a variable that was unset apart from one set to an empty text.
    const std::optional<std::string> before =
        inherited ? std::optional<std::string>(inherited) : std::nullopt;
    ::unsetenv(variable.c_str());
    EXPECT_EQ(GameSettings::DefaultFile(), "/shipped/content/settings/dev_settings.json");
    ::setenv(variable.c_str(), "/etc/nomzo/release.json", 1);
    EXPECT_EQ(GameSettings::DefaultFile(), "/etc/nomzo/release.json");
    if (before) {
        ::setenv(variable.c_str(), before->c_str(), 1);
    } else {
        ::unsetenv(variable.c_str());
    }
}

}  // namespace
}  // namespace nomzo
