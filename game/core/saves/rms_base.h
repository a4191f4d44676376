#pragma once
// Save files. Each kind of state that survives a restart is one file in the
// persistent data folder, owned by one file object derived from RMSBase<T>
// over a record T derived from RMSBaseData.
//
// A file is one marker character and a payload:
//   "0" + the record's compact JSON                     plain
//   "1" + Security::AES_Encrypt(type, the same JSON)    enciphered
// Any marker other than "1" is read as plain JSON, so a file written plain
// stays readable after its object starts to encipher; the next Save writes it
// back enciphered.
//
// Writes replace the whole file atomically (temporary file, flush, rename), so
// a crash mid-save leaves the previous save. A file that exists but cannot be
// deciphered or parsed is renamed aside to "<name>.bad" (replacing an older
// one) and treated as missing, so a damaged save costs that save and not
// every later launch.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/saves/security.h"
#include "game/core/settings/game_settings.h"
#include "game/core/settings/hacks.h"
#include "kiln/data/record.h"
#include "kiln/services/files.h"
#include "kiln/services/log.h"

namespace nomzo {

struct RMSBaseData {
    // A version that was never set; the version check replaces it.
    static constexpr std::int32_t VER_NULL = -666;

    std::int32_t VER = VER_NULL;
};
KILN_RECORD(RMSBaseData, VER)

// The envelope on its own, for the file objects and for tools that read and
// write save files without their record types.
namespace RMSEnvelope {

inline constexpr char kPlainMarker = '0';
inline constexpr char kCipherMarker = '1';
inline constexpr std::string_view kSetAsideSuffix = ".bad";
// No save comes near this; a larger file is not one of ours.
inline constexpr std::size_t kMaxFileBytes = std::size_t{64} * 1024 * 1024;

// The file content for a record's JSON.
kiln::Expected<std::string> Encode(std::string_view json, bool encipher, ESecurityType type);
// The record's JSON from a file's content, or nullopt when the content counts
// as missing (empty, a marker alone, or a payload that deciphers to nothing).
// An error when an enciphered payload cannot be deciphered.
kiln::Expected<std::optional<std::string>> Decode(std::string_view content, ESecurityType type);
// Renames a damaged file to "<name>.bad", replacing an older one.
kiln::FileResult SetAside(const std::filesystem::path& path);

// Counts a written save file. With the debug tools built, the environment
// variable NOMZO_STOP_AT_SAVE=N ends the process (exit status
// kStoppedAtSaveStatus) right after the Nth write since start: the way the
// kill tests stop a flow between two of its writes.
void Written(std::string_view fileName);
inline constexpr int kStoppedAtSaveStatus = 86;

}  // namespace RMSEnvelope

template <typename T>
requires std::derived_from<T, RMSBaseData> && kiln::IsRecord<T>
class RMSBase {
public:
    RMSBase() = default;
    virtual ~RMSBase() = default;
    RMSBase(const RMSBase&) = delete;
    RMSBase& operator=(const RMSBase&) = delete;

    // The record in memory; null until loaded or created, and after Delete.
    std::unique_ptr<T> pRMSData;

    virtual int getCurrentVersion() const { return 1; }
    // The full path of the file.
    virtual std::string getRMSName() const { return RMSPath("noName.qzh"); }
    virtual bool useSecurity() const { return !Hacks::DisableSecurityForRMS(); }
    virtual ESecurityType getSecurityType() const { return ESecurityType::DEFAULT; }
    virtual void CheckRMSVersion();
    // Runs once when no usable file exists, on the fresh record, before the
    // version check: owners fill first-time values here.
    virtual void FirstInit() {}
    // Runs last in every Load(true).
    virtual void AfterLoad() {}
    // Runs first in every Save() that has a record: owners copy live state in.
    virtual void PrepareSave() {}
    // The record's text as Save() writes it; owners with a more compact form
    // that the reader still takes override it.
    virtual std::string WriteRecordText() const { return kiln::WriteRecord(*pRMSData); }
    // Reads a file's record text into the fresh `record`; throws
    // kiln::JsonError as kiln::ReadRecordInto does. Overridden with
    // WriteRecordText.
    virtual void ReadRecordText(std::string_view json, T& record) const {
        kiln::ReadRecordInto(json, record);
    }

    // The persistent data folder.
    static std::filesystem::path getRMSPath() { return kiln::Files::Get().DataFolder(); }
    static std::string RMSPath(std::string_view fileName) {
        return (getRMSPath() / fileName).string();
    }

    // Reads the file into pRMSData. With withInit a missing (or damaged) file
    // gives a fresh record that is initialised and saved at once, then the
    // version is checked and AfterLoad runs. Without it the record may stay
    // null, nothing is checked and nothing on disk changes.
    void Load(bool withInit);
    // Writes pRMSData, replacing the whole file; nothing without a record.
    // A failed write keeps the previous file and is logged and returned.
    kiln::FileResult Save();
    // Deletes the file (nothing when absent) and drops the record. The text
    // is not used; call sites say why they delete.
    void Delete(std::string_view sPreDebugLog);
};

template <typename T>
requires std::derived_from<T, RMSBaseData> && kiln::IsRecord<T>
void RMSBase<T>::CheckRMSVersion() {
    if (!pRMSData) return;
    if (pRMSData->VER == RMSBaseData::VER_NULL) pRMSData->VER = getCurrentVersion();
    if (pRMSData->VER != getCurrentVersion()) {
        // The stored state of another version is dropped whole; owners with a
        // migration override this.
        pRMSData = std::make_unique<T>();
        pRMSData->VER = getCurrentVersion();
    }
}

template <typename T>
requires std::derived_from<T, RMSBaseData> && kiln::IsRecord<T>
void RMSBase<T>::Load(bool withInit) {
    pRMSData.reset();
    const std::filesystem::path path = getRMSName();

    bool damaged = false;
    std::string problem;
    const auto read = kiln::Files::ReadText(path, RMSEnvelope::kMaxFileBytes);
    if (read.Ok()) {
        try {
            const auto json = RMSEnvelope::Decode(read.value, getSecurityType());
            if (!json) {
                damaged = true;
                problem = json.error().Describe();
            } else if (*json) {
                auto record = std::make_unique<T>();
                ReadRecordText(**json, *record);
                pRMSData = std::move(record);
            }
        } catch (const kiln::JsonError& error) {
            damaged = true;
            problem = error.what();
        }
    } else if (!read.NotFound()) {
        damaged = true;
        problem = read.error;
    }

    if (!withInit) return;

    if (damaged) {
        const kiln::FileResult moved = RMSEnvelope::SetAside(path);
        kiln::Log::Warning(
            "save file {} is unreadable ({}); {}", path.filename().string(), problem,
            moved ? "set aside, starting afresh" : "cannot be set aside: " + moved.error);
    }

    if (pRMSData) {
        CheckRMSVersion();
    } else {
        pRMSData = std::make_unique<T>();
        FirstInit();
        CheckRMSVersion();
        Save();
    }
    AfterLoad();
}

template <typename T>
requires std::derived_from<T, RMSBaseData> && kiln::IsRecord<T> kiln::FileResult
RMSBase<T>::Save() {
    if (!pRMSData) return kiln::FileResult::Success();
    PrepareSave();
    if (!pRMSData) return kiln::FileResult::Success();
    pRMSData->VER = getCurrentVersion();
    const std::string json = WriteRecordText();
    if (json.empty()) return kiln::FileResult::Success();
    const std::string name = getRMSName();
    const auto content = RMSEnvelope::Encode(json, useSecurity(), getSecurityType());
    if (!content) {
        // The file on disk stays as it was rather than take an empty payload.
        kiln::Log::Error("save file {} not written: {}",
                         std::filesystem::path(name).filename().string(),
                         content.error().Describe());
        return kiln::FileResult::Failure(content.error().Describe());
    }
    kiln::FileResult result = kiln::Files::WriteText(name, *content);
    if (!result) {
        kiln::Log::Warning("save file {} not written: {}",
                           std::filesystem::path(name).filename().string(), result.error);
    } else {
        RMSEnvelope::Written(std::filesystem::path(name).filename().string());
    }
    return result;
}

template <typename T>
requires std::derived_from<T, RMSBaseData> && kiln::IsRecord<T>
void RMSBase<T>::Delete(std::string_view /*sPreDebugLog*/) {
    kiln::Files::DeleteFile(getRMSName());
    pRMSData.reset();
}

}  // namespace nomzo
