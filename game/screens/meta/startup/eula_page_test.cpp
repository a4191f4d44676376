/*
 * Checks the rule that consent is given by ticking, with a real page and the real legal manager
 * wired together in code. The fixture builds the page, ShowFirstPage feeds the manager two pages
 * and hands the current one to the screen, and the tests then call the page's click handlers
 * directly. Results are read on both sides: button and arrow state on the page, approved pages and
 * the current page in the manager.
 */
#include "game/screens/meta/startup/eula_page.h"

#include <gtest/gtest.h>

#include "game/core/testing/save_test_support.h"
#include "game/menus/testing/menu_test_fixture.h"
#include "game/online/account/legal_manager.h"

namespace nomzo {
namespace {

using State = ButtonRelease::EState;

// A legal page screen built in code over a data folder of its own, fed by
// the legal manager with two pages.
class EulaPageTest : public testing::MenuTest {
protected:
    EulaPageTest() {
        LegalManager::ResetForTests();

        // The root stays inactive until the handles below are set, so the page is activated with
        // its button, box, arrow and mark already in place. The text and panel handles stay empty,
        // so these tests also need the page to work without them.
        kiln::GameObject* root = kiln::GameObject::Create("Eula");
        root->SetActive(false);
        page_ = root->AddComponent<EulaPage>();
        page_->m_pCheckBtn = Child(root, "Check")->AddComponent<ButtonRelease>();
        page_->m_pPlayButton = Child(root, "Play")->AddComponent<ButtonRelease>();
        page_->m_pArrowPointer = Child(root, "Arrow");
        page_->m_pCheckMark = Child(root, "Mark");
        root->SetActive(true);
    }
    ~EulaPageTest() override { LegalManager::ResetForTests(); }

    static kiln::GameObject* Child(kiln::GameObject* parent, const char* name) {
        return kiln::GameObject::Create(name, &parent->transform());
    }

    // Shows the legal manager's first page of two: with or without a box.
    void ShowFirstPage(const std::string& checkbox) {
        LegalData data;
        EulaElement_ReceivedData first;
        first.id = 1;
        first.checkbox = checkbox;
        EulaElement_ReceivedData second;
        second.id = 2;
        data.legal = {first, second};
        // The order matters: the manager needs the data before it can start the page, and
        // CurrentEula is only then the page to pass to Init.
        LegalManager& legal = LegalManager::Instance();
        legal.RefreshLegalData(&data);
        legal.StartEulaPage();
        page_->Init(legal.CurrentEula());
        Frame();
    }

    State Play() const { return page_->m_pPlayButton->m_eState; }
    bool Arrow() const { return page_->m_pArrowPointer->activeSelf(); }
    static std::size_t Approved() { return LegalManager::Instance().GetApprovedEulas().size(); }

    // As a member it is built before the constructor's body and destroyed after the destructor's,
    // so both resets of the legal manager run while this folder scope is in place.
    testing_support::SaveFolderScope saves_{"nomzo-eula"};
    EulaPage* page_ = nullptr;
};

TEST_F(EulaPageTest, APageWithACheckBoxIsAcceptedOnlyOnceTicked) {
    ShowFirstPage("I have read them");
    EXPECT_EQ(Play(), State::DISABLED_INTERACTABLE) << "grey until the box is ticked";
    EXPECT_FALSE(Arrow());

    // The handler is called directly, past the grey button, so the refusal has to come from the
    // page itself.
    page_->OnPLayButtonClick();
    EXPECT_EQ(Approved(), 0u) << "an unticked page records no consent";
    EXPECT_TRUE(Arrow()) << "the arrow points at the box";
    EXPECT_EQ(LegalManager::Instance().CurrentEula()->id, 1);

    page_->OnCheckButtonClick();
    EXPECT_EQ(Play(), State::ENABLED);
    EXPECT_FALSE(Arrow());
    page_->OnCheckButtonClick();
    EXPECT_EQ(Play(), State::DISABLED_INTERACTABLE) << "unticking takes the consent back";

    // This is the third click on the box: ticked, unticked, ticked again.
    page_->OnCheckButtonClick();
    page_->OnPLayButtonClick();
    ASSERT_EQ(Approved(), 1u);
    EXPECT_EQ(LegalManager::Instance().GetApprovedEulas()[0].id, 1);
    EXPECT_EQ(LegalManager::Instance().CurrentEula()->id, 2);
}

TEST_F(EulaPageTest, APageWithoutACheckBoxPlaysAtOnce) {
    ShowFirstPage("");
    EXPECT_EQ(Play(), State::ENABLED);
    EXPECT_FALSE(page_->m_pCheckBtn->gameObject().activeSelf());
    page_->OnPLayButtonClick();
    EXPECT_EQ(Approved(), 1u);
}

}  // namespace
}  // namespace nomzo
