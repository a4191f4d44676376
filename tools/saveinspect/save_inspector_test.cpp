#include "tools/saveinspect/save_inspector.h"

#include <gtest/gtest.h>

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
    EXPECT_THROW(DecodeCodeVersion("abc"), InspectError);
}

}  // namespace
}  // namespace nomzo::saveinspect
