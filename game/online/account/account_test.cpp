/*
 * The fixture puts its own list, demand string and save counter behind the hooks of
 * AccountSavePort, so the tests can read what the account services store without a real progress
 * save. One group of tests drives the mandatory settings list directly, and another drives the
 * forced-update demand that is mirrored into it. The last follows the legal pages through a file
 * in the test's data folder, where resetting the singleton stands for restarting the app.
 */
#include <gtest/gtest.h>

#include "game/core/testing/save_test_support.h"
#include "game/online/account/force_update_manager.h"
#include "game/online/account/legal_manager.h"
#include "game/online/account/online_mandatory.h"

namespace nomzo {
namespace {

using S = EOnlineMandatorySettings;

// The account services over a stored list and demand of their own, as the
// player progress save holds them.
class AccountTest : public testing_support::SaveFolderTest {
protected:
    // The singletons go first, so that a test's first Instance() call builds them anew against
    // this fixture's fields.
    void SetUp() override {
        SaveFolderTest::SetUp();
        LegalManager::ResetForTests();
        ForceUpdateManager::ResetForTests();
        AccountSavePort& port = AccountSavePort::Get();
        port.mandatorySettings = [this] { return &stored_; };
        port.forceUpdateVersion = [this] { return &demand_; };
        port.save = [this] { ++saves_; };
    }
    void TearDown() override {
        LegalManager::ResetForTests();
        ForceUpdateManager::ResetForTests();
        SaveFolderTest::TearDown();
    }
    // Copies setting and version from the required table, so the list starts out matching it row
    // for row.
    void StoreAllValid() {
        for (const MandatorySettingData& row : OnlineMandatory::RequiredTable()) {
            stored_.push_back({row.s, row.v});
        }
    }

    std::vector<RMSMandatorySettingData> stored_;
    std::string demand_;
    int saves_ = 0;
};

TEST_F(AccountTest, AllSettingsValidDropsTheUnknownEntries) {
    StoreAllValid();
    // 42 is in no row of the table. The check itself removes it, which is why the size is compared
    // after the call.
    stored_.push_back({42, 1});
    EXPECT_TRUE(OnlineMandatory::AreMandatorySettingsOK());
    EXPECT_EQ(stored_.size(), OnlineMandatory::RequiredTable().size());

    // The index relies on the table keeping PLAYER_OFFERS in its third row. Losing one row fails
    // its own group and the overall check, but no other group.
    stored_.erase(stored_.begin() + 2);  // PLAYER_OFFERS
    EXPECT_FALSE(OnlineMandatory::AreMandatorySettingsOK());
    EXPECT_FALSE(OnlineMandatory::IsGroupValid(EOnlineMandatorySettingsGroups::PLAYER));
    EXPECT_TRUE(OnlineMandatory::IsGroupValid(EOnlineMandatorySettingsGroups::MAZES));
}

TEST_F(AccountTest, InvalidatingAppendsAVersionZeroAndSaves) {
    OnlineMandatory::InvalidateSetting(S::PLAYER_PID);
    ASSERT_EQ(stored_.size(), 1u);
    EXPECT_EQ(stored_[0].s, 1);
    EXPECT_EQ(stored_[0].v, 0);
    EXPECT_EQ(saves_, 1);
    OnlineMandatory::AddValidSetting(S::PLAYER_PID);
    EXPECT_TRUE(OnlineMandatory::IsSettingValid(S::PLAYER_PID));
    EXPECT_EQ(saves_, 1) << "making a setting valid does not save";
}

TEST_F(AccountTest, ADemandForAnOlderVersionIsLiftedAndOneStillToShowStays) {
    // Only inequality with the running version counts, not which of the two is newer.
    demand_ = "0.0.1-old";
    ForceUpdateManager& update = ForceUpdateManager::Instance();
    update.CheckForceUpdate();
    EXPECT_TRUE(demand_.empty());
    EXPECT_FALSE(update.IsForceUpdateActive());

    // No menus: the popup is still to come, so an answer without an error
    // code leaves the demand.
    update.SetForceUpdate(true);
    EXPECT_FALSE(demand_.empty());
    EXPECT_TRUE(update.IsForceUpdateActive());
    // The popup was never set, so this call returns early and the demand stored above survives it.
    update.SetForceUpdate(false);
    EXPECT_FALSE(demand_.empty());
    EXPECT_TRUE(update.IsForceUpdateActive());
    EXPECT_FALSE(update.WasPageSet());
}

TEST_F(AccountTest, AFirstRunAsksForTheLegalPagesAndKeepsTheConsentOverARestart) {
    LegalManager& legal = LegalManager::Instance();
    EXPECT_TRUE(legal.ForceShowEula());
    EXPECT_TRUE(Exists(DataFile("legal.qzh"))) << "a new legal save is written at once";

    LegalData data;
    data.eula = "https://example.org/eula";
    EulaElement_ReceivedData page;
    // Both pages carry id 5, so approving the two in turn must leave a single approval.
    page.id = 5;
    data.legal = {page, page};
    legal.RefreshLegalData(&data);
    legal.StartEulaPage();
    ASSERT_NE(legal.CurrentEula(), nullptr);
    EXPECT_FALSE(legal.IsLastEula());
    legal.SetNextEula();
    EXPECT_TRUE(legal.IsLastEula());
    legal.SetNextEula();
    ASSERT_EQ(legal.GetApprovedEulas().size(), 1u) << "one approval per id";
    EXPECT_EQ(legal.GetApprovedEulas()[0].id, 5);

    // Dropping the instance forces the next one to read the legal save, which proves that link and
    // approvals were written.
    LegalManager::ResetForTests();
    LegalManager& again = LegalManager::Instance();
    EXPECT_EQ(again.EulaLink(), "https://example.org/eula");
    ASSERT_EQ(again.GetApprovedEulas().size(), 1u) << "kept until a login sent it";
    again.RefreshLegalData(nullptr);
    EXPECT_FALSE(again.ForceShowEula());
    again.ClearApprovedEulas();
    // A second restart shows that clearing the approvals was saved too, and that the consent does
    // not depend on them.
    LegalManager::ResetForTests();
    EXPECT_FALSE(LegalManager::Instance().ForceShowEula());
    EXPECT_TRUE(LegalManager::Instance().GetApprovedEulas().empty());
}

}  // namespace
}  // namespace nomzo
