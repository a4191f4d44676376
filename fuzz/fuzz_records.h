#pragma once
// The shared check of the targets whose loader is kiln::ReadRecord of one of
// the game's records (backend answers, save records, content lists): a text
// is refused only by a JsonError, and a text that reads writes a text that
// reads back to itself.
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "kiln/data/record.h"

namespace kiln::fuzz {

// The record the text holds, or nothing when the loader refused it.
template <class T>
std::optional<T> ReadAndRoundTrip(std::string_view text) {
    T record;
    try {
        record = ReadRecord<T>(text);
    } catch (const JsonError& error) {
        Refused(error.what());
        return std::nullopt;
    }
    const std::string written = WriteRecord(record);
    try {
        Check(WriteRecord(ReadRecord<T>(written)) == written,
              "a record does not read back as it was written");
    } catch (const JsonError& error) {
        Broken(std::string("a written record does not read: ") + error.what());
    }
    return record;
}

}  // namespace kiln::fuzz
