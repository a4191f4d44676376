#include "tools/saveinspect/save_inspector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/saves/security.h"
#include "game/core/testing/save_test_support.h"

namespace nomzo::saveinspect {
namespace {

using SaveInspectorTest = testing_support::SaveFolderTest;

TEST_F(SaveInspectorTest, KindComesFromTheNameOrTheOption) {
    EXPECT_EQ(&KindOf("/any/where/mazes.qzh"), &kRMSMazesFile);
    EXPECT_EQ(&KindOf("settings.qzh.bad"), &kRMSSettingsFile);
    EXPECT_EQ(&KindOf("copy.txt", "RMSEventsORV"), &kRMSEventsORVFile);
    EXPECT_THROW(KindOf("copy.txt"), InspectError);
}

TEST_F(SaveInspectorTest, WhatItWritesTheGameReadsAndBack) {
    const std::string json = R"({"VER":3,"nCoins":12})";
    for (const bool enciphered : {true, false}) {
        const std::string content = EncodeSave(json, kRMSPlayerProgressFile, enciphered);
        EXPECT_EQ(content.front(), enciphered ? '1' : '0');
        const auto payload = RMSEnvelope::Decode(content, kRMSPlayerProgressFile.securityType);
        ASSERT_TRUE(payload && *payload);
        EXPECT_EQ(**payload, json);

        const Decoded decoded = DecodeSave(content, kRMSPlayerProgressFile);
        EXPECT_EQ(decoded.enciphered, enciphered);
        EXPECT_EQ(decoded.json, "{\n    \"VER\": 3,\n    \"nCoins\": 12\n}");
    }
    EXPECT_EQ(CheckRecord(json, kRMSPlayerProgressFile), "");
    EXPECT_NE(CheckRecord(json, kRMSMazesFile), "");
}

TEST_F(SaveInspectorTest, RefusesWhatIsNotARecord) {
    EXPECT_THROW(EncodeSave("[1]", kRMSMazesFile, true), InspectError);
    EXPECT_THROW(DecodeSave("0", kRMSMazesFile), InspectError);
    EXPECT_THROW(DecodeSave("1!!", kRMSMazesFile), InspectError);
    EXPECT_THROW(DecodeSave("0{", kRMSMazesFile), InspectError);
}

TEST_F(SaveInspectorTest, CodeVersionRoundTrip) {
    EXPECT_EQ(DecodeCodeVersion(EncodeCodeVersion("1.2.3") + "\n"), "1.2.3");
}

TEST_F(SaveInspectorTest, RefusesACodeVersionTheGameWouldNotRead) {
    // Enciphered with the right set, but not a version text: another
    // release's file, or noise.
    const std::string noise = Security::AES_Encrypt(ESecurityType::VERSION_CODE_SAVE,
                                                    std::string("\x01\x02\xff binary", 10))
                                  .value();
    struct Case {
        std::string content;
        const char* problem;
    };
    for (const Case& c : std::vector<Case>{{"", "empty"},
                                           {"\r\n", "empty"},
                                           {"abc", "cannot be deciphered"},
                                           {noise, "version text"}}) {
        try {
            DecodeCodeVersion(c.content);
            ADD_FAILURE() << "read: " << c.content;
        } catch (const InspectError& error) {
            EXPECT_NE(std::string(error.what()).find(c.problem), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace nomzo::saveinspect
