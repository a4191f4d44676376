#pragma once
// The settings a release supplies: the save-file cipher sets, the request-
// digest salts, the bundle-list scramble key, the backend address and the
// device facts the desktop cannot measure. They live in one JSON file so that
// no secret is ever a literal in the code; the repository ships a file of
// development values (content/settings/dev_settings.json), and a release
// names its own through the environment variable NOMZO_SETTINGS.
//
// Files written with one cipher set are read back only with the same set, so
// a player's saves and the shipped "iv.gen" belong to the settings file that
// wrote them.
//
// Nothing here logs or reports a value from the file: errors name the field
// and what is wrong with it, never what it holds.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "kiln/services/enum.h"
#include "kiln/services/expected.h"

namespace nomzo {

// The cipher sets of the save files, by the index they are stored under.
KILN_ENUM(ESecurityType, int, NONE = -1, DEFAULT = 0, GAMEPLAY_SAVE = 1, PLAYER_PROGRESS_SAVE = 2,
          EVENTS_ORV_SAVE = 3, VERSION_CODE_SAVE = 4, ESecurityTypes_COUNT = 5);

// How the device reaches the internet. A desktop cannot tell mobile data from
// a local network, so the answer is a setting; tests set it too.
KILN_ENUM(ENetworkReachability, int, NOT_REACHABLE = 0, LOCAL_NETWORK = 1, MOBILE_DATA = 2);

struct CipherSetting {
    std::string password;
    std::string salt;
    std::string vector;  // the initialisation vector, 16 ASCII characters

    bool operator==(const CipherSetting&) const = default;
};

class GameSettings {
public:
    static constexpr std::size_t kCipherTypeCount =
        static_cast<std::size_t>(ESecurityType::ESecurityTypes_COUNT);
    static constexpr std::size_t kServerSaltCount = 10;
    static constexpr std::size_t kServerSaltLength = 16;
    static constexpr std::size_t kScrambleKeyLength = 32;
    static constexpr std::size_t kSaltLength = 16;
    static constexpr std::size_t kVectorLength = 16;
    static constexpr std::string_view kEnvironmentVariable = "NOMZO_SETTINGS";
    static constexpr std::string_view kDevelopmentFile = "settings/dev_settings.json";

    // Indexed by ESecurityType (0 to 4).
    std::array<CipherSetting, kCipherTypeCount> cipherSettings;
    std::array<std::string, kServerSaltCount> serverSaltList;
    std::string bundleScrambleKey;
    // Empty: the game runs offline.
    std::string serverAddress;
    // Unset: LOCAL_NETWORK when a server address is set, NOT_REACHABLE otherwise.
    std::optional<ENetworkReachability> reachability;
    int graphicsMemoryMB = 1024;
    int cpuFrequencyMHz = 2000;
    // The app's store pages the forced update opens (https, or empty for
    // none): the Android store's, the iOS lite app's, and the general one.
    std::string storePageAndroid;
    std::string storePageIosLite;
    std::string storePageWeb;
    // The previous version's profile cipher, as 32 hexadecimal digits each
    // (16 bytes); both empty: no previous profile is read.
    std::string legacyProfileKey;
    std::string legacyProfileIv;
    // The companion app's store page (https, or empty for none).
    std::string companionAppStorePage;
    // The store's receipt validation: its key, its server's address and the
    // environment name. Empty in development; never logged.
    std::string storeValidationKey;
    std::string storeValidationServer;
    std::string storeEnvironment;

    // The key length in bits that each cipher type uses, and the password
    // length that goes with it: DEFAULT is AES-128 with 16 characters, the
    // others AES-256 with 32.
    static int KeyLengthBits(ESecurityType type);
    static std::size_t PasswordLength(ESecurityType type);

    ENetworkReachability Reachability() const;
    const CipherSetting& Cipher(ESecurityType type) const;

    // Parses and checks a settings text; the error names the first field that
    // is missing or malformed, and never quotes the text (it holds secrets).
    static kiln::Expected<GameSettings> Parse(std::string_view json);
    static kiln::Expected<GameSettings> LoadFile(const std::filesystem::path& path);
    // Loads DefaultFile unless settings are installed: the program's start-up
    // check, which stops on an error.
    static kiln::Expected<void> LoadDefault();
    // NOMZO_SETTINGS when it is set, otherwise the development file in the
    // current content folder.
    static std::filesystem::path DefaultFile();

    // The settings in force: those installed, or else DefaultFile loaded on
    // first use. When that file is unusable the error is logged and the
    // program stops, since no save file can be read or written without a
    // cipher set; the program calls LoadDefault at start-up, which reports
    // the same error and lets it stop cleanly. The reference
    // stays valid until the next Install or Reset, which belong to start-up
    // and tests, on the main thread.
    static const GameSettings& Get();
    static void Install(GameSettings settings);
    // Forgets the installed settings, so the next Get loads again.
    static void Reset();
    // Bumped by every Install and Reset, so that caches built from the
    // settings (the cipher keys) know when to rebuild.
    static std::uint64_t Generation();

    class Scoped;
};

// Installs settings for the lifetime of the object, then puts back what was
// there: the tests' way to choose reachability or cipher sets.
class GameSettings::Scoped {
public:
    explicit Scoped(GameSettings settings);
    ~Scoped();
    Scoped(const Scoped&) = delete;
    Scoped& operator=(const Scoped&) = delete;

private:
    std::optional<GameSettings> previous_;
};

}  // namespace nomzo
