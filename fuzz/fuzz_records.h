#pragma once
// The shared check of the targets whose loader is kiln::ReadRecord of one of
// the game's records (backend answers, save records, content lists): a text
// is refused only by a JsonError, and a text that reads writes a text that
// reads back to itself.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "fuzz/fuzz_support.h"
#include "kiln/data/record.h"

namespace kiln::fuzz {

// A record that was read writes a text that reads back to itself.
template <class T>
void CheckRoundTrip(const T& record) {
    const std::string written = WriteRecord(record);
    try {
        Check(WriteRecord(ReadRecord<T>(written)) == written,
              "a record does not read back as it was written");
    } catch (const JsonError& error) {
        Broken(std::string("a written record does not read: ") + error.what());
    }
}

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
    CheckRoundTrip(record);
    return record;
}

// The whole run of a target whose loader is the record reader alone.
template <class T>
int ReadRecordTarget(const std::uint8_t* data, std::size_t size) {
    return ReadAndRoundTrip<T>(AsText(data, size)) ? Accepted() : 0;
}

// A record read from a part of an answer that its owner reads apart (kept
// as JSON by the layer below), or nothing when it refused the part: a part
// that reads writes JSON that reads back to itself.
template <class T>
std::optional<T> ReadPart(const nlohmann::json& json) {
    T record{};
    try {
        FromJson(json, record);
    } catch (const JsonError& error) {
        Note(error.what());
        return std::nullopt;
    }
    CheckRoundTrip(record);
    return record;
}

}  // namespace kiln::fuzz
