/*
 * Checks the manifest parser, the archive reader and the bundle writer against each other. Good
 * bundles come from fixtures; bad ones are hand-written manifest text, zips built without the
 * bundle rules, or finished zips with bytes changed in place. The refusal tests walk tables that
 * pair a bad input with a fragment of the expected error, so a case fails when the input is
 * accepted and also when it is refused for another reason. The byte patchers keep the file's
 * length, so the offsets stored in the zip stay right.
 */
#include "kiln/bundle/bundle_archive.h"

#include <fmt/format.h>
#include <fmt/std.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kiln/bundle/bundle_manifest.h"
#include "kiln/bundle/bundle_writer.h"
#include "kiln/bundle/testing/bundle_test_support.h"
#include "kiln/services/crypto.h"

namespace kiln {
namespace {

using bundle_test::DataBundle;
using bundle_test::LevelBundle;
using bundle_test::TempFolder;
using bundle_test::ToBytes;

// Pastes both arguments in as raw JSON, so `assets` may hold several objects with commas between
// them and `head` can leave out or add top-level keys. The bundle name is fixed to "b"; a case
// about the name has to write its own text.
std::string Manifest(std::string_view assets,
                     std::string_view head = R"("format": "kiln-bundle", "version": 1)") {
    return fmt::format(R"({{{}, "name": "b", "assets": [{}]}})", head, assets);
}

// Fields not set here keep their defaults. The last two arguments have the same type, so swapping
// them compiles and moves a case to another limit.
BundleLimits Limits(std::size_t entries, std::uint64_t entryBytes, std::uint64_t totalBytes) {
    BundleLimits limits;
    limits.maxEntries = entries;
    limits.maxEntryBytes = entryBytes;
    limits.maxTotalBytes = totalBytes;
    return limits;
}

// The smallest useful asset list. An archive with this manifest must hold exactly bundle.json and
// d.json, and the cases for opening depart from that pair by one thing at a time.
constexpr std::string_view kOneData = R"({"name": "d", "type": "data", "path": "d.json"})";

// Sets the uncompressed size that both the local and the central header of
// `name` declare, as a forged archive would.
void PatchDeclaredSize(Bytes& zip, const std::string& name, std::uint32_t size) {
    // Both offsets count from the first byte of the header's signature, which lets one search
    // serve the two header layouts.
    auto patch = [&](const char* signature, std::size_t nameAt, std::size_t sizeAt) {
        int patched = 0;
        // The bound leaves room for comparing the name. The size field lies before the name in
        // both layouts, so writing it stays inside the buffer too.
        for (std::size_t i = 0; i + nameAt + name.size() <= zip.size(); ++i) {
            if (std::memcmp(zip.data() + i, signature, 4) != 0) continue;
            if (std::memcmp(zip.data() + i + nameAt, name.data(), name.size()) != 0) continue;
            // Zip numbers are little-endian: a size of 10 is written as 0a 00 00 00, and 32 MiB as
            // 00 00 00 02.
            for (int b = 0; b < 4; ++b)
                zip[i + sizeAt + b] = static_cast<std::uint8_t>(size >> (8 * b));
            ++patched;
        }
        // Exactly one header of each sort must match. None would leave the archive unchanged and
        // the test without its damage; two would mean the signature and name also occurred
        // elsewhere.
        ASSERT_EQ(patched, 1) << signature;
    };
    // A local header has 30 fixed bytes before the name, with the uncompressed size at 22. The
    // central header below has 46 and 24. Both are changed so that the two declarations still
    // agree with each other.
    patch("PK\x03\x04", 30, 22);
    patch("PK\x01\x02", 46, 24);
}

// Renames an entry in both of its headers; the names must be as long.
void RenameEntry(Bytes& zip, const std::string& from, const std::string& to) {
    // Only the name's bytes are overwritten. The name length fields and all later offsets stay as
    // they were, which holds only for names of equal length.
    ASSERT_EQ(from.size(), to.size());
    int renamed = 0;
    for (const auto& [signature, nameAt] :
         {std::pair{"PK\x03\x04", 30}, std::pair{"PK\x01\x02", 46}}) {
        for (std::size_t i = 0; i + nameAt + from.size() <= zip.size(); ++i) {
            if (std::memcmp(zip.data() + i, signature, 4) == 0 &&
                std::memcmp(zip.data() + i + nameAt, from.data(), from.size()) == 0) {
                std::memcpy(zip.data() + i + nameAt, to.data(), to.size());
                ++renamed;
            }
        }
    }
    // One local and one central header. A rename in just one of them would give an archive that
    // contradicts itself rather than one with a duplicate name.
    ASSERT_EQ(renamed, 2);
}

// Flips one byte of a stored entry's data, which starts right after its name
// in the local header (the writer adds no extra fields).
void DamageStoredData(Bytes& zip, const std::string& name) {
    for (std::size_t i = 0; i + 30 + name.size() < zip.size(); ++i) {
        if (std::memcmp(zip.data() + i, "PK\x03\x04", 4) == 0 &&
            std::memcmp(zip.data() + i + 30, name.data(), name.size()) == 0) {
            // Changes the ninth data byte, so the entry needs at least nine. For "art/tiles.png",
            // 13 characters long, that is 30 + 13 + 8 = 51 bytes after the header's start. The XOR
            // value is not zero, so the byte is sure to change while the sizes stay true.
            zip[i + 30 + name.size() + 8] ^= 0x5a;
            return;
        }
    }
    FAIL() << "no local header for " << name;
}

// Uses the zip step beneath BuildBundle, which takes what BuildBundle refuses, such as files
// without a manifest or an entry called "../evil". That is how the cases below get archives the
// normal writer will not make.
Bytes Zip(const std::vector<BundleFile>& files) {
    auto bytes = detail::BuildZipArchive(files);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one. After a failure the caller goes on with empty bytes.
    EXPECT_TRUE(bytes) << bytes.error().Describe();
    return bytes.value_or(Bytes{});
}

// ---- Manifest ---------------------------------------------------------------

TEST(BundleManifest, WrittenTextReadsBackTheSame) {
    const BundleManifest manifest = LevelBundle().manifest;
    const auto parsed = BundleManifest::Parse(manifest.ToText());
    ASSERT_TRUE(parsed) << parsed.error().Describe();
    EXPECT_EQ(*parsed, manifest);
    EXPECT_EQ(parsed->ScenePaths(), std::vector<std::string>{"scenes/BundleLevel.kiln"});
    // EntryPaths sorts its result, so this list is in byte order and does not depend on the order
    // of the assets in the fixture.
    EXPECT_EQ(parsed->EntryPaths(),
              (std::vector<std::string>{"art/icons.json", "art/icons.png",
                                        "scenes/BundleLevel.kiln", "templates/Crate.json"}));
}

TEST(BundleManifest, RefusesWhatBreaksTheRules) {
    struct Case {
        std::string text;
        std::string fragment;
    };
    // Parsing stops at the first broken rule, so each text breaks one rule or relies on the order
    // of the checks. In the "two texture assets" case a texture and a sprite table are both called
    // "t": they differ in type and path but serve the same asset type.
    const std::vector<Case> cases = {
        {"{not json", "not JSON"},
        {"[]", "not a JSON object"},
        {Manifest(kOneData, R"("format": "zip", "version": 1)"), "format is not 'kiln-bundle'"},
        {Manifest(kOneData, R"("format": "kiln-bundle")"), "version is missing"},
        {Manifest(kOneData, R"("format": "kiln-bundle", "version": 2)"),
         "version 2 is not supported"},
        // A newer version is reported as such, not by the keys it added.
        {Manifest(kOneData, R"("format": "kiln-bundle", "version": 2, "signature": "x")"),
         "version 2 is not supported"},
        {Manifest(kOneData, R"("format": "kiln-bundle", "version": 1, "extra": 0)"),
         "unknown key 'extra'"},
        {R"({"format": "kiln-bundle", "version": 1, "name": "../b", "assets": []})",
         "not a plain name"},
        {Manifest(R"({"name": "d", "type": "script", "path": "d.lua"})"), "unknown type 'script'"},
        {Manifest(R"({"name": "d", "type": "data", "path": "../d.json"})"), "not a path inside"},
        {Manifest(R"({"name": "d", "type": "data", "path": "/etc/passwd"})"), "not a path inside"},
        {Manifest(R"({"name": "d", "type": "data", "path": "bundle.json"})"),
         "the manifest itself"},
        {Manifest(R"({"name": "d/e", "type": "data", "path": "d.json"})"), "not a plain name"},
        {Manifest(R"({"name": "d", "type": "data", "path": "d.json", "code": "x"})"),
         "unknown key 'code'"},
        {Manifest(R"({"name": "Level", "type": "scene", "path": "scenes/MyLevel.kiln"})"),
         "must end in 'Level.kiln'"},
        {Manifest(std::string(kOneData) + "," + std::string(kOneData)), "two data assets"},
        {Manifest(R"({"name": "t", "type": "texture", "path": "t.png"},
                     {"name": "t", "type": "sprites", "path": "t.json", "atlas": "t2.png",
                      "sprites": []})"),
         "two texture assets"},
        {Manifest(R"({"name": "a", "type": "data", "path": "x.json"},
                     {"name": "b", "type": "template", "path": "x.json"})"),
         "named twice"},
        {Manifest(R"({"name": "t", "type": "sprites", "path": "t.json", "sprites": []})"),
         "every sprite table has one"},
        {Manifest(R"({"name": "t", "type": "texture", "path": "t.png", "dataType": "X"})"),
         "only data assets"},
    };
    for (const Case& c : cases) {
        const auto parsed = BundleManifest::Parse(c.text);
        ASSERT_FALSE(parsed) << c.text;
        const std::string error = parsed.error().Describe();
        // The text and the error it gave are both printed, since the table has no case names. A
        // wrong message lets the loop go on; an accepted text ends the test above.
        EXPECT_NE(error.find(c.fragment), std::string::npos) << c.text << "\n  gave: " << error;
    }
}

TEST(BundleManifest, ScenePathMatchesTheWholeFileName) {
    struct Case {
        std::string_view path;
        std::string_view scene;
        bool matches;
    };
    // "scenes/MyLevel1.kiln" does end in "Level1.kiln" but has 'y' before it instead of a slash,
    // so it is another scene. Case counts, and an empty scene name matches nothing.
    const Case cases[] = {
        {"scenes/Level1.kiln", "Level1", true},  {"Level1.kiln", "Level1", true},
        {"a/b/Level1.kiln", "Level1", true},     {"scenes/MyLevel1.kiln", "Level1", false},
        {"scenes/Level1.kiln", "Level", false},  {"scenes/Level1.kiln.bak", "Level1", false},
        {"scenes/level1.kiln", "Level1", false}, {"scenes/Level1.kiln", "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScenePathMatches(c.path, c.scene), c.matches) << c.path << " / " << c.scene;
    }
}

// ---- Opening ------------------------------------------------------------------

TEST(BundleArchive, OpensWhatTheWriterWrites) {
    // Declared before the archive so that it is destroyed after it: the archive has let go of the
    // file by the time the folder's destructor runs.
    TempFolder temp;
    const auto file = DataBundle().WriteTo(temp / "data");
    auto opened = BundleArchive::Open(file);
    ASSERT_TRUE(opened) << opened.error().Describe();
    auto& archive = *opened;
    EXPECT_EQ(archive->manifest(), DataBundle().manifest);
    EXPECT_EQ(archive->EntrySize("texts/Greetings.json"),
              bundle_test::ReadFixture("texts/Greetings.json").size());
    EXPECT_FALSE(archive->EntrySize("nothing"));
    const auto bytes = archive->Read("art/tiles.png");
    ASSERT_TRUE(bytes) << bytes.error().Describe();
    EXPECT_EQ(*bytes, bundle_test::ReadFixture("art/tiles.png"));
    const auto verified = archive->VerifyContents();
    EXPECT_TRUE(verified) << verified.error().Describe();

    // A read may cap an entry below the limits.
    const auto capped = archive->Read("art/tiles.png", 8);
    // The cap is a limit and not a request for a prefix: a longer entry gives an error, not its
    // first 8 bytes.
    ASSERT_FALSE(capped);
    EXPECT_NE(capped.error().what.find("more than the 8 allowed"), std::string::npos)
        << capped.error().Describe();

    // Has to come last, as reads on this archive fail from here on. The failure must say that the
    // archive is closed and not that the entry is missing.
    archive->Close();
    const auto closed = archive->Read("art/tiles.png");
    ASSERT_FALSE(closed);
    EXPECT_NE(closed.error().what.find("closed"), std::string::npos) << closed.error().Describe();
}

TEST(BundleArchive, RefusesFilesThatAreNotBundlesOfThisFormat) {
    const Bytes manifest = ToBytes(Manifest(kOneData));
    const Bytes data = ToBytes(R"({"a": 1})");
    // `make` is called inside the loop, so a failure while building a zip is reported under its
    // case's name. The lambdas capture `manifest` and `data` by reference, and both must outlive
    // the table.
    struct Case {
        std::string what;
        std::function<Bytes()> make;
        std::string fragment;
        BundleLimits limits = {};
    };
    const std::vector<Case> cases = {
        {"a text file", [] { return ToBytes("just some text, no archive"); }, "not a zip archive"},
        {"a zip without manifest",
         [&] {
             return Zip({{"d.json", data}});
         },
         "has no 'bundle.json'"},
        {"another format version",
         [&] {
             return Zip({{"bundle.json",
                          ToBytes(Manifest(kOneData, R"("format": "kiln-bundle", "version": 7)"))},
                         {"d.json", data}});
         },
         "version 7 is not supported"},
        {"an entry with ../",
         [&] {
             // The manifest does not name this entry either. The expected text shows that the
             // check of the name itself is reported first.
             return Zip({{"bundle.json", manifest}, {"d.json", data}, {"../evil", data}});
         },
         "'../evil' is not allowed"},
        {"an absolute entry",
         [&] {
             return Zip({{"bundle.json", manifest}, {"d.json", data}, {"/etc/evil", data}});
         },
         "'/etc/evil' is not allowed"},
        {"a duplicate entry",
         [&] {
             // libzip will not write one; a forged archive can hold one.
             Bytes zip = Zip({{"bundle.json", manifest}, {"d.json", data}, {"d.jsoX", data}});
             // "d.jsoX" was chosen for having the length of "d.json". After the rename the
             // directory lists "d.json" twice.
             RenameEntry(zip, "d.jsoX", "d.json");
             return zip;
         },
         "there twice"},
        {"a manifest naming a missing entry",
         [&] {
             return Zip({{"bundle.json", manifest}});
         },
         "names 'd.json', which the archive does not hold"},
        {"an entry the manifest does not name",
         [&] {
             return Zip({{"bundle.json", manifest}, {"d.json", data}, {"run.sh", data}});
         },
         "'run.sh' is not named by the manifest"},
        {"an oversize entry",
         [&] {
             // With 16 bytes allowed for an entry, the 8 bytes of d.json pass and the manifest is
             // the one reported.
             return Zip({{"bundle.json", manifest}, {"d.json", data}});
         },
         "'bundle.json' is", Limits(10, 16, 1000)},
        {"too much in total",
         [&] {
             // The data is 8 bytes long and the total leaves room for 4 beside the manifest, so
             // the sum is 4 over while each entry is well below its own limit of 1000.
             return Zip({{"bundle.json", manifest}, {"d.json", data}});
         },
         "in total", Limits(10, 1000, manifest.size() + 4)},
        {"too many entries",
         [&] {
             return Zip({{"bundle.json", manifest}, {"d.json", data}});
         },
         "more than the 1 allowed", Limits(1, 1000, 1000)},
        {"a zip bomb's declared size",
         [&] {
             Bytes zip = Zip({{"bundle.json", manifest}, {"d.json", data}});
             // Declares 33,554,432 bytes for an entry whose data is 8 bytes long. That is millions
             // of times the packed size, far beyond what deflate can reach, so Open can refuse it
             // without inflating anything.
             PatchDeclaredSize(zip, "d.json", 32u << 20);
             return zip;
         },
         "which is not possible"},
    };
    TempFolder temp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = temp / "bundle";
        ASSERT_TRUE(Files::WriteBytes(file, c.make()).Ok());
        const auto opened = BundleArchive::Open(file, c.limits);
        ASSERT_FALSE(opened);
        const std::string error = opened.error().Describe();
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
        // An exact comparison, unlike the fragment above: `where` must hold the path alone,
        // formatted as fmt formats a path.
        EXPECT_EQ(opened.error().where, fmt::format("{}", file)) << "the error names the file";
    }
    const auto missing = BundleArchive::Open(temp / "missing");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().what.find("no such file"), std::string::npos)
        << missing.error().Describe();
}

TEST(BundleArchive, ReadingFindsDamageTheDirectoryHides) {
    struct Case {
        std::string what;
        std::function<void(Bytes&)> damage;
        std::string entry;
        std::string fragment;
    };
    // The first case needs a deflated entry, because Open refuses a stored one whose declared and
    // packed sizes differ. The second needs a stored one, where a flipped byte leaves the length
    // right and only the checksum can tell.
    const std::vector<Case> cases = {
        // Inflating past the declared size stops there.
        {"a declared size smaller than the data",
         [](Bytes& zip) { PatchDeclaredSize(zip, "texts/Greetings.json", 10); },
         "texts/Greetings.json", "more than the 10 bytes it declares"},
        {"a damaged byte", [](Bytes& zip) { DamageStoredData(zip, "art/tiles.png"); },
         "art/tiles.png", "damaged"},
    };
    TempFolder temp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto& b = DataBundle();
        // Built anew for each case, so that damage from one does not carry over into the next.
        auto bytes = BuildBundle(b.manifest, b.files);
        ASSERT_TRUE(bytes) << bytes.error().Describe();
        c.damage(*bytes);
        const auto file = temp / "bundle";
        ASSERT_TRUE(Files::WriteBytes(file, *bytes).Ok());

        auto opened = BundleArchive::Open(file);
        // Part of what is tested: Open has to accept the damaged file, or the read below would
        // prove nothing about reading.
        ASSERT_TRUE(opened) << "the directory alone looks right: " << opened.error().Describe();
        auto& archive = *opened;
        const auto read = archive->Read(c.entry);
        ASSERT_FALSE(read);
        EXPECT_NE(read.error().what.find(c.fragment), std::string::npos) << read.error().Describe();
        // The full check has to find the same damage without being told where to look, and name
        // the entry.
        const auto verified = archive->VerifyContents();
        ASSERT_FALSE(verified);
        EXPECT_NE(verified.error().what.find(c.entry), std::string::npos)
            << verified.error().Describe();
        // The other entries still read.
        const auto other = archive->Read("sounds/blip.sound.json");
        EXPECT_TRUE(other) << other.error().Describe();
    }
}

// ---- Writing ------------------------------------------------------------------

TEST(BundleWriter, SameContentGivesTheSameBytesInAnyOrder) {
    const auto b = LevelBundle();
    const auto first = BuildBundle(b.manifest, b.files);
    ASSERT_TRUE(first) << first.error().Describe();
    // Only the order of the files changes; the manifest is the same object. Equal bytes mean that
    // the writer puts entries in an order of its own.
    auto reversed = b.files;
    std::reverse(reversed.begin(), reversed.end());
    const auto second = BuildBundle(b.manifest, reversed);
    ASSERT_TRUE(second) << second.error().Describe();
    EXPECT_EQ(*first, *second);
    EXPECT_EQ(crypto::Md5Hex(*first), crypto::Md5Hex(*second));

    auto changed = b.files;
    // One added space changes neither the names nor the manifest, so the difference below can come
    // only from the file's content.
    changed.back().data.push_back(' ');
    const auto third = BuildBundle(b.manifest, changed);
    ASSERT_TRUE(third) << third.error().Describe();
    EXPECT_NE(*first, *third);
}

TEST(BundleWriter, RefusesBundlesThatWouldNotOpen) {
    using bundle_test::FixtureBundle;
    struct Case {
        std::string what;
        std::function<void(FixtureBundle&)> change;
        std::string fragment;
    };
    // In the last case the changed path also leaves the original file unnamed. The expected text
    // is about the path, so the manifest's own rules must be reported before files are matched
    // with it.
    const std::vector<Case> cases = {
        {"a file the manifest does not name",
         [](FixtureBundle& b) {
             b.files.push_back({"extra.json", ToBytes("{}")});
         },
         "'extra.json' is not named"},
        {"a named file that is missing", [](FixtureBundle& b) { b.files.pop_back(); },
         "no such file is given"},
        {"a file given twice", [](FixtureBundle& b) { b.files.push_back(b.files.front()); },
         "given twice"},
        {"a manifest that breaks a rule",
         [](FixtureBundle& b) { b.manifest.assets[0].path = "../x.json"; }, "not a path inside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy for each case, as `change` edits the manifest or the file list in place.
        FixtureBundle b = DataBundle();
        c.change(b);
        const auto built = BuildBundle(b.manifest, b.files);
        ASSERT_FALSE(built);
        EXPECT_NE(built.error().Describe().find(c.fragment), std::string::npos)
            << built.error().Describe();
    }
}

}  // namespace
}  // namespace kiln
