/*
 * Pins the save file format byte for byte, and the load and save rules of RMSBase, through a file
 * object that logs its hook calls. The cases put raw content on disk or save through the object,
 * then compare the bytes, the record and the order of the hooks. One case checks the cipher
 * against outside reference values; others use it to build and read files. The last case holds
 * table-driven file objects against their entries.
 */
#include "game/core/saves/rms_base.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/saves/rms_files.h"
#include "game/core/saves/security.h"
#include "game/core/testing/save_test_support.h"

namespace nomzo {

struct TestRMSData : RMSBaseData {
    int nScore = 0;
    std::string sName;
};
// VER is written first and these fields follow in this order, as in kRecordJson; another order
// would change both enciphered references.
KILN_RECORD_DERIVED(TestRMSData, RMSBaseData, nScore, sName)

namespace {

// Reference values, made once outside this code with the test settings:
//   key  = python3 hashlib.pbkdf2_hmac('sha1', password, salt, 1000, 16 or 32)
//   data = text padded with NUL bytes to a multiple of 16
//   printf data | openssl enc -e -aes-{128,256}-cbc -K <key hex> -iv <vector hex> -nopad
//     | base64 -w0
constexpr std::string_view kRecordJson = R"({"VER":1,"nScore":42,"sName":"nomzo"})";
// The 37 characters of kRecordJson pad to 48 bytes, three cipher blocks, which Base64 turns into
// 64 characters without any "=".
constexpr std::string_view kRecordDefault =
    "DzfAGT+QQ7TmmW2gGEseterJe5IJj68JOH1UGOV9H2ikCvm8AGs2cOMCqA3ZEBJP";
constexpr std::string_view kRecordGameplay =
    "sgqx2I3uV+pdmCYBQkd5WgYOah9637VzJ8DrnxBCNqZBdcKyVKDQU3uor0LKpTrc";
constexpr std::string_view kSixteenBytes = "0123456789abcdef";
constexpr std::string_view kSixteenBytesGameplay = "bxyQ7ap2IPldB1X+0mBhNQ==";
// printf nomzo | openssl dgst -md5, upper-cased.
constexpr std::string_view kMd5OfNomzo = "BC872A55A13B6129951F6BCC145C4EF8";

// A file object whose version and cipher a case can set before Load or Save, since the overrides
// read the fields when called. The log in calls shows which hooks ran and in what order.
class TestRMS : public RMSBase<TestRMSData> {
public:
    int version = 1;
    ESecurityType type = ESecurityType::GAMEPLAY_SAVE;
    bool secure = true;
    int firstInits = 0;
    int afterLoads = 0;
    std::vector<std::string> calls;

    int getCurrentVersion() const override { return version; }
    std::string getRMSName() const override { return RMSPath("test.qzh"); }
    // Replaces the base answer, which depends on the Hacks switch, so the cases decide for
    // themselves whether to encipher.
    bool useSecurity() const override { return secure; }
    ESecurityType getSecurityType() const override { return type; }
    void CheckRMSVersion() override {
        calls.push_back("check");
        RMSBase::CheckRMSVersion();
    }
    void FirstInit() override {
        calls.push_back("first");
        ++firstInits;
        // Load has already made the record when this runs. The name marks it as a first-time
        // record; one replaced by the version check has an empty name.
        pRMSData->sName = "fresh";
    }
    void AfterLoad() override { calls.push_back("after"); }
    void PrepareSave() override { calls.push_back("prepare"); }
};

using Calls = std::vector<std::string>;

class RMSBaseTest : public testing_support::SaveFolderTest {
protected:
    // These two names must match TestRMS::getRMSName and the same name with kSetAsideSuffix added.
    Path File() { return DataFile("test.qzh"); }
    Path SetAside() { return DataFile("test.qzh.bad"); }
};

TEST_F(RMSBaseTest, CipherMatchesTheReferenceForBothKeyLengths) {
    EXPECT_EQ(Security::AES_Encrypt(ESecurityType::DEFAULT, kRecordJson).value(), kRecordDefault);
    EXPECT_EQ(Security::AES_Encrypt(ESecurityType::GAMEPLAY_SAVE, kRecordJson).value(),
              kRecordGameplay);
    // The 11 NUL bytes that padded the 37 characters to 48 must be gone again after deciphering.
    EXPECT_EQ(Security::AES_Decrypt(ESecurityType::DEFAULT, kRecordDefault).value(), kRecordJson);
    EXPECT_EQ(Security::AES_Decrypt(ESecurityType::GAMEPLAY_SAVE, kRecordGameplay).value(),
              kRecordJson);

    // A whole block gets no padding block of its own.
    EXPECT_EQ(Security::AES_Encrypt(ESecurityType::GAMEPLAY_SAVE, kSixteenBytes).value(),
              kSixteenBytesGameplay);
    EXPECT_EQ(Security::AES_Decrypt(ESecurityType::GAMEPLAY_SAVE, kSixteenBytesGameplay).value(),
              kSixteenBytes);

    EXPECT_EQ(Security::MD5("nomzo"), kMd5OfNomzo);
}

TEST_F(RMSBaseTest, DecryptRefusesWhatIsNotWholeBase64Blocks) {
    // Three ways to fail: characters outside the Base64 alphabet, eight characters that decode to
    // 5 bytes instead of a multiple of 16, and a good block with a space inside, which shows that
    // whitespace is not skipped.
    for (const std::string_view text : {"not base64!", "AAAAAAA=", "bxyQ7ap2IPldB1X+0mBh NQ=="}) {
        EXPECT_FALSE(Security::AES_Decrypt(ESecurityType::DEFAULT, text)) << text;
    }
}

TEST_F(RMSBaseTest, SaveWritesTheReferenceBytesAndLoadsThemBack) {
    TestRMS rms;
    rms.pRMSData = std::make_unique<TestRMSData>();
    rms.pRMSData->nScore = 42;
    rms.pRMSData->sName = "nomzo";
    // VER is still -666 here. Save sets it to version 1 before writing, which the reference text
    // needs.
    ASSERT_TRUE(rms.Save());
    const std::string first = Read(File());
    EXPECT_EQ(first, "1" + std::string(kRecordGameplay));

    // Nothing random goes into a save: unchanged, it writes the same bytes.
    ASSERT_TRUE(rms.Save());
    EXPECT_EQ(Read(File()), first);

    TestRMS loaded;
    loaded.Load(true);
    ASSERT_NE(loaded.pRMSData, nullptr);
    EXPECT_EQ(loaded.pRMSData->VER, 1);
    EXPECT_EQ(loaded.pRMSData->nScore, 42);
    EXPECT_EQ(loaded.pRMSData->sName, "nomzo");
    // The file was usable, so there is no "first", and no "prepare" either because Load did not
    // save.
    EXPECT_EQ(loaded.calls, (Calls{"check", "after"}));
}

TEST_F(RMSBaseTest, PlainFileIsReadByAnEncipheringObjectAndWrittenBackEnciphered) {
    Write(File(), "0" + std::string(kRecordJson));
    TestRMS rms;
    // The "0" marker alone decides that the file is read as plain text; this type only picks the
    // cipher for the Save below.
    rms.type = ESecurityType::DEFAULT;
    rms.Load(true);
    ASSERT_NE(rms.pRMSData, nullptr);
    EXPECT_EQ(rms.pRMSData->nScore, 42);
    EXPECT_EQ(Read(File()), "0" + std::string(kRecordJson)) << "loading alone writes nothing";

    ASSERT_TRUE(rms.Save());
    EXPECT_EQ(Read(File()), "1" + std::string(kRecordDefault));
}

TEST_F(RMSBaseTest, WithoutCipherTheFileIsPlainJson) {
    for (const bool secure : {false, true}) {
        TestRMS rms;
        rms.secure = secure;
        // Each round meets just one of the two conditions in Encode for plain output: first
        // useSecurity is false with a real cipher type, then it is true with type NONE.
        rms.type = secure ? ESecurityType::NONE : ESecurityType::GAMEPLAY_SAVE;
        rms.pRMSData = std::make_unique<TestRMSData>();
        rms.pRMSData->nScore = 42;
        rms.pRMSData->sName = "nomzo";
        ASSERT_TRUE(rms.Save());
        EXPECT_EQ(Read(File()), "0" + std::string(kRecordJson));
    }
}

TEST_F(RMSBaseTest, VersionRule) {
    // An empty object: constructor defaults, VER -666, which the check makes
    // current; the record is kept and nothing is saved.
    Write(File(), "0{}");
    TestRMS rms;
    rms.version = 3;
    rms.Load(true);
    ASSERT_NE(rms.pRMSData, nullptr);
    EXPECT_EQ(rms.pRMSData->VER, 3);
    // Even an empty object parses into a record, so Load takes the branch that skips FirstInit.
    EXPECT_EQ(rms.firstInits, 0);
    EXPECT_EQ(Read(File()), "0{}");

    // An older version is dropped whole, without FirstInit and without a save.
    const std::string older = "0" + std::string(R"({"VER":2,"nScore":42,"sName":"nomzo"})");
    Write(File(), older);
    TestRMS newer;
    newer.version = 3;
    newer.Load(true);
    ASSERT_NE(newer.pRMSData, nullptr);
    EXPECT_EQ(newer.pRMSData->VER, 3);
    // Score 0 and an empty name are the defaults of a new TestRMSData; "fresh" here would mean
    // that FirstInit had run.
    EXPECT_EQ(newer.pRMSData->nScore, 0);
    EXPECT_EQ(newer.pRMSData->sName, "");
    EXPECT_EQ(newer.firstInits, 0);
    EXPECT_EQ(Read(File()), older);
}

TEST_F(RMSBaseTest, ContentThatCountsAsMissingGivesAFreshSavedRecord) {
    // Three NULs pad to one block of NULs. Deciphering strips them all, and Decode reports the
    // empty payload as missing instead of passing empty text to the JSON reader.
    const std::string nulsOnly =
        "1" + Security::AES_Encrypt(ESecurityType::GAMEPLAY_SAVE, std::string(3, '\0')).value();
    const struct {
        const char* what;
        std::optional<std::string> content;
    } cases[] = {
        {"no file", std::nullopt},     {"empty file", ""},
        {"plain marker alone", "0"},   {"cipher marker alone", "1"},
        {"payload of NULs", nulsOnly},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the file saved by the round before, so a row without content really has none
        // wherever it stands in the list.
        kiln::Files::DeleteFile(File());
        if (c.content) Write(File(), *c.content);

        TestRMS peek;
        // Load(false) returns before the version check and the hooks, so the file exists
        // afterwards just when the row wrote one.
        peek.Load(false);
        EXPECT_EQ(peek.pRMSData, nullptr);
        EXPECT_TRUE(peek.calls.empty());
        EXPECT_EQ(Exists(File()), c.content.has_value());

        TestRMS rms;
        rms.Load(true);
        ASSERT_NE(rms.pRMSData, nullptr);
        // FirstInit sees VER at -666, the check then makes it 1, Save adds "prepare", and
        // AfterLoad comes last, with the file already written.
        EXPECT_EQ(rms.calls, (Calls{"first", "check", "prepare", "after"}));
        EXPECT_EQ(rms.pRMSData->VER, 1);
        EXPECT_EQ(rms.pRMSData->sName, "fresh");
        const std::string saved = Read(File());
        ASSERT_FALSE(saved.empty());
        EXPECT_EQ(saved.front(), '1');
        EXPECT_EQ(Security::AES_Decrypt(ESecurityType::GAMEPLAY_SAVE, saved.substr(1)).value(),
                  R"({"VER":1,"nScore":0,"sName":"fresh"})");
        // Missing content is not damage, so nothing is moved aside.
        EXPECT_FALSE(Exists(SetAside()));
    }
}

TEST_F(RMSBaseTest, DamagedFileIsSetAsideAndReplaced) {
    std::string otherSettings;
    {
        // The inner block ends the scoped settings before any file object runs, so this content is
        // enciphered under one password and read under another. The row only needs the load to
        // fail, in the cipher or in the JSON reader.
        GameSettings settings = testing_support::TestSettings();
        settings.cipherSettings[1].password = "another-password-of-32-chars-xxx";
        GameSettings::Scoped scoped(settings);
        otherSettings =
            "1" + Security::AES_Encrypt(ESecurityType::GAMEPLAY_SAVE, kRecordJson).value();
    }
    const struct {
        const char* what;
        std::string content;
    } cases[] = {
        {"not Base64", "1not base64!"},
        {"not whole blocks", "1AAAAAAA="},
        {"other cipher settings", otherSettings},
        {"not JSON", "0{\"VER\":1,"},
        {"not an object", "0[1,2]"},
        {"a field of the wrong type", R"(0{"VER":1,"nScore":"many"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // With an older set-aside file in place, the check of its content below also proves that
        // SetAside replaces it.
        Write(SetAside(), "an older damaged file");
        Write(File(), c.content);

        // A peek changes nothing on disk.
        TestRMS peek;
        peek.Load(false);
        EXPECT_EQ(peek.pRMSData, nullptr);
        EXPECT_EQ(Read(File()), c.content);

        // Started after the peek, so the warning found below comes from Load(true).
        kiln::Log::Capture log(kiln::LogLevel::Warning);
        TestRMS rms;
        rms.Load(true);
        ASSERT_NE(rms.pRMSData, nullptr);
        EXPECT_EQ(rms.firstInits, 1);
        EXPECT_EQ(rms.pRMSData->sName, "fresh");
        EXPECT_EQ(Read(SetAside()), c.content) << "the damaged file is kept beside, whole";
        EXPECT_EQ(Read(File()).front(), '1');
        EXPECT_TRUE(log.Sink().Contains("test.qzh", kiln::LogLevel::Warning));

        // And the next launch starts cleanly from the fresh file.
        TestRMS next;
        next.Load(true);
        // No FirstInit ran on this object, so the name "fresh" must have come from the file.
        EXPECT_EQ(next.firstInits, 0);
        EXPECT_EQ(next.pRMSData->sName, "fresh");
    }
}

TEST_F(RMSBaseTest, FailedSaveKeepsThePreviousFile) {
    TestRMS rms;
    rms.Load(true);
    const std::string before = Read(File());
    rms.pRMSData->nScore = 7;
    // Returning false makes the write fail before the new content takes the place of the old file.
    kiln::Files::SetBeforeCommitHook([](const Path&) { return false; });
    kiln::Log::Capture log(kiln::LogLevel::Warning);
    EXPECT_FALSE(rms.Save());
    // The hook is set through a static call and would outlive this case, failing later saves. The
    // check above is an EXPECT, which does not leave the function before this reset.
    kiln::Files::SetBeforeCommitHook(nullptr);
    EXPECT_EQ(Read(File()), before);
    EXPECT_TRUE(log.Sink().Contains("not written"));
}

TEST_F(RMSBaseTest, SaveWithoutRecordAndDeleteOfNothingDoNothing) {
    TestRMS rms;
    EXPECT_TRUE(rms.Save());
    EXPECT_FALSE(Exists(File()));
    // Save returned before PrepareSave, so not even "prepare" was logged.
    EXPECT_TRUE(rms.calls.empty());
    rms.Delete("nothing there");

    rms.Load(true);
    ASSERT_TRUE(Exists(File()));
    rms.Delete("account change");
    EXPECT_EQ(rms.pRMSData, nullptr);
    EXPECT_FALSE(Exists(File()));
}

// The achievements' file object lives above core; its table entry is
// checked here through a plain file object over the same entry.
struct TableTestData : RMSBaseData {};
// Adds no fields, as only the table entries are under test; one record type then serves three
// files.
KILN_RECORD_DERIVED(TableTestData, RMSBaseData)
using RMSAchievements = RMSTableFile<TableTestData, kRMSAchievementsFile>;
using RMSMazes = RMSTableFile<TableTestData, kRMSMazesFile>;
using RMSLeaderborards = RMSTableFile<TableTestData, kRMSLeaderborardsFile>;

template <typename File>
void ExpectTableEntry(const RMSFileInfo& info) {
    SCOPED_TRACE(std::string(info.objectName));
    File file;
    EXPECT_EQ(std::filesystem::path(file.getRMSName()).filename(), info.fileName);
    EXPECT_EQ(file.getSecurityType(), info.securityType);
    EXPECT_EQ(file.getCurrentVersion(), info.version);
    EXPECT_TRUE(file.useSecurity());
    // Comparing addresses demands the very entry passed in, not an equal copy, whether it is
    // looked up by file name or by object name.
    EXPECT_EQ(FindRMSFile(info.fileName), &info);
    EXPECT_EQ(FindRMSFile(info.objectName), &info);
}

TEST_F(RMSBaseTest, TheFilesFollowTheirTable) {
    ExpectTableEntry<RMSAchievements>(kRMSAchievementsFile);
    ExpectTableEntry<RMSLeaderborards>(kRMSLeaderborardsFile);
    ExpectTableEntry<RMSMazes>(kRMSMazesFile);
    ExpectTableEntry<RMSLegal>(kRMSLegalFile);
    ExpectTableEntry<RMSEventsORV>(kRMSEventsORVFile);
    // The lookup does not match on a prefix: a set-aside name finds no entry.
    EXPECT_EQ(FindRMSFile("achievements.qzh.bad"), nullptr);

    // A damaged file is set aside as "<name>.bad" and the game carries on
    // with a fresh one.
    Write(DataFile("achievements.qzh"), "1garbage");
    RMSAchievements achievements;
    achievements.Load(true);
    EXPECT_EQ(Read(DataFile("achievements.qzh.bad")), "1garbage");
    // The fresh record starts at -666; the 2 comes from the version in the table entry, not from
    // the base default of 1.
    EXPECT_EQ(achievements.pRMSData->VER, 2);
}

}  // namespace
}  // namespace nomzo
