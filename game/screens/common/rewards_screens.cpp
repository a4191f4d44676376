/*
 * Fills the reward widgets and the opened chest screen with texts, amounts and pictures, and
 * passes the claim on when that screen is dismissed. The screen has three fillings: a classic
 * chest, an ended tournament and an old player's first login. Each begins with Init, which hides
 * the optional parts, then shows the ones it needs and stores an event id. The collect button is
 * set up later, in Tick, when m_bRefreshUI asks for it, and OnDismiss uses the stored id to choose
 * where the claim goes. RewardsRecap works apart from this screen and builds its rows over several
 * frames in a routine.
 */
#include "game/screens/common/rewards_screens.h"

#include "game/core/base/logic_event_manager.h"
#include "game/core/base/utils.h"
#include "game/core/data/editor_data.h"
#include "game/core/data/global_data_manager.h"
#include "game/menus/menu_manager.h"
#include "game/progression/economy_manager.h"
#include "game/progression/player_progress_manager.h"
#include "game/round/hud/classic_checkpoints.h"
#include "game/screens/common/common_widgets.h"
#include "kiln/core/engine.h"
#include "kiln/core/game_object.h"
#include "kiln/services/log.h"
#include "kiln/ui/ui_effects.h"

namespace nomzo {

// The field names here are the ones templates use to fill the component, so renaming a member also
// means changing the data that names it.
KILN_REGISTER_COMPONENT(Safe, kiln::Component) {
    KILN_FIELD(m_pSafeBase);
    KILN_FIELD(m_pSafeDoorClosed);
    KILN_FIELD(m_pSafeDoorOpened);
    KILN_FIELD(m_pWheelBase);
    KILN_FIELD(m_pWheelTop);
    KILN_FIELD(m_pWheelHandle1);
    KILN_FIELD(m_pWheelHandle2);
    KILN_FIELD(m_pWheelHandle3);
    KILN_FIELD(m_pWheelHandle4);
    KILN_FIELD(m_arrSafeSprites);
    KILN_METHOD(Open);
}
KILN_REGISTER_COMPONENT(SafeReward, kiln::Component) {
    KILN_FIELD(m_pTxtRewardAmmount);
}
KILN_REGISTER_COMPONENT(Reward, kiln::Component) {
    KILN_FIELD(m_pRewardImg);
    KILN_FIELD(m_pRewardOutlineImg);
    KILN_FIELD(m_pRewardObjectPref);
    KILN_FIELD(m_pRewardAmountTxt);
}
KILN_REGISTER_COMPONENT(RewardItemRecap, kiln::Component) {
    KILN_FIELD(m_pImgReward);
    KILN_FIELD(m_pTxtAmount);
}
KILN_REGISTER_COMPONENT(RewardsRecap, kiln::Component) {
    KILN_FIELD(m_pPrefParentRewardItem);
    KILN_FIELD(m_pPrefRewardItem);
}
// The collect button and the safe's amount widget are reached through their holders,
// m_pCollectButtonPref and m_pSafePref. The handles m_pCollectButton and m_pSafe are not listed
// because PreInitAllPrefabInstances fills them.
KILN_REGISTER_COMPONENT(SafeRewardsReceivedMenu, MenuScreen) {
    KILN_FIELD(m_pTxtTile);
    KILN_FIELD(m_pTitleExtraSpace);
    KILN_FIELD(m_pMedal);
    KILN_FIELD(m_pMedalOutline);
    KILN_FIELD(m_pRewardsTopTxt);
    KILN_FIELD(m_pRewardsBottomTxt);
    KILN_FIELD(m_arrBottomTextObjects);
    KILN_FIELD(m_pSafePref);
    KILN_FIELD(m_pCollectButtonPref);
    KILN_FIELD(m_pCollectButtonColor);
    KILN_METHOD(Claim);
}

// A component needs both its block above and a place in this list; with the block alone this call
// would not register it.
void RegisterRewardsScreensTypes() {
    kiln::RegisterComponents<Safe, SafeReward, Reward, RewardItemRecap, RewardsRecap,
                             SafeRewardsReceivedMenu>();
}

namespace {

// A medal's pictures (registry list tournamentMedalsSpriteMenuAssocList).
struct MedalSprites {
    // Compared with the medal number of a tournament event, so it follows the same numbering as
    // MedalNameKey: 11, 12 and 13.
    int m_eType = 0;
    std::string m_Sprite;
    std::string m_SpriteOutline;
};
KILN_RECORD(MedalSprites, m_eType, m_Sprite, m_SpriteOutline)

const MedalSprites* FindMedalSprites(int medalType) {
    // The result points into the registry's own list and must not be kept beyond it. A missing
    // registry, list or entry gives null, and with duplicate types the first entry wins.
    GlobalDataManager* registry = GlobalDataManager::Instance();
    EditorData* data =
        registry != nullptr ? registry->tournamentMedalsSpriteMenuAssocList.get() : nullptr;
    const auto* list = data != nullptr ? data->As<std::vector<MedalSprites>>() : nullptr;
    if (list == nullptr) return nullptr;
    for (const MedalSprites& entry : *list) {
        if (entry.m_eType == medalType) return &entry;
    }
    return nullptr;
}

// An unknown name leaves the image with the sprite it already has instead of clearing it.
void SetSprite(kiln::Image* image, const std::string& name) {
    if (image == nullptr) return;
    if (auto sprite = SpriteNamed(name)) image->SetSprite(std::move(sprite));
}

// Counts only the TOKEN currency in the bundle, so other items in it do not show up in the amount.
// A bundle id of 0 means no bundle and gives 0, as do an unknown id and a missing bundle manager.
int BundleTokens(std::int64_t bundleId) {
    const ItemBundleManager* bundles = ItemBundleManager::Instance();
    const ItemBundleAggregator* bundle =
        bundles != nullptr && bundleId != 0 ? bundles->TryGetItemBundle(bundleId) : nullptr;
    return bundle != nullptr
               ? bundle->GetAmount(EItemType::CURRENCY, static_cast<int>(ECurrencyID::TOKEN))
               : 0;
}

// Returns a text key, not a text. Null stands for a medal without a name, and the caller must test
// for it before looking the key up.
const char* MedalNameKey(int medalType) {
    switch (medalType) {
        case 11:
            return "MEDAL_BRONZE";
        case 12:
            return "MEDAL_SILVER";
        case 13:
            return "MEDAL_GOLD";
        default:
            return nullptr;
    }
}

}  // namespace

// Safe -----------------------------------------------------------------------------

std::array<kiln::Image*, 9> Safe::Images() const {
    // The order is a contract with two other methods: SetSafeType pairs its sprite names with
    // these images by position, and SetOpened treats index 0 as the base and index 2 as the open
    // door. Unassigned images stay in the array as null, so the positions never shift.
    return {m_pSafeBase.Get(),     m_pSafeDoorClosed.Get(), m_pSafeDoorOpened.Get(),
            m_pWheelBase.Get(),    m_pWheelTop.Get(),       m_pWheelHandle1.Get(),
            m_pWheelHandle2.Get(), m_pWheelHandle3.Get(),   m_pWheelHandle4.Get()};
}

// Looks the type up first and touches the images only after a match, so a failed call leaves the
// safe as it looked before. NONE never matches, even if the list has an entry for it.
void Safe::SetSafeType(ESafeType eSafeType) {
    if (m_arrSafeSprites.empty()) {
        kiln::Log::Error("No safes have sprites defined");
        return;
    }
    const SafeSprites* found = nullptr;
    for (const SafeSprites& entry : m_arrSafeSprites) {
        if (entry.m_eSafeType == eSafeType && entry.m_eSafeType != ESafeType::NONE) {
            found = &entry;
            break;
        }
    }
    if (found == nullptr) {
        kiln::Log::Error("Safe type {} does not have sprites defined", kiln::EnumName(eSafeType));
        return;
    }
    // Must follow the order of Images(), since the loop joins the two by index: names[3] goes to
    // the wheel base, for example.
    const std::array<const std::string*, 9> names = {
        &found->m_pSafeBase,     &found->m_pSafeDoorClosed, &found->m_pSafeDoorOpened,
        &found->m_pWheelBase,    &found->m_pWheelTop,       &found->m_pWheelHandle1,
        &found->m_pWheelHandle2, &found->m_pWheelHandle3,   &found->m_pWheelHandle4};
    const auto images = Images();
    for (std::size_t i = 0; i < images.size(); ++i) SetSprite(images[i], *names[i]);
}

// Sets a still pose without playing anything. The animator is switched off here, and Open switches
// it on again before it fires its trigger.
void Safe::SetOpened(bool open) {
    if (auto* animator = gameObject().GetComponent<kiln::Animator>()) animator->SetEnabled(false);
    const auto images = Images();
    // Starts at 1 because the base, index 0, is visible in both poses. When open is true only
    // index 2 is active among the rest; when it is false, index 2 is hidden and the closed door
    // and wheel parts are shown.
    for (std::size_t i = 1; i < images.size(); ++i) {
        if (images[i] == nullptr) continue;
        // The open door shows only when open; the closed door and the wheel
        // only when closed.
        images[i]->gameObject().SetActive(i == 2 ? open : !open);
    }
}

void Safe::Open() {
    if (auto* animator = gameObject().GetComponent<kiln::Animator>()) {
        // SetOpened may have left the animator disabled, so it is enabled before the trigger is
        // set.
        animator->SetEnabled(true);
        animator->SetTrigger("Open");
    }
}

void SafeReward::Init(int nRewardAmount) {
    if (kiln::Text* text = m_pTxtRewardAmmount.Get()) {
        text->SetText(TextWith("PLAY_BTN_LABEL_PRICE", "$PRICE$", std::to_string(nRewardAmount)));
    }
}

// Reward ---------------------------------------------------------------------------

kiln::Vec2 Reward::RotatedShadowOffset(kiln::Vec2 offset, float degrees) {
    // The angles are tested from the largest down, so 200 degrees stops at the 180 branch and
    // turns (3, -4) into (-3, 4). Angles between the quarter turns use the quarter below them, and
    // anything under 90, negative angles included, returns the offset unchanged.
    if (degrees >= 270.0f) return {-offset.y, -offset.x};
    if (degrees >= 180.0f) return {-offset.x, -offset.y};
    if (degrees >= 90.0f) return {offset.y, offset.x};
    return offset;
}

// Draws the reward in one of two ways: as an object made from a template, or as a sprite with an
// optional outline. The sprite way is also the fallback when the template name is empty or not
// found, or when there is no holder. The amount text and its contour are set in either case.
void Reward::Init(const Properties_Reward& properties) {
    PrefabInstance* holder = m_pRewardObjectPref.Get();
    kiln::Image* image = m_pRewardImg.Get();
    kiln::Image* outline = m_pRewardOutlineImg.Get();
    auto object =
        properties.m_pRewardObjectPref.empty()
            ? nullptr
            : kiln::AssetDatabase::Main().Find<kiln::Template>(properties.m_pRewardObjectPref);
    if (object && holder != nullptr) {
        holder->gameObject().SetActive(true);
        holder->prefab = kiln::AssetRef<kiln::Template>(object);
        // The object is requested from the holder once and kept, so a repeated Init does not ask
        // for another while the first one exists.
        if (!m_pRewardObject) m_pRewardObject = holder->GetObject(false);
        if (outline != nullptr) outline->gameObject().SetActive(false);
    } else {
        if (holder != nullptr) holder->gameObject().SetActive(false);
        const float turn = properties.m_fImageRotation;
        if (image != nullptr) {
            image->gameObject().SetActive(true);
            SetSprite(image, properties.m_pSprite);
            image->gameObject().transform().SetLocalRotation(turn);
        }
        if (outline != nullptr) {
            SetSprite(outline, properties.m_pOutlineSprite);
            if (!properties.m_pOutlineSprite.empty()) {
                outline->gameObject().SetActive(true);
                outline->gameObject().transform().SetLocalRotation(turn);
            } else {
                // Without an outline sprite the image is made fully transparent, so it draws
                // nothing even if its object is active.
                outline->color = kiln::Color{0.0f, 0.0f, 0.0f, 0.0f};
            }
        }
        // The shadow is adjusted only for pictures without an outline. It turns with the image, so
        // its offset has to be recalculated for the shadow to match the rotation.
        if (properties.m_pOutlineSprite.empty() && image != nullptr) {
            if (auto* shadow = image->gameObject().GetComponent<kiln::Shadow>()) {
                shadow->effectDistance =
                    RotatedShadowOffset(shadow->effectDistance, properties.m_fImageRotation);
            }
        }
    }
    if (kiln::Text* text = m_pRewardAmountTxt.Get()) {
        text->SetText(
            TextWith("CURRENCY_AMMOUNT", "$AMMOUNT$", std::to_string(properties.m_nAmount)));
        text->color = properties.m_pTextColor;
    }
    // These are effect components on the reward's own object, not the outline image above. They
    // are set in both directions, so a reward without a contour switches off one left by an
    // earlier Init.
    for (auto* effect : gameObject().GetComponents<kiln::Outline>()) {
        effect->SetEnabled(properties.m_bTextContour);
    }
}

// RewardsRecap ---------------------------------------------------------------------

void RewardItemRecap::Init(const ItemSimple& reward) {
    if (kiln::Image* image = m_pImgReward.Get()) {
        // The id is read as a currency id, whatever the reward is. If no sprite exists for it, the
        // image keeps the one it has and the amount is still written.
        if (auto sprite = ItemMenuSprite(EItemType::CURRENCY, reward.id)) image->SetSprite(sprite);
    }
    if (kiln::Text* text = m_pTxtAmount.Get()) text->SetText(std::to_string(reward.amount));
}

// May be called again for a new list: the old rows are destroyed and their handles dropped before
// the routine starts to build new ones.
void RewardsRecap::Init(const std::vector<ItemSimple>& giftList) {
    for (auto& row : m_arrRewards) {
        if (row) kiln::Destroy(row.Get());
    }
    m_arrRewards.clear();
    m_arrGiftList = giftList;
    StartRoutine(Fill(giftList), "RewardsRecap.Fill");
}

// Takes the gifts by value because the routine outlives the call that started it. The copy lives
// with the coroutine, so neither the caller's vector nor a later change to m_arrGiftList can
// disturb it across the waits.
kiln::Routine RewardsRecap::Fill(std::vector<ItemSimple> gifts) {
    kiln::Template* rowTemplate = m_pPrefParentRewardItem.get();
    if (rowTemplate == nullptr) co_return;
    std::vector<kiln::Handle<kiln::GameObject>> rows;
    for (std::size_t i = 0; i < gifts.size(); ++i) {
        kiln::GameObject* row = kiln::Instantiate(*rowTemplate, &gameObject().transform());
        if (row == nullptr) continue;
        // Rows are created hidden and shown after the waits, together with their items.
        // m_arrRewards keeps a handle so the next Init can destroy them, while rows is this run's
        // own list.
        row->SetActive(false);
        m_arrRewards.emplace_back(row);
        rows.emplace_back(row);
    }
    // The layout places the rows first.
    co_await kiln::EndOfFrame();
    co_await kiln::EndOfFrame();
    kiln::Template* itemTemplate = m_pPrefRewardItem.get();
    for (std::size_t i = 0; i < rows.size() && i < gifts.size(); ++i) {
        kiln::GameObject* row = rows[i].Get();
        // Two frame ends have passed since the rows were made, and another Init may have destroyed
        // them meanwhile. Reading the handle again and skipping null keeps this run away from a
        // destroyed row.
        if (row == nullptr) continue;
        row->SetActive(true);
        // Without an item template the rows still appear, only empty.
        if (itemTemplate == nullptr) continue;
        kiln::GameObject* item = kiln::Instantiate(*itemTemplate, &row->transform());
        if (auto* recap = item != nullptr ? item->GetComponent<RewardItemRecap>() : nullptr) {
            recap->Init(gifts[i]);
        }
    }
}

// SafeRewardsReceivedMenu ----------------------------------------------------------

void SafeRewardsReceivedMenu::OnCreated() {
    MenuScreen::OnCreated();
    // Makes the first Tick set up the collect button even before a filling has asked for it.
    m_bRefreshUI = true;
}

void SafeRewardsReceivedMenu::PreInitAllPrefabInstances() {
    MenuScreen::PreInitAllPrefabInstances();
    // Takes the components out of the two holders. m_pSafe is a SafeReward, the amount display,
    // and not the Safe component with the door and wheel.
    PreInitPrefabInstanceGetComponent(m_pCollectButtonPref.Get(), m_pCollectButton);
    PreInitPrefabInstanceGetComponent(m_pSafePref.Get(), m_pSafe);
}

void SafeRewardsReceivedMenu::SetShown(kiln::Component* c, bool shown) {
    if (c != nullptr) c->gameObject().SetActive(shown);
}

// Common start of the three fillings. The handles are resolved first because ShowSafeAmount needs
// m_pSafe, and the optional parts are hidden so that nothing remains from an earlier filling.
// m_pRewardsBottomTxt is not among them, so each filling has to show or hide it itself.
void SafeRewardsReceivedMenu::Init() {
    PreInitAllPrefabInstances();
    SetShown(m_pTxtTile.Get(), false);
    SetShown(m_pMedal.Get(), false);
    SetShown(m_pMedalOutline.Get(), false);
    SetShown(m_pTitleExtraSpace.Get(), false);
    for (auto& obj : m_arrBottomTextObjects) SetShown(obj.Get(), false);
}

void SafeRewardsReceivedMenu::SetCollectLabel(const std::string& key) {
    m_szCollectButtonTxt = TextOf(key);
    // Every filling brings its own label, so the button is set up again at
    // the next frame rather than once per screen.
    m_bRefreshUI = true;
}

void SafeRewardsReceivedMenu::ShowSafeAmount(int amount) {
    if (SafeReward* safe = m_pSafe.Get()) safe->Init(amount);
}

void SafeRewardsReceivedMenu::InitClassicOpenChest(const std::vector<ItemSimple>& arrRewards) {
    Init();
    // A chest belongs to no player event. The negative id is what later makes OnDismiss raise
    // OPEN_CHEST_STATE instead of sending a claim.
    m_nPlayerEventId = -1;
    int tokens = 0;
    for (const ItemSimple& reward : arrRewards) {
        // Token entries are added up, so two of 5 and 10 show as 15 in the safe. Rewards with
        // other ids are left out of the amount.
        if (reward.id == static_cast<int>(ECurrencyID::TOKEN)) tokens += reward.amount;
    }
    ShowSafeAmount(tokens);
    if (kiln::Text* title = m_pTxtTile.Get()) {
        title->SetText(TextOf("CLASSIC_CHEST_CLAIM_TITLE"));
        title->gameObject().SetActive(true);
    }
    const std::vector<std::int32_t> stages =
        ClassicCheckpoints::Instance().GetStagesToStartFromUnlockedCheckpoints();
    if (kiln::Text* top = m_pRewardsTopTxt.Get()) {
        // Names the last stage in the list. back() on an empty vector is undefined, so the empty
        // case puts an empty text in place of $X$.
        top->SetText(TextWith("CLASSIC_CHECKPOINT_UNLOCKED", "$X$",
                              stages.empty() ? "" : std::to_string(stages.back())));
    }
    SetShown(m_pRewardsBottomTxt.Get(), false);
    SetCollectLabel("CLAIM");
}

void SafeRewardsReceivedMenu::InitTournamentEndedReward(const PlayerEventTournament& pPlayerEvent) {
    Init();
    // Kept until OnDismiss, which sends the claim for this event.
    m_nPlayerEventId = pPlayerEvent.eventId;
    ShowSafeAmount(BundleTokens(pPlayerEvent.itemBundleId));
    std::string top = TextOf("TOURNAMENTS_REWARDS_GAINED");
    Utils::ReplaceAll(top, "$X$", pPlayerEvent.name);
    Utils::ReplaceAll(top, "$Y$", std::to_string(pPlayerEvent.rank));
    const char* medal = MedalNameKey(pPlayerEvent.medal);
    // A medal without a name key still has its $Z$ replaced, by nothing, so the token does not
    // appear on screen.
    Utils::ReplaceAll(top, "$Z$", medal != nullptr ? TextOf(medal) : "");
    if (kiln::Text* t = m_pRewardsTopTxt.Get()) t->SetText(top);
    SetShown(m_pRewardsBottomTxt.Get(), false);
    if (const MedalSprites* sprites = FindMedalSprites(pPlayerEvent.medal)) {
        SetSprite(m_pMedal.Get(), sprites->m_Sprite);
        SetSprite(m_pMedalOutline.Get(), sprites->m_SpriteOutline);
    }
    SetShown(m_pMedal.Get(), true);
    SetShown(m_pMedalOutline.Get(), true);
    SetShown(m_pTitleExtraSpace.Get(), true);
    SetCollectLabel("CLAIM");
}

void SafeRewardsReceivedMenu::InitLegacyPlayerFirstLoginReward(
    const PlayerEventFirstLogin& pPlayerEvent) {
    Init();
    m_nPlayerEventId = pPlayerEvent.eventId;
    // The event's reward is an item bundle id, not an amount, so it goes through BundleTokens
    // before it is shown.
    ShowSafeAmount(BundleTokens(pPlayerEvent.reward));
    if (kiln::Text* title = m_pTxtTile.Get()) {
        title->SetText(TextOf("OLD_USER_1ST_POP_UP_TITLE"));
        title->gameObject().SetActive(true);
    }
    if (kiln::Text* t = m_pRewardsTopTxt.Get()) t->SetText(TextOf("OLD_USER_1ST_POP_UP_TEXT1"));
    if (kiln::Text* t = m_pRewardsBottomTxt.Get()) {
        t->SetText(TextOf("OLD_USER_1ST_POP_UP_TEXT2"));
        t->gameObject().SetActive(true);
    }
    // This is the one filling that uses the bottom text and its accompanying objects, which Init
    // has just hidden.
    for (auto& obj : m_arrBottomTextObjects) SetShown(obj.Get(), true);
    SetCollectLabel("OLD_USER_1ST_POP_UP_BUTTON");
}

void SafeRewardsReceivedMenu::Tick() {
    MenuScreen::Tick();
    // The button is set up once for each request and not on every frame. A filling can therefore
    // change label and colour freely before the next Tick, which reads the values as they are
    // then.
    if (!m_bRefreshUI) return;
    if (ButtonSelectionInPopup* button = m_pCollectButton.Get()) {
        // The callback holds a raw pointer to this screen, so the button must not call it after
        // the screen is gone.
        button->Init(Properties_ButtonSelectionInPopup(m_pCollectButtonColor, m_szCollectButtonTxt,
                                                       [this] { Claim(); }));
    }
    m_bRefreshUI = false;
}

void SafeRewardsReceivedMenu::OnDismiss() {
    MenuScreen::OnDismiss();
    PlayerProgressManager::ResetEntityInventoryAmountUpdateAll();
    // The id alone decides the route. 0 counts as a player event, since only negative ids mean a
    // chest, so a new filling without an event must store -1 as InitClassicOpenChest does.
    if (m_nPlayerEventId < 0) {
        LogicEventManager::TriggerEvent(ELogicEventType::OPEN_CHEST_STATE);
    } else if (s_claimPlayerEvent_) {
        s_claimPlayerEvent_(m_nPlayerEventId);
    } else {
        kiln::Log::Warning("player event {}: no claim request to send it with", m_nPlayerEventId);
    }
}

}  // namespace nomzo
