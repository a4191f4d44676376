/*
 * Turns a JSON settings text into a checked GameSettings and keeps the one the process uses.
 * Parsing reads the text into a loose record, then checks and copies it field by field; the first
 * mistake is thrown as SettingsError and leaves Parse as an Unexpected value. The settings in
 * force sit in one mutex-guarded state, filled from the default file on demand or by Install. Each
 * change there raises a generation number, by which Security knows that its derived keys are out
 * of date.
 */
#include "game/core/settings/game_settings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

#include "kiln/data/record.h"
#include "kiln/net/http.h"
#include "kiln/services/files.h"
#include "kiln/services/log.h"

namespace nomzo {

namespace {

// A mistake in a settings text; it stays inside the parser.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file's shape, read by field name; checked afterwards into GameSettings.
struct CipherSettingRecord {
    std::string password;
    std::string salt;
    std::string vector;
};
KILN_RECORD(CipherSettingRecord, password, salt, vector)

struct GameSettingsRecord {
    // Keyed by the ESecurityType enumerator's name, so that unknown and missing types can both be
    // reported by name.
    std::map<std::string, CipherSettingRecord> cipherSettings;
    std::vector<std::string> serverSaltList;
    std::string bundleScrambleKey;
    std::string serverAddress;
    // When absent, GameSettings::Reachability derives the answer from serverAddress.
    std::optional<std::string> reachability;
    int graphicsMemoryMB = 1024;
    int cpuFrequencyMHz = 2000;
    std::string storePageAndroid;
    std::string storePageIosLite;
    std::string storePageWeb;
    // This and legacyProfileIv are both empty or both 32 hexadecimal digits.
    std::string legacyProfileKey;
    std::string legacyProfileIv;
    std::string companionAppStorePage;
    std::string storeValidationKey;
    std::string storeValidationServer;
    std::string storeEnvironment;
};
KILN_RECORD(GameSettingsRecord, cipherSettings, serverSaltList, bundleScrambleKey, serverAddress,
            reachability, graphicsMemoryMB, cpuFrequencyMHz, storePageAndroid, storePageIosLite,
            storePageWeb, legacyProfileKey, legacyProfileIv, companionAppStorePage,
            storeValidationKey, storeValidationServer, storeEnvironment)

[[noreturn]] void Fail(const std::string& field, std::string_view problem) {
    // Callers pass the field and the broken rule, not the field's value, so secrets stay out of
    // the message. A bad address gives, for instance, "settings: serverAddress: has no host".
    throw SettingsError("settings: " + field + ": " + std::string(problem));
}

// The range runs from '!' to '~', which leaves out space and DEL. Bytes from 0x80 up fail whether
// char is signed (below 0x21) or unsigned (above 0x7e). Empty text passes, so callers test for
// that themselves.
bool IsPrintableAscii(std::string_view text) {
    for (const char c : text) {
        if (c < 0x21 || c > 0x7e) return false;
    }
    return true;
}

// Written as plain ranges, so the result does not depend on the locale. Empty text passes; the
// caller's length test refuses it.
bool IsLowerAlnum(std::string_view text) {
    for (const char c : text) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

bool IsAlnum(std::string_view text) {
    for (const char c : text) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
            return false;
        }
    }
    return true;
}

void CheckText(const std::string& field, std::string_view text, std::size_t length) {
    if (text.empty()) Fail(field, "missing");
    // Counts bytes; the ASCII test that follows makes bytes and characters the same.
    if (text.size() != length) Fail(field, "must be " + std::to_string(length) + " characters");
    if (!IsPrintableAscii(text)) Fail(field, "must be printable ASCII without spaces");
}

// An https address, or a plain-http loopback address for tests against a
// local server. The rest of the address is left to the request code.
void CheckServerAddress(std::string_view address) {
    // An empty address is valid and means no server: Reachability then gives NOT_REACHABLE unless
    // it is set explicitly.
    if (address.empty()) return;
    if (!IsPrintableAscii(address))
        Fail("serverAddress", "must hold no spaces or control characters");
    constexpr std::string_view kHttps = "https://";
    constexpr std::array<std::string_view, 3> kLoopbacks = {"http://127.0.0.1", "http://localhost",
                                                            "http://[::1]"};
    if (address.starts_with(kHttps)) {
        if (address.size() == kHttps.size() || address[kHttps.size()] == '/') {
            Fail("serverAddress", "has no host");
        }
    } else {
        bool loopback = false;
        for (const std::string_view prefix : kLoopbacks) {
            if (address.starts_with(prefix)) {
                const std::string_view rest = address.substr(prefix.size());
                // What follows the prefix must be nothing, a port or a path. Without this, a
                // longer host name that merely begins with "localhost" would count as loopback.
                loopback = rest.empty() || rest.front() == ':' || rest.front() == '/';
            }
        }
        if (!loopback) Fail("serverAddress", "must be https (or http on a loopback address)");
        // The origin (the address up to its path) must be one the HTTP client
        // allows, by its own rule: no user part, query or fragment in it.
        constexpr std::string_view kHttp = "http://";
        const std::string_view origin = address.substr(0, address.find('/', kHttp.size()));
        if (!kiln::HttpClient::IsLoopbackOrigin(origin)) {
            Fail("serverAddress", "is not a loopback origin the HTTP client allows");
        }
    }
    // The early return for an empty address keeps back() valid. A loopback host followed by a lone
    // '/' passes the prefix test above and is refused here.
    if (address.back() == '/') Fail("serverAddress", "must not end with '/'");
}

// The mutex guards both other members; take it before touching either.
struct CurrentState {
    std::mutex mutex;
    std::optional<GameSettings> settings;
    // Goes up whenever settings is loaded, replaced or cleared, and must do so under the same
    // lock, or cached keys would outlive their settings.
    std::uint64_t generation = 1;
};

// A function-local static is built on first use, so other files' static initialisers can call in
// without depending on initialisation order.
CurrentState& State() {
    static CurrentState state;
    return state;
}

}  // namespace

int GameSettings::KeyLengthBits(ESecurityType type) {
    return type == ESecurityType::DEFAULT ? 128 : 256;
}

std::size_t GameSettings::PasswordLength(ESecurityType type) {
    // A password has as many characters as the key has bytes: 128 / 8 = 16 for DEFAULT, 256 / 8 =
    // 32 for the others.
    return static_cast<std::size_t>(KeyLengthBits(type) / 8);
}

ENetworkReachability GameSettings::Reachability() const {
    // An explicit setting wins, even over an empty server address.
    if (reachability) return *reachability;
    return serverAddress.empty() ? ENetworkReachability::NOT_REACHABLE
                                 : ENetworkReachability::LOCAL_NETWORK;
}

// The reference points into this object and lives no longer than it does. Types outside the array
// get the DEFAULT set.
const CipherSetting& GameSettings::Cipher(ESecurityType type) const {
    const int index = static_cast<int>(type);
    if (index < 0 || index >= static_cast<int>(kCipherTypeCount)) {
        return cipherSettings[static_cast<std::size_t>(ESecurityType::DEFAULT)];
    }
    return cipherSettings[static_cast<std::size_t>(index)];
}

namespace {

// Either returns settings that passed the checks below or throws; a half-filled object does not
// get out.
GameSettings ParseOrThrow(std::string_view json) {
    using S = GameSettings;
    GameSettingsRecord record;
    try {
        kiln::ReadRecordInto(json, record);
    } catch (const kiln::JsonError& error) {
        // A parse error quotes the text it stopped at, which may be a secret:
        // only a field path and a type mismatch are safe to pass on.
        if (error.Path().empty()) Fail("(file)", "is not a JSON object");
        Fail(error.Path(), "has the wrong type");
    }

    GameSettings settings;
    for (const auto& [name, value] : record.cipherSettings) {
        const auto type = kiln::EnumFromName<ESecurityType>(name);
        // These two enumerators name no slot, so they must be refused before the value serves as
        // an array index.
        if (!type || *type == ESecurityType::NONE || *type == ESecurityType::ESecurityTypes_COUNT) {
            Fail("cipherSettings." + name, "is not a cipher type");
        }
        settings.cipherSettings[static_cast<std::size_t>(*type)] = {value.password, value.salt,
                                                                    value.vector};
    }
    // The loop above sees only the types the file names; this one walks the enum, so a type left
    // out of the file is caught too.
    for (std::size_t i = 0; i < S::kCipherTypeCount; ++i) {
        const auto type = static_cast<ESecurityType>(i);
        const std::string field = "cipherSettings." + std::string(kiln::EnumName(type));
        if (!record.cipherSettings.contains(std::string(kiln::EnumName(type)))) {
            Fail(field, "missing");
        }
        const CipherSetting& cipher = settings.cipherSettings[i];
        CheckText(field + ".password", cipher.password, S::PasswordLength(type));
        CheckText(field + ".salt", cipher.salt, S::kSaltLength);
        CheckText(field + ".vector", cipher.vector, S::kVectorLength);
    }

    // The exact count is what keeps the indexing in the next loop within the list.
    if (record.serverSaltList.size() != S::kServerSaltCount) {
        Fail("serverSaltList", "must hold " + std::to_string(S::kServerSaltCount) + " texts");
    }
    for (std::size_t i = 0; i < S::kServerSaltCount; ++i) {
        const std::string field = "serverSaltList[" + std::to_string(i) + "]";
        const std::string& salt = record.serverSaltList[i];
        // The message spells the length out, so it has to change together with kServerSaltLength.
        if (salt.size() != S::kServerSaltLength || !IsLowerAlnum(salt)) {
            Fail(field, "must be 16 lower-case letters and digits");
        }
        settings.serverSaltList[i] = salt;
    }

    if (record.bundleScrambleKey.size() != S::kScrambleKeyLength ||
        !IsAlnum(record.bundleScrambleKey)) {
        Fail("bundleScrambleKey", "must be 32 letters and digits");
    }
    settings.bundleScrambleKey = record.bundleScrambleKey;

    CheckServerAddress(record.serverAddress);
    settings.serverAddress = record.serverAddress;

    // The match is exact: "None" or an empty string is an error, while an absent field leaves the
    // optional unset.
    if (record.reachability) {
        if (*record.reachability == "none") {
            settings.reachability = ENetworkReachability::NOT_REACHABLE;
        } else if (*record.reachability == "localNetwork") {
            settings.reachability = ENetworkReachability::LOCAL_NETWORK;
        } else if (*record.reachability == "mobileData") {
            settings.reachability = ENetworkReachability::MOBILE_DATA;
        } else {
            Fail("reachability", "must be \"none\", \"localNetwork\" or \"mobileData\"");
        }
    }

    // Each pair ties the name used in the message to a pointer, so the strings are not copied. An
    // empty page is allowed.
    for (const auto& [field, page] : {std::pair{"storePageAndroid", &record.storePageAndroid},
                                      std::pair{"storePageIosLite", &record.storePageIosLite},
                                      std::pair{"storePageWeb", &record.storePageWeb}}) {
        if (!page->empty() && !page->starts_with("https://")) Fail(field, "must be https");
    }
    settings.storePageAndroid = record.storePageAndroid;
    settings.storePageIosLite = record.storePageIosLite;
    settings.storePageWeb = record.storePageWeb;
    if (!record.companionAppStorePage.empty() &&
        !record.companionAppStorePage.starts_with("https://")) {
        Fail("companionAppStorePage", "must be https");
    }
    settings.companionAppStorePage = record.companionAppStorePage;

    for (const auto& [field, hex] : {std::pair{"legacyProfileKey", &record.legacyProfileKey},
                                     std::pair{"legacyProfileIv", &record.legacyProfileIv}}) {
        const bool digits = std::all_of(hex->begin(), hex->end(), [](char c) {
            // The cast matters: isxdigit is undefined for negative values other than EOF, which a
            // signed char can hold.
            return std::isxdigit(static_cast<unsigned char>(c)) != 0;
        });
        // all_of is true for an empty string, so the emptiness test alone decides that an unset
        // value is accepted.
        if (!hex->empty() && (hex->size() != 32 || !digits)) {
            Fail(field, "must be 32 hexadecimal digits");
        }
    }
    // The two results differ exactly when one value is set without the other. The error names
    // legacyProfileKey whichever is missing.
    if (record.legacyProfileKey.empty() != record.legacyProfileIv.empty()) {
        Fail("legacyProfileKey", "must be set together with legacyProfileIv");
    }
    settings.legacyProfileKey = record.legacyProfileKey;
    settings.legacyProfileIv = record.legacyProfileIv;
    if (!record.storeValidationServer.empty() &&
        !record.storeValidationServer.starts_with("https://")) {
        Fail("storeValidationServer", "must be https");
    }
    settings.storeValidationKey = record.storeValidationKey;
    settings.storeValidationServer = record.storeValidationServer;
    settings.storeEnvironment = record.storeEnvironment;

    // Zero is accepted; only negative amounts are refused.
    if (record.graphicsMemoryMB < 0) Fail("graphicsMemoryMB", "must not be negative");
    if (record.cpuFrequencyMHz < 0) Fail("cpuFrequencyMHz", "must not be negative");
    settings.graphicsMemoryMB = record.graphicsMemoryMB;
    settings.cpuFrequencyMHz = record.cpuFrequencyMHz;
    return settings;
}

}  // namespace

kiln::Expected<GameSettings> GameSettings::Parse(std::string_view json) {
    try {
        return ParseOrThrow(json);
    } catch (const SettingsError& error) {
        // The place is left empty because Parse does not know where the text came from; LoadFile
        // adds the path.
        return kiln::Unexpected{"", error.what()};
    }
}

kiln::Expected<GameSettings> GameSettings::LoadFile(const std::filesystem::path& path) {
    // A settings file is small; anything larger is not one.
    constexpr std::size_t kMaxBytes = std::size_t{64} * 1024;
    const auto text = kiln::Files::ReadText(path, kMaxBytes);
    if (!text) {
        return kiln::Unexpected{"settings", "cannot read " + path.string() + ": " + text.error};
    }
    auto settings = Parse(text.value);
    if (!settings) return kiln::Unexpected{settings.error().Within(path.string())};
    return settings;
}

// Does nothing when settings are already in force, so installed ones are kept. Unlike Get, it
// hands a failure back to the caller, and the state stays as it was, so a later call can try
// again.
kiln::Expected<void> GameSettings::LoadDefault() {
    CurrentState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.settings) return {};
    // Runs with the lock held, so two threads cannot both load. The mutex is not recursive:
    // LoadFile and DefaultFile must not call Get, Install or Generation.
    auto loaded = LoadFile(DefaultFile());
    if (!loaded) return kiln::Unexpected{loaded.error()};
    state.settings = std::move(*loaded);
    ++state.generation;
    return {};
}

std::filesystem::path GameSettings::DefaultFile() {
    const std::string variable(kEnvironmentVariable);
    // A variable that is set but empty counts as unset.
    if (const char* named = std::getenv(variable.c_str()); named != nullptr && *named != '\0') {
        return named;
    }
    return kiln::Files::Get().ContentFolder() / kDevelopmentFile;
}

// The lock ends with the call, but the reference still points at the shared object, which Install
// overwrites and Reset destroys. Fetch it afresh after either instead of keeping it.
const GameSettings& GameSettings::Get() {
    CurrentState& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.settings) {
        auto loaded = LoadFile(DefaultFile());
        if (!loaded) {
            kiln::Log::Error("no settings, so no save file can be read or written: {}",
                             loaded.error().Describe());
            // A reference cannot report failure, so the process stops here. Call LoadDefault first
            // where the error should be handled.
            std::abort();
        }
        state.settings = std::move(*loaded);
        ++state.generation;
    }
    return *state.settings;
}

// Takes the settings as given, without the checks of Parse. The generation rises even when the
// values are equal, so the keys are derived again.
void GameSettings::Install(GameSettings settings) {
    CurrentState& state = State();
    std::lock_guard lock(state.mutex);
    state.settings = std::move(settings);
    ++state.generation;
}

// The next Get or LoadDefault reads the default file again.
void GameSettings::Reset() {
    CurrentState& state = State();
    std::lock_guard lock(state.mutex);
    state.settings.reset();
    ++state.generation;
}

std::uint64_t GameSettings::Generation() {
    CurrentState& state = State();
    std::lock_guard lock(state.mutex);
    return state.generation;
}

GameSettings::Scoped::Scoped(GameSettings settings) {
    CurrentState& state = State();
    {
        // The inner block releases the mutex before Install locks it again; holding it across that
        // call would deadlock.
        std::lock_guard lock(state.mutex);
        previous_ = state.settings;
    }
    Install(std::move(settings));
}

// Puts back the saved copy, or clears the state if there was none, so the next Get loads the file.
// Both paths raise the generation, which retires keys derived from the temporary settings. Nested
// scopes must end in reverse order, or an older copy is restored over a newer one.
GameSettings::Scoped::~Scoped() {
    if (previous_) {
        Install(std::move(*previous_));
    } else {
        Reset();
    }
}

}  // namespace nomzo
