/*
 * Pins the rules of the bundle library's helpers: the envelope around list texts, its storage in
 * files, the folder side effects, digests, status codes and checked sums. The envelope is tried on
 * strings in memory first, then through a save and a load in the data folder that SaveFolderTest
 * supplies. Reads come back as an Expected, and many cases compare them through Text(), where a
 * failed read turns into a string unlike the wanted one. The status and sum cases call static
 * functions without state, so they use plain TEST and no folder.
 */
#include "game/core/bundles/ab_utils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "game/core/testing/save_test_support.h"
#include "kiln/services/crypto.h"

namespace nomzo {
namespace {

using testing_support::SaveFolderTest;

class AssetBundlesUtilsTest : public SaveFolderTest {
protected:
    // The game's own class, so these cases run with the key from the settings;
    // ScrambleIsTheXorOfTheKeyInBase64 even depends on how that key begins.
    AssetBundlesUtils utils_;
};

// A key other than the settings', for texts scrambled elsewhere.
class OtherKeyUtils : public AssetBundlesUtilsAbstract {
public:
    // Nothing but the key differs from AssetBundlesUtils; both inherit StringEncrypt and
    // StringDecrypt, so a difference in what they read comes from the key alone.
    std::string GetEncriptionKey() const override { return "zyxwvutsrqponmlkjihgfedcba987654"; }
};

// The text, or the error's description marked as such, to compare with.
std::string Text(const kiln::Expected<std::string>& read) {
    // The description goes into the compared string, so a failed EXPECT_EQ prints why the read
    // failed.
    return read ? *read : "<error> " + read.error().Describe();
}

TEST_F(AssetBundlesUtilsTest, EnvelopeRoundTripsPlainAndScrambled) {
    // The last text mixes in characters of several bytes and outruns the key, so the key index has
    // to wrap: with a key of 32 bytes, byte 32 is XORed with key byte 0 again.
    const std::string texts[] = {"{\"version\":1}", "x",
                                 "ümlaut and 日本 text, longer than the key"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const std::string plain = utils_.StringEncrypt(false, text);
        EXPECT_EQ(plain, "0" + text);
        EXPECT_EQ(Text(utils_.StringDecrypt(plain)), text);

        // The marker letter varies from call to call, so one pass would try a single letter; the
        // repeats cover more of the range.
        for (int i = 0; i < 20; ++i) {
            const std::string scrambled = utils_.StringEncrypt(true, text);
            // An ASSERT, since front() on an empty string is undefined.
            ASSERT_FALSE(scrambled.empty());
            EXPECT_GE(scrambled.front(), 'a');
            EXPECT_LE(scrambled.front(), 'y');
            // Without its marker the text must not be the bare Base64 of the input, which is what
            // a skipped XOR would leave.
            EXPECT_NE(scrambled.substr(1), kiln::crypto::Base64Encode(kiln::crypto::ToBytes(text)));
            EXPECT_EQ(Text(utils_.StringDecrypt(scrambled)), text);
        }
    }
}

TEST_F(AssetBundlesUtilsTest, ScrambleIsTheXorOfTheKeyInBase64) {
    // "AB" XOR "AB..." is two zero bytes; the marker letter is not part of it.
    const std::string scrambled = utils_.StringEncrypt(true, "AB");
    // Sixteen zero bits fill three Base64 digits of value 0, "AAA", and one "=" pads the group to
    // four. The XOR gives zero only where text and key agree, so a settings key that does not
    // start with "AB" fails this case.
    EXPECT_EQ(scrambled.substr(1), "AAA=");
    // Any marker but "0" means scrambled, a digit included.
    EXPECT_EQ(Text(utils_.StringDecrypt("1AAA=")), "AB");
    // The writer stops at 'y', but the reader takes 'z' as well: it tests for "0" and nothing
    // else.
    EXPECT_EQ(Text(utils_.StringDecrypt("zAAA=")), "AB");
}

TEST_F(AssetBundlesUtilsTest, EmptyTextsAndTheBareMarker) {
    EXPECT_EQ(utils_.StringEncrypt(true, ""), "");
    EXPECT_EQ(utils_.StringEncrypt(false, ""), "");
    EXPECT_EQ(Text(utils_.StringDecrypt("")), "");
    EXPECT_EQ(Text(utils_.StringDecrypt("0")), "");
    // A scrambled marker with nothing after it is an empty payload, not a damaged one.
    EXPECT_EQ(Text(utils_.StringDecrypt("a")), "");
}

TEST_F(AssetBundlesUtilsTest, DamagedScrambledTextIsRefused) {
    // These 28 bytes become 40 Base64 characters ending in "==", 41 with the marker. Index 0 is
    // the marker, where another letter would go unnoticed, so the damage below is done behind it.
    const std::string good = utils_.StringEncrypt(true, "{\"version\":1,\"resources\":[]}");
    // Drops one "=", leaving 39 characters, which is no whole number of groups of four.
    std::string truncated = good.substr(0, good.size() - 1);
    std::string badCharacter = good;
    badCharacter[3] = '*';
    std::string withSpace = good;
    // A lenient decoder would skip the blank and still return the text; the envelope accepts
    // canonical Base64 alone.
    withSpace.insert(4, " ");
    for (const std::string& damaged : {truncated, badCharacter, withSpace}) {
        SCOPED_TRACE(damaged);
        const auto read = utils_.StringDecrypt(damaged);
        ASSERT_FALSE(read);
        // A text decoded from memory has no file to name, so the place is this fixed label; the
        // file case further down expects the file's name in it.
        EXPECT_EQ(read.error().where, "bundle list envelope");
        EXPECT_FALSE(read.error().what.empty());
    }
}

TEST_F(AssetBundlesUtilsTest, TextScrambledWithAnotherKeyIsNotReadBack) {
    OtherKeyUtils other;
    const std::string text = "{\"version\":1,\"resources\":[{\"type\":1}]}";
    const std::string scrambled = other.StringEncrypt(true, text);
    // Shows first that the text is sound under its own key, so that the mismatch below can be
    // blamed on the key.
    ASSERT_EQ(Text(other.StringDecrypt(scrambled)), text);
    // The keys are ASCII, so the wrong one gives ASCII noise, which the list
    // reader then refuses as JSON.
    const auto read = utils_.StringDecrypt(scrambled);
    // XOR of ASCII bytes keeps the top bit clear, so the noise is valid UTF-8 and passes the
    // envelope's checks. Callers therefore can't take a value here as proof of the right key.
    ASSERT_TRUE(read.has_value());
    EXPECT_NE(*read, text);
}

TEST_F(AssetBundlesUtilsTest, ReadsAndWritesFilesInTheEnvelope) {
    const Path folder = files_.DataFolder() / "AssetBundles";
    // The test does not make the folder itself; the save has to create it.
    ASSERT_TRUE(utils_.SaveStringToFile(true, folder, "list.rms", "{\"a\":1}"));
    EXPECT_NE(Read(folder / "list.rms"), "0{\"a\":1}");
    EXPECT_EQ(Text(utils_.LoadStringFromFile(folder, "list.rms", false)), "{\"a\":1}");

    ASSERT_TRUE(utils_.SaveStringToFile(false, folder, "list.rms", "{\"a\":2}"));
    // Comparing the whole file shows that the second save replaced the first text rather than
    // adding to it.
    EXPECT_EQ(Read(folder / "list.rms"), "0{\"a\":2}");

    // Missing files give an empty text, persistent or shipped.
    EXPECT_EQ(Text(utils_.LoadStringFromFile(folder, "missing.rms", false)), "");
    EXPECT_EQ(Text(utils_.LoadStringFromFile(files_.ContentFolder(), "missing.json", true)), "");

    // A damaged file is told apart from a missing one.
    Write(folder / "damaged.rms", "q@@@@");
    // "q" selects the scrambled form and "@@@@" has a valid length, so it is the characters
    // outside the Base64 alphabet that fail.
    const auto damaged = utils_.LoadStringFromFile(folder, "damaged.rms", false);
    ASSERT_FALSE(damaged);
    EXPECT_NE(damaged.error().where.find("damaged.rms"), std::string::npos)
        << damaged.error().Describe();

    // File names from outside never leave the folder.
    EXPECT_FALSE(utils_.SaveStringToFile(false, folder, "../escape.rms", "x"));
    EXPECT_FALSE(utils_.SaveStringToFile(false, folder, "sub/inner.rms", "x"));
    // The parent of the target folder, where "../escape.rms" would have landed.
    EXPECT_FALSE(Exists(files_.DataFolder() / "escape.rms"));
}

TEST_F(AssetBundlesUtilsTest, FolderHelpersReportWhatTheyDid) {
    const Path folder = files_.DataFolder() / "a" / "b";
    // Neither "a" nor "b" is made beforehand, so the parent has to be created too. The steps below
    // build on this tree and must keep their order.
    EXPECT_TRUE(AssetBundlesUtilsAbstract::CreateDirectory(folder));
    EXPECT_FALSE(AssetBundlesUtilsAbstract::CreateDirectory(folder));

    Write(folder / "f.bin", "x");
    EXPECT_TRUE(AssetBundlesUtilsAbstract::DeleteFile(folder / "f.bin"));
    EXPECT_FALSE(AssetBundlesUtilsAbstract::DeleteFile(folder / "f.bin"));

    const Path moved = files_.DataFolder() / "moved";
    Write(DataFile("a.meta"), "meta");
    // The flag removes "a.meta", the side file next to the old place; it is not moved along.
    EXPECT_TRUE(AssetBundlesUtilsAbstract::MoveDirectory(files_.DataFolder() / "a", moved, true));
    EXPECT_TRUE(std::filesystem::is_directory(moved / "b"));
    EXPECT_FALSE(Exists(DataFile("a.meta")));

    // A missing folder is not deleted, but its stray side file still goes.
    const Path gone = files_.DataFolder() / "gone";
    Write(DataFile("gone.meta"), "meta");
    EXPECT_FALSE(AssetBundlesUtilsAbstract::DeleteDirectory(gone, true));
    EXPECT_FALSE(Exists(DataFile("gone.meta")));
    // "moved" still holds "b", so this succeeds only if the contents are deleted as well.
    EXPECT_TRUE(AssetBundlesUtilsAbstract::DeleteDirectory(moved, false));
    EXPECT_FALSE(std::filesystem::exists(moved));
}

TEST_F(AssetBundlesUtilsTest, HashesAreLowerCaseMd5) {
    // Well-known digests, of the empty text here and of "abc" below, check the result against MD5
    // itself instead of against another call of the same code.
    EXPECT_EQ(AssetBundlesUtilsAbstract::GetStringMD5(""), "d41d8cd98f00b204e9800998ecf8427e");
    Write(DataFile("bundle"), "abc");
    EXPECT_EQ(AssetBundlesUtilsAbstract::GetFileMD5(DataFile("bundle")),
              "900150983cd24fb0d6963f7d28e17f72");
    // None rather than the digest of an empty text, so a missing file can't be mistaken for an
    // empty one.
    EXPECT_EQ(AssetBundlesUtilsAbstract::GetFileMD5(DataFile("missing")), std::nullopt);
}

TEST(AssetBundlesUtils, OnlyTwoHundredsAreSuccess) {
    // The pairs 199/200 and 299/300 fix both ends of the range as inclusive, and -666 is the value
    // of NoInternetReachabilityErrorCode().
    const struct {
        std::int64_t code;
        bool ok;
    } cases[] = {{std::numeric_limits<std::int64_t>::min(), false},
                 {-666, false},
                 {-1, false},
                 {0, false},
                 {100, false},
                 {199, false},
                 {200, true},
                 {204, true},
                 {299, true},
                 {300, false},
                 {404, false},
                 {std::int64_t{1} << 40, false}};
    for (const auto& c : cases) {
        // Streams the code because the loop sets no trace; a failure would otherwise not tell
        // which row it was.
        EXPECT_EQ(AssetBundlesUtilsAbstract::IsResponseCodeOK(c.code), c.ok) << c.code;
    }
}

TEST(AssetBundlesUtils, SizeSumsRefuseToWrap) {
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    // The largest sum that still fits: a equals UINT64_MAX - b, and the check refuses only a
    // greater a.
    EXPECT_EQ(AssetBundlesUtilsAbstract::CheckedAdd(kMax - 1, 1), kMax);
    EXPECT_EQ(AssetBundlesUtilsAbstract::CheckedAdd(kMax, 1), std::nullopt);
    // Each half is 2^63, so a wrapped sum would be 0 and look like an empty download.
    EXPECT_EQ(AssetBundlesUtilsAbstract::CheckedAdd(kMax / 2 + 1, kMax / 2 + 1), std::nullopt);

    // Runs to kMax - 10 after two sizes and to exactly kMax after the third; the 11 in the second
    // list goes one past it.
    const std::vector<std::uint64_t> fits = {10, kMax - 20, 10};
    const std::vector<std::uint64_t> wraps = {10, kMax - 20, 11};
    EXPECT_EQ(AssetBundlesUtilsAbstract::CheckedSizeSum(fits), kMax);
    EXPECT_EQ(AssetBundlesUtilsAbstract::CheckedSizeSum(wraps), std::nullopt);
    // No sizes is a valid total of 0, distinct from none.
    EXPECT_EQ(AssetBundlesUtilsAbstract::CheckedSizeSum({}), 0u);
}

}  // namespace
}  // namespace nomzo
