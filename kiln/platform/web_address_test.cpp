/*
 * Tests the address check with a table and the opening through a launcher that only records, so no
 * browser starts. The launcher is shared by the whole process, so the test that installs one also
 * removes it.
 */
#include "kiln/platform/web_address.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kiln {
namespace {

TEST(WebAddressTest, OnlyAbsoluteHttpsAddressesCount) {
    struct Case {
        const char* address;
        bool safe;
    };
    const Case cases[] = {
        {"https://example.org", true},
        {"HTTPS://example.org/legal?lang=en#top", true},
        {"https://example.org:8443/a%20b", true},
        {"http://example.org", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://user@example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--help", false},
        {"https://-x.org", false},
        {"https://example.org:", false},
        {"https://exam;ple.org", false},
        {"/relative/path", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsSafeWebAddress(c.address), c.safe) << c.address;
}

TEST(WebAddressTest, TheLauncherSeesOnlySafeAddresses) {
    std::vector<std::string> launched;
    // Holds a reference to the local vector, so it must be taken out before the test returns.
    SetWebAddressLauncher([&launched](const std::string& a) -> Expected<void> {
        launched.push_back(a);
        return {};
    });
    EXPECT_TRUE(OpenWebAddress("https://example.org/terms"));
    // The spaces cause the refusal; a ';' is allowed in a path.
    const Expected<void> refused = OpenWebAddress("https://example.org/x; rm -rf ~");
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().what.find("not an absolute https address"), std::string::npos);
    EXPECT_FALSE(OpenWebAddress("ftp://example.org"));
    SetWebAddressLauncher(nullptr);
    // Of the three calls, only the first reached the launcher.
    EXPECT_EQ(launched, std::vector<std::string>{"https://example.org/terms"});
}

}  // namespace
}  // namespace kiln
