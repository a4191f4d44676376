/*
 * Checks that records turn into exactly the expected JSON text, read back equal, and report
 * failures as JsonError with the right path. The sample structs sit in two namespaces outside
 * kiln, so the macros, the argument-dependent lookup and derivation across namespaces are compiled
 * the way a caller would use them. Static assertions settle which types count as records before
 * any test runs. The tests share only these types and FullRecord, which builds a new value on each
 * call, so they can run in any order.
 */
#include "kiln/data/record.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Records live in namespaces of their own, as the game's do.
namespace save_test {

// The fixed int8_t base sets the range a reader accepts: the number is read as an int8_t first, so
// -1 and 3 pass while 200 fails instead of wrapping.
enum class EHatType : std::int8_t { HAT_NONE = -1, HAT_CROWN = 3 };
// No underlying type is given here, so this covers enumerations whose storage type is picked by
// the compiler and found through std::underlying_type_t.
enum EPlainEnum { PLAIN_A, PLAIN_B = 7 };

struct ItemRMSData {
    int nCount = 0;
    std::string id;
    bool operator==(const ItemRMSData&) const = default;
};
KILN_RECORD(ItemRMSData, nCount, id)

struct PlayerSettingsRMSData {
    // A default other than zero lets the tests tell "key missing, default kept" from "field
    // zeroed".
    int VER = -666;
    bool m_bSoundOn = true;
    std::string language = "EN";
    std::int64_t lastTime = 0;
    std::uint64_t uSeed = 0;
    // Although uint8_t is a character type in practice, it takes the integer path and is saved as
    // a number from 0 to 255.
    std::uint8_t nSmall = 0;
    float fVolume = 0.8f;
    double dScore = 0.0;
    EHatType eHat = EHatType::HAT_NONE;
    EPlainEnum ePlain = PLAIN_A;
    // Three states must stay distinct in the JSON: no list (null), an empty list ([]) and a list
    // with elements.
    std::optional<std::vector<int>> arrIds;
    std::vector<ItemRMSData> arrItems;
    std::optional<ItemRMSData> pNested;
    ItemRMSData item;
    std::map<std::string, int> mapScores;
    std::optional<std::string> sNickname;
    std::vector<float> arrWeights;
    bool operator==(const PlayerSettingsRMSData&) const = default;
};
// The order of this list sets the order of the keys, so it has to follow the struct. A field left
// out here still compiles but is neither written nor read.
KILN_RECORD(PlayerSettingsRMSData, VER, m_bSoundOn, language, lastTime, uSeed, nSmall, fVolume,
            dScore, eHat, ePlain, arrIds, arrItems, pNested, item, mapScores, sNickname, arrWeights)

struct FloatRMSData {
    float f = 0.0f;
};
KILN_RECORD(FloatRMSData, f)

struct BaseRMSData {
    int VER = 1;
    std::string name = "base";
};
KILN_RECORD(BaseRMSData, VER, name)

// A type that brings its own nlohmann conversion rather than being a record.
struct Cell {
    int x = 0;
    int y = 0;
    bool operator==(const Cell&) const = default;
};
// This gives Cell its own to_json and from_json without making it a record, so the record rules do
// not apply inside it: a missing x or y is an error here, not a kept default.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Cell, x, y)

struct MazeRMSData {
    std::vector<Cell> arrCells;
};
KILN_RECORD(MazeRMSData, arrCells)

}  // namespace save_test

namespace other_ns {

// Derived across namespaces: the JSON starts with the base's fields.
struct DerivedRMSData : save_test::BaseRMSData {
    bool bFlag = false;
    std::vector<int> arrLevels;
};
// The base is named with its namespace, and its visitor is still found because
// RecordTag<save_test::BaseRMSData> brings save_test into the lookup.
KILN_RECORD_DERIVED(DerivedRMSData, save_test::BaseRMSData, bFlag, arrLevels)

struct DeeperRMSData : DerivedRMSData {
    float fSpeed = 2.5f;
};
// Only the direct base and the newly added field are named; the rest follows through the chain of
// bases. Repeating an inherited name would fail the macro's uniqueness assertion.
KILN_RECORD_DERIVED(DeeperRMSData, DerivedRMSData, fSpeed)

// Deriving without declaring it does not make a record of the derived type.
struct UndeclaredRMSData : save_test::BaseRMSData {
    int extra = 0;
};

}  // namespace other_ns

namespace kiln {
namespace {

using save_test::EHatType;
using save_test::FloatRMSData;
using save_test::ItemRMSData;
using save_test::PlayerSettingsRMSData;

static_assert(IsRecord<ItemRMSData>);
// IsRecord strips const before the lookup; without that, WriteValue and other const users would
// not recognise their records.
static_assert(IsRecord<const other_ns::DeeperRMSData>);
static_assert(!IsRecord<int>);
static_assert(!IsRecord<save_test::Cell>);
// RecordTag of a derived type does not convert to RecordTag of its base, so inheriting from a
// record is not enough to satisfy the concept.
static_assert(!IsRecord<other_ns::UndeclaredRMSData>);
// Two names from the base, two from the middle record and one from the last make five.
// JoinFieldNames drops the empty placeholder at each level, so none shows up here.
static_assert(RecordFieldNames<other_ns::DeeperRMSData>() ==
              std::array<std::string_view, 5>{"VER", "name", "bFlag", "arrLevels", "fSpeed"});

// Each field is set to something other than its default, so one that is lost on the way cannot
// compare equal by luck. Keep that true when adding a field.
PlayerSettingsRMSData FullRecord() {
    PlayerSettingsRMSData r;
    r.VER = 12;
    r.m_bSoundOn = false;
    // The literal is split because a hex escape takes as many hex digits as follow: joined up, the
    // "a" of "ais" would become part of \xa7. The quotes and the newline also make the writer
    // escape characters.
    r.language =
        "Fran\xc3\xa7"
        "ais \"quoted\"\n";
    r.lastTime = 1700000000123;
    // This is above the int64_t maximum and needs more than the 53 bits a double holds, so going
    // through either type would change it.
    r.uSeed = 0xFEDCBA9876543210ull;
    r.nSmall = 255;
    r.fVolume = 0.3f;
    r.dScore = 1.0 / 3.0;
    r.eHat = EHatType::HAT_CROWN;
    r.ePlain = save_test::PLAIN_B;
    r.arrIds = std::vector<int>{4, -5, 6};
    r.arrItems = {{1, "a"}, {2, "b"}};
    r.pNested = ItemRMSData{9, "nested"};
    r.item = {7, "seven"};
    // The dot and the space check that a map key is kept whole and not split like a field path.
    r.mapScores = {{"level 1", 100}, {"a.b", -3}};
    r.sNickname = "nomz";
    r.arrWeights = {0.1f, -2.5f};
    return r;
}

TEST(Record, RoundTripKeepsEveryKindOfField) {
    const PlayerSettingsRMSData original = FullRecord();
    for (const bool indented : {false, true}) {
        const std::string text = WriteRecord(original, indented);
        EXPECT_EQ(ReadRecord<PlayerSettingsRMSData>(text), original) << text;
    }
}

TEST(Record, WritesFieldsInDeclarationOrder) {
    // The text shows several rules at once: 0.8f prints as 0.8 and not as the widened
    // 0.800000011920929, a zero double keeps its ".0", empty optionals become null, and empty
    // lists and maps stay [] and {}.
    EXPECT_EQ(WriteRecord(PlayerSettingsRMSData{}),
              R"({"VER":-666,"m_bSoundOn":true,"language":"EN","lastTime":0,"uSeed":0,)"
              R"("nSmall":0,"fVolume":0.8,"dScore":0.0,"eHat":-1,"ePlain":0,"arrIds":null,)"
              R"("arrItems":[],"pNested":null,"item":{"nCount":0,"id":""},"mapScores":{},)"
              R"("sNickname":null,"arrWeights":[]})");
    EXPECT_EQ(WriteRecord(ItemRMSData{3, "z"}, true),
              "{\n    \"nCount\": 3,\n    \"id\": \"z\"\n}");
}

TEST(Record, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
    // The nested object gives only "id", so item is filled in place and its nCount stays 0.
    const auto r = ReadRecord<PlayerSettingsRMSData>(
        R"({"language":"FR","unknown":{"deep":[1,2]},"item":{"id":"x","alsoUnknown":1}})");
    PlayerSettingsRMSData expected;
    expected.language = "FR";
    expected.item.id = "x";
    EXPECT_EQ(r, expected);

    // Reading into an existing record keeps whatever it already had.
    PlayerSettingsRMSData existing = FullRecord();
    ReadRecordInto(R"({"VER":13})", existing);
    PlayerSettingsRMSData updated = FullRecord();
    updated.VER = 13;
    EXPECT_EQ(existing, updated);
}

TEST(Record, NullClearsOptionalsAndKeepsOtherFields) {
    PlayerSettingsRMSData r = FullRecord();
    // The same null has two effects: arrIds, pNested and sNickname are reset, while VER, language
    // and arrItems keep their values because they are not optionals.
    ReadRecordInto(R"({"VER":null,"language":null,"arrItems":null,"arrIds":null,)"
                   R"("pNested":null,"sNickname":null})",
                   r);
    PlayerSettingsRMSData expected = FullRecord();
    expected.arrIds.reset();
    expected.pNested.reset();
    expected.sNickname.reset();
    EXPECT_EQ(r, expected);
}

TEST(Record, AbsentAndEmptyListsAndNullRecordSurviveRoundTrip) {
    PlayerSettingsRMSData empty;
    empty.arrIds = std::vector<int>{};
    empty.sNickname = "";
    const std::string emptyText = WriteRecord(empty);
    EXPECT_NE(emptyText.find(R"("arrIds":[])"), std::string::npos);
    EXPECT_EQ(ReadRecord<PlayerSettingsRMSData>(emptyText), empty);

    PlayerSettingsRMSData absent;  // arrIds, pNested and sNickname all null
    const std::string absentText = WriteRecord(absent);
    EXPECT_NE(absentText.find(R"("arrIds":null)"), std::string::npos);
    EXPECT_NE(absentText.find(R"("pNested":null)"), std::string::npos);
    // Read over a record that has values, so a kept value would show.
    PlayerSettingsRMSData target = FullRecord();
    // The text holds every key, so the plain fields are overwritten with defaults, the lists and
    // the map are replaced by empty ones, and the nulls clear the optionals.
    ReadRecordInto(absentText, target);
    EXPECT_EQ(target, absent);
}

TEST(Record, FloatsRoundTripExactlyAndPrintShort) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {0.1f, "0.1"},
        {0.8f, "0.8"},
        {1.0f / 3.0f, "0.33333334"},
        {1e-45f, "1e-45"},                                 // smallest denormal
        {std::nextafter(FLT_MIN, 0.0f), "1.1754942e-38"},  // largest denormal
        {FLT_MIN, "1.1754944e-38"},
        {FLT_MAX, "3.4028235e+38"},
        {3.4028235e38f, "3.4028235e+38"},
        {-FLT_MAX, "-3.4028235e+38"},
        {16777216.0f, "16777216.0"},  // 2^24: above it floats skip odd integers
        {16777218.0f, "16777218.0"},
        {16777215.0f, "16777215.0"},
        {-0.0f, "-0.0"},
        {123456.79f, "123456.79"},
        // Its shortest text rounds to a double that narrows to its neighbour,
        // so it is written in full.
        {std::bit_cast<float>(0x15ae43fdu), "7.038530691851209e-26"},
    };
    for (const Case& c : cases) {
        const std::string text = WriteRecord(FloatRMSData{c.value});
        EXPECT_EQ(text, std::string(R"({"f":)") + c.text + "}");
        const float back = ReadRecord<FloatRMSData>(text).f;
        // The bits are compared because == treats -0.0f and 0.0f as equal and would miss a lost
        // sign.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(c.value))
            << c.text << " read back as " << back;
    }
}

TEST(Record, NonFiniteFloatsAreWrittenAsNullAndReadAsDefault) {
    for (const float value :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
          -std::numeric_limits<float>::infinity()}) {
        const std::string text = WriteRecord(FloatRMSData{value});
        EXPECT_EQ(text, R"({"f":null})");
        // The 0.0f is the default of the fresh record ReadRecord starts from; reading the same
        // null into an existing record would keep that record's value.
        EXPECT_EQ(ReadRecord<FloatRMSData>(text).f, 0.0f);
    }
}

TEST(Record, FloatsReadFromIntegersAndRejectOverflow) {
    EXPECT_EQ(ReadRecord<FloatRMSData>(R"({"f":3})").f, 3.0f);
    // Still rounds to FLT_MAX, so it is not an overflow.
    EXPECT_EQ(ReadRecord<FloatRMSData>(R"({"f":3.40282356e38})").f, FLT_MAX);
    // 3.5e38 lies well past the point where rounding still gives FLT_MAX. Both this and -1e300 are
    // valid doubles, so it is the float range check that refuses them, not the parser.
    EXPECT_THROW(ReadRecord<FloatRMSData>(R"({"f":3.5e38})"), JsonError);
    EXPECT_THROW(ReadRecord<FloatRMSData>(R"({"f":-1e300})"), JsonError);
}

TEST(Record, SixtyFourBitIntegersAreExact) {
    PlayerSettingsRMSData r;
    // The minimum is stored as a signed JSON number and the uint64_t maximum as an unsigned one,
    // so ReadInteger takes a different branch for each.
    r.lastTime = std::numeric_limits<std::int64_t>::min();
    r.uSeed = std::numeric_limits<std::uint64_t>::max();
    std::string text = WriteRecord(r);
    EXPECT_NE(text.find(R"("lastTime":-9223372036854775808)"), std::string::npos);
    EXPECT_NE(text.find(R"("uSeed":18446744073709551615)"), std::string::npos);
    EXPECT_EQ(ReadRecord<PlayerSettingsRMSData>(text), r);

    // A positive number is parsed as unsigned even when its field is signed, so this limit passes
    // through the unsigned branch and its std::in_range check.
    r.lastTime = std::numeric_limits<std::int64_t>::max();
    r.uSeed = 0;
    text = WriteRecord(r);
    EXPECT_NE(text.find(R"("lastTime":9223372036854775807)"), std::string::npos);
    EXPECT_EQ(ReadRecord<PlayerSettingsRMSData>(text), r);
}

TEST(Record, DerivedRecordWritesBaseFieldsFirst) {
    other_ns::DeeperRMSData r;
    r.VER = 4;
    r.name = "deep";
    r.bFlag = true;
    r.arrLevels = {3, 1};
    r.fSpeed = 0.25f;
    const std::string text = WriteRecord(r);
    EXPECT_EQ(text, R"({"VER":4,"name":"deep","bFlag":true,"arrLevels":[3,1],"fSpeed":0.25})");

    // These structs define no operator==, so each field is compared by itself.
    const auto back = ReadRecord<other_ns::DeeperRMSData>(text);
    EXPECT_EQ(back.VER, 4);
    EXPECT_EQ(back.name, "deep");
    EXPECT_TRUE(back.bFlag);
    EXPECT_EQ(back.arrLevels, (std::vector<int>{3, 1}));
    EXPECT_EQ(back.fSpeed, 0.25f);
}

TEST(Record, WrongTypesAndBadNumbersNameTheField) {
    struct Case {
        const char* text;
        const char* message;
    };
    // In the first case the path grows from the root to arrItems, index 2 and nCount, giving
    // "arrItems[2].nCount". The numbers sit just past their limits: 2147483648 is 2^31 for an int,
    // 256 for a uint8_t. The last case depends on ReadRecordInto checking the root itself, because
    // ReadValue returns quietly on null and would report no error.
    const Case cases[] = {
        {R"({"arrItems":[{},{},{"nCount":"3"}]})",
         "arrItems[2].nCount: expected integer, got string"},
        {R"({"language":5})", "language: expected string, got integer"},
        {R"({"m_bSoundOn":0})", "m_bSoundOn: expected boolean, got integer"},
        {R"({"arrIds":[1,true]})", "arrIds[1]: expected integer, got boolean"},
        {R"({"arrIds":{}})", "arrIds: expected array, got object"},
        {R"({"pNested":{"id":[]}})", "pNested.id: expected string, got array"},
        {R"({"item":"x"})", "item: expected object, got string"},
        {R"({"mapScores":{"level 1":"a"}})",
         R"(mapScores["level 1"]: expected integer, got string)"},
        {R"({"fVolume":"loud"})", "fVolume: expected number, got string"},
        {R"({"VER":1.5})", "VER: expected integer, got number"},
        {R"({"VER":2147483648})", "VER: 2147483648 is out of range for a 32-bit signed integer"},
        {R"({"nSmall":256})", "nSmall: 256 is out of range for a 8-bit unsigned integer"},
        {R"({"uSeed":-1})", "uSeed: -1 is out of range for a 64-bit unsigned integer"},
        {R"({"lastTime":9223372036854775808})",
         "lastTime: 9223372036854775808 is out of range for a 64-bit signed integer"},
        {R"({"eHat":200})", "eHat: 200 is out of range for a 8-bit signed integer"},
        {R"([1,2])", "(root): expected object, got array"},
        {R"(null)", "(root): expected object, got null"},
    };
    for (const Case& c : cases) {
        PlayerSettingsRMSData target = FullRecord();
        try {
            ReadRecordInto(c.text, target);
            // ADD_FAILURE records the problem and carries on, so one bad case does not hide the
            // others as FAIL would.
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const JsonError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
        // This holds because ReadRecordInto reads into a copy and moves it over only after the
        // whole document has been read.
        EXPECT_EQ(target, FullRecord()) << "a failed read changed the record: " << c.text;
    }
}

TEST(Record, ParseErrorsGiveReasonAndPosition) {
    try {
        ReadRecord<PlayerSettingsRMSData>("{\"VER\": 1,\n \"language\": }");
        FAIL() << "no parse error";
    } catch (const JsonError& error) {
        const std::string message = error.what();
        EXPECT_EQ(message.rfind("invalid JSON: parse error at line 2, column 14: ", 0), 0u)
            << message;
        EXPECT_NE(message.find("unexpected '}'"), std::string::npos) << message;
        EXPECT_TRUE(error.Path().empty());
    }
    // In turn: no text at all, a document cut short, a number too large for a double, and a byte
    // that cannot occur in UTF-8. Each must arrive as JsonError, not as nlohmann's own exception.
    for (const char* text : {"", "{\"VER\":", "{\"VER\":1e400}", "{\"language\":\"\xff\"}"}) {
        EXPECT_THROW(ReadRecord<PlayerSettingsRMSData>(text), JsonError) << text;
    }
}

// A save or a backend answer nested far deeper than any real one is refused
// before it is parsed, not left to overflow the stack of the walk after it.
TEST(Record, DocumentsNestedTooDeepAreRefused) {
    // The brackets balance, so depth is the only thing wrong. They sit under an unknown key, which
    // shows that the limit covers parts of the document no field would read.
    const std::string deep =
        "{\"VER\": 1, \"x\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    try {
        ReadRecord<PlayerSettingsRMSData>(deep);
        FAIL() << "a deep document was read";
    } catch (const JsonError& error) {
        EXPECT_NE(std::string(error.what()).find("nests deeper than"), std::string::npos);
    }
}

TEST(Record, InvalidUtf8IsRefusedOnWriteWithTheFieldName) {
    PlayerSettingsRMSData r;
    // 0xC3 starts a two-byte sequence and "(" cannot continue it. The valid first element makes
    // the expected index 1, not 0.
    r.arrItems = {{}, {1, "bad \xc3("}};
    try {
        WriteRecord(r);
        FAIL() << "invalid UTF-8 was written";
    } catch (const JsonError& error) {
        EXPECT_STREQ(error.what(), "arrItems[1].id: string is not valid UTF-8");
    }
    // arrItems is written before mapScores, so a bad string left there would throw first and the
    // key would go untested.
    r.arrItems.clear();
    r.mapScores = {{"\xed\xa0\x80", 1}};  // an encoded surrogate
    EXPECT_THROW(WriteRecord(r), JsonError);
}

TEST(Record, VisitFieldsSetsFieldsByName) {
    // The way object templates fill a component: walk the fields and read the
    // ones the document names.
    const nlohmann::json fields = {{"fSpeed", 4.5}, {"name", "set"}, {"arrLevels", {1, 2}}};
    other_ns::DeeperRMSData r;
    std::vector<std::string> seen;
    // The lambda has to be generic because it is compiled once for each field type. FromJson also
    // accepts a bare field value, not just a whole record.
    VisitFields(r, [&](std::string_view name, auto& field) {
        seen.emplace_back(name);
        const auto found = fields.find(name);
        if (found != fields.end()) FromJson(*found, field);
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"VER", "name", "bFlag", "arrLevels", "fSpeed"}));
    EXPECT_EQ(r.fSpeed, 4.5f);
    EXPECT_EQ(r.name, "set");
    EXPECT_EQ(r.arrLevels, (std::vector<int>{1, 2}));
    EXPECT_EQ(r.VER, 1);
}

TEST(Record, WorksWithNlohmannConversions) {
    // Records convert through nlohmann's own get/assignment too.
    const nlohmann::json sorted = ItemRMSData{5, "n"};
    // nlohmann::json sorts its keys, so "id" comes before "nCount" here; declaration order needs
    // kiln::Json.
    EXPECT_EQ(sorted.dump(), R"({"id":"n","nCount":5})");
    EXPECT_EQ(sorted.get<ItemRMSData>(), (ItemRMSData{5, "n"}));

    // A field type with its own nlohmann conversion is written and read by it,
    // and its errors still name the field.
    save_test::MazeRMSData maze;
    maze.arrCells = {{1, 2}, {3, 4}};
    EXPECT_EQ(ReadRecord<save_test::MazeRMSData>(WriteRecord(maze)).arrCells, maze.arrCells);
    try {
        ReadRecord<save_test::MazeRMSData>(R"({"arrCells":[{"x":1,"y":2},{"x":"a","y":1}]})");
        FAIL() << "no error";
    } catch (const JsonError& error) {
        // The path ends at the element because nlohmann reads a Cell as a unit: the record reader
        // knows the list index but not that "x" was at fault.
        EXPECT_EQ(error.Path(), "arrCells[1]");
    }
}

}  // namespace
}  // namespace kiln
