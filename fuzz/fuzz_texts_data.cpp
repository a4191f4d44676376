// The text table (nomzo::TextsData::Parse), from content and bundles. A table
// that reads answers every key from its own field.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "game/core/texts/texts_data.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kiln::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parsed =
        nomzo::TextsData::Parse("TextsData_EN", kiln::fuzz::AsText(data, size), "fuzz.json");
    if (!parsed) return kiln::fuzz::Refused(parsed.error());
    const std::shared_ptr<nomzo::TextsData>& table = *parsed;
    table->InitDictionary();
    // The keys come from the type, not from the parsed table, so a field the input leaves out is
    // looked up as well.
    for (const std::string_view key : nomzo::TextsData::Keys()) {
        const nomzo::TextEntity* entry = table->FindEntry(key);
        kiln::fuzz::Check(entry != nullptr, "a key of the table has no entry");
        // Addresses are compared, not texts: if two keys both held "OK", a lookup that landed on
        // the wrong one would still match by value. The null check above has to come first, since
        // entry is dereferenced here.
        kiln::fuzz::Check(&table->GetString(key) == &entry->str(),
                          "a key reads another entry than its own");
    }
    kiln::fuzz::Check(table->GetString("no such key, surely").empty(),
                      "an unknown key reads a text");
    return kiln::fuzz::Accepted();
}
