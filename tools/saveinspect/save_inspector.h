#pragma once
// The save inspector's work, apart from its command line: naming a save file's
// kind, turning a save file into JSON and JSON into a save file, and reading
// and writing the code-version file "iv.gen".
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "game/core/saves/rms_files.h"

namespace nomzo::saveinspect {

class InspectError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The kind of a save file, from `kind` (a file name or file-object name) when
// given, else from the file's own name; a ".bad" file left by a damaged load
// is named by the file it was.
const RMSFileInfo& KindOf(const std::filesystem::path& file, std::string_view kind = {});

struct Decoded {
    std::string json;  // indented by four spaces
    bool enciphered = false;
};
// The record held by a save file's content. Throws InspectError when it is
// empty (the game treats it as missing) or cannot be deciphered or parsed.
Decoded DecodeSave(std::string_view content, const RMSFileInfo& kind);
// The content of a save file for a JSON object: enciphered with the kind's
// set, or plain.
std::string EncodeSave(std::string_view json, const RMSFileInfo& kind, bool enciphered);
// Warnings worth showing for a record about to be written (a version the game
// would drop); empty when there are none.
std::string CheckRecord(std::string_view json, const RMSFileInfo& kind);

std::string DecodeCodeVersion(std::string_view content);
std::string EncodeCodeVersion(std::string_view version);

}  // namespace nomzo::saveinspect
