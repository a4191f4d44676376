/*
 * Drives two maze screens, one that offers a maze for sale and one that introduces a maze and
 * starts a game on it. Both receive their maze through Init and keep it in m_pMazeProperties,
 * which most handlers check before acting. The buying screen redraws itself through Refresh as
 * soon as both the maze and its widgets exist. The intro screen works in stages: Init writes the
 * texts, OnActivated dresses the button, crown and preview, and the next Tick adds the token
 * images. Both report the maze to MazesManager as the last played one.
 */
#include "game/screens/round/mazes/maze_offer_screens.h"

#include "game/core/texts/global_texts_manager.h"
#include "game/menus/loading_manager.h"
#include "game/menus/menu_custom_popups_builder.h"
#include "game/menus/menu_manager.h"
#include "game/menus/text_sharp.h"
#include "game/online/purchases/iap_manager.h"
#include "game/online/purchases/iap_manager_game_specific.h"
#include "game/online/request_manager.h"
#include "game/online/requests/request_promotion.h"
#include "game/online/statistics.h"
#include "game/progression/currency.h"
#include "game/progression/economy_manager.h"
#include "game/progression/item_simple.h"
#include "game/progression/mazes_manager.h"
#include "game/screens/round/mazes/maze_paid_start.h"
#include "kiln/core/engine.h"
#include "kiln/services/log.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(MazeBuyMenu, MenuScreen) {
    KILN_FIELD(m_pUpsellMazePreviewPref);
    KILN_FIELD(m_pUpsellTxt1Pref);
    KILN_FIELD(m_pUpsellTxt2Pref);
    KILN_FIELD(m_pInputCodeButtonPref);
    KILN_FIELD(m_pBuyButtonPref);
    KILN_FIELD(m_pTitleTxt);
    KILN_FIELD(m_pGetMazeBtnsColor);
    KILN_METHOD(OnBuyIapButton);
    KILN_METHOD(OnPromotionInputCodeButton);
    KILN_METHOD(OnBuyButton);
    KILN_METHOD(OnBackButton);
}
KILN_REGISTER_COMPONENT(MazeIntroMenu, MenuScreen) {
    KILN_FIELD(m_pTxtTitle);
    KILN_FIELD(m_pTxtStages);
    KILN_FIELD(m_pTxtDifficulty);
    KILN_FIELD(m_pTxtFirstWin);
    KILN_FIELD(m_pTxtSecondWin);
    KILN_FIELD(m_pTxtStageReached);
    KILN_FIELD(m_pDetailsTextsPanel);
    KILN_FIELD(m_pDifficultyColor);
    KILN_FIELD(m_pStageReachBar);
    KILN_FIELD(m_pCrownPref);
    KILN_FIELD(m_pUpsellMazePreviewPref);
    KILN_FIELD(m_pPlayBtnPref);
    KILN_FIELD(m_pPlayLabelColor);
    KILN_FIELD(m_pStagesLabelColor);
    KILN_FIELD(m_pStagesLabelColorWon);
    KILN_METHOD(OnPlayBtnClicked);
}

namespace {

const TextsData& Texts() {
    return GlobalTextsManager::TXT();
}

// Wraps a screen for use in callbacks. A button or popup can hold its callback longer than the
// screen lives, so each lambda asks the handle for the screen and does nothing when it is gone.
template <typename T>
kiln::Handle<T> Bound(T* self) {
    return kiln::Handle<T>(self);
}

}  // namespace

// --- MazeBuyMenu ----------------------------------------------------------------------

void MazeBuyMenu::Init(const MazeElemReceivedData& props) {
    m_pMazeProperties = props;
    // The entity may be null; Refresh passes the raw pointer on to the stage count and preview
    // helpers as it is.
    m_pMazeGameEntity = MazesManager::Instance().TryGetGameMazeEntity(props.id);
    Refresh();
}

void MazeBuyMenu::OnActivated() {
    MenuScreen::OnActivated();
    MazesManager::Instance().m_eMazesAllowToProcessType = EMazesAllowToProcessType::NONE;
}

void MazeBuyMenu::PreInitAllPrefabInstances() {
    MenuScreen::PreInitAllPrefabInstances();
    bool fresh =
        PreInitPrefabInstanceGetComponent(m_pUpsellMazePreviewPref.Get(), m_pUpsellMazePreview);
    // The call stands before "|| fresh" on purpose: the other way round, one fresh widget would
    // short-circuit the rest and leave their handles unset.
    fresh = PreInitPrefabInstanceGetComponent(m_pUpsellTxt1Pref.Get(), m_pUpsellTxt1) || fresh;
    fresh = PreInitPrefabInstanceGetComponent(m_pUpsellTxt2Pref.Get(), m_pUpsellTxt2) || fresh;
    fresh = PreInitPrefabInstanceGetComponent(m_pInputCodeButtonPref.Get(), m_pInputCodeButton) ||
            fresh;
    fresh = PreInitPrefabInstanceGetComponent(m_pBuyButtonPref.Get(), m_pBuyButton) || fresh;
    // Init may come before the widgets exist, and its Refresh then skips them; this second pass
    // fills them in. Without a new widget there is nothing to redo.
    if (fresh && m_pMazeProperties) Refresh();
}

// Reached from both Init and PreInitAllPrefabInstances, in either order. Each widget is checked
// separately, so a partly built screen shows what it has.
void MazeBuyMenu::Refresh() {
    if (!m_pMazeProperties) return;
    const MazeElemReceivedData& maze = *m_pMazeProperties;
    // Showing the offer is enough to make this the last played maze; no purchase or start is
    // needed.
    MazesManager::Instance().SetLastPlayedMazeID(maze.id);
    const int stages = MazeStagesCount(m_pMazeGameEntity.get());
    // The selling colour is the same for every maze.
    const kiln::Color colour =
        DifficultyColor(EDifficultyUIType::DIFFICULTY_CHALLENGING).value_or(kiln::Color::White());
    if (kiln::Text* title = m_pTitleTxt.Get()) title->SetText(maze.name);
    if (UpsellMazePreview* preview = m_pUpsellMazePreview.Get()) {
        preview->Init(MazePreviewOrDefault(m_pMazeGameEntity.get()), colour, true);
    }
    if (UpsellText* t = m_pUpsellTxt1.Get()) t->Init(colour, Texts().GetString("UNIQUE_GAMEPLAY"));
    if (UpsellText* t = m_pUpsellTxt2.Get()) {
        t->Init(colour, ReplaceField(Texts().GetString("MAZE_UPSELL_TXT2_STAGES"), "$X$",
                                     std::to_string(stages)));
    }
    auto me = Bound(this);
    if (ButtonSelectionInPopup* code = m_pInputCodeButton.Get()) {
        code->Init(m_pGetMazeBtnsColor, Texts().GetString("INPUT_CODE"), [me] {
            if (MazeBuyMenu* s = me.Get()) s->OnPromotionInputCodeButton();
        });
    }
    // This button goes through the store with OnBuyIapButton, not through OnBuyButton, which sends
    // a request for the maze id instead.
    if (ButtonSelectionInPopup* buy = m_pBuyButton.Get()) {
        buy->Init(m_pGetMazeBtnsColor, BuyLabel(maze), [me] {
            if (MazeBuyMenu* s = me.Get()) s->OnBuyIapButton();
        });
    }
}

// Puts the currency before the price when there is one: "4.99" with "EUR" is shown as "EUR 4.99",
// and with an empty currency as "4.99". A price that does not parse above zero is left out.
std::string MazeBuyMenu::BuyLabel(const MazeElemReceivedData& maze) {
    const auto group = static_cast<EPromotionGroupId>(maze.promotionGroupId);
    const std::string price = IAPManagerGameSpecific::Instance().GetProductPrice(group);
    // Without a store price (none on this desktop) the button offers the
    // unlock alone: the store says why it cannot sell when it is asked.
    std::string shown;
    if (IAPManager::DoubleTryParse(price) > 0.0) {
        const std::string currency = IAPManager::GetCurrency();
        shown = currency.empty() ? price : currency + " " + price;
    }
    // With no price, a pattern such as "Unlock $PRICE$" becomes "Unlock " with a space at its end;
    // the loop below trims it so that the label is not set off centre.
    std::string label = ReplaceField(Texts().GetString("UNLOCK_WITH_PRICE_BTN"), "$PRICE$", shown);
    while (!label.empty() && label.back() == ' ') label.pop_back();
    return label;
}

void MazeBuyMenu::OnBuyIapButton() {
    const int group = m_pMazeProperties ? m_pMazeProperties->promotionGroupId : 0;
    // A true result ends the handler; the error popup is only for a purchase that Buy turns down
    // at once.
    if (IAPManagerGameSpecific::Instance().Buy(static_cast<EPromotionGroupId>(group), false))
        return;
    auto me = Bound(this);
    MenuCustomPopupsBuilder::ShowUnexpectedErrorPopup("", [me] {
        if (MazeBuyMenu* s = me.Get()) s->OnButtonOkUnexpectedErrorClicked();
    });
}

// The popup is reached through a callback in the port, which may be unset; the tap then does
// nothing.
void MazeBuyMenu::OnPromotionInputCodeButton() {
    if (const auto& open = PromotionOnlinePort::Get().openCodePopup) open();
}

// Sends the request by maze id and does not look at an answer here. Without a maze or a request
// manager nothing is sent.
void MazeBuyMenu::OnBuyButton() {
    if (!m_pMazeProperties) return;
    if (RequestManager* requests = RequestManager::Instance()) {
        requests->Request_MazeBuy_Post(m_pMazeProperties->id);
    }
}

void MazeBuyMenu::OnBackButton() {
    if (MenuManager* menus = Menus()) menus->OnBack(false);
}

// Takes the popup off by its screen type, so the popup itself need not be remembered between
// showing and closing it.
void MazeBuyMenu::OnButtonOkUnexpectedErrorClicked() {
    if (MenuManager* menus = Menus()) {
        menus->RemoveScreenFromStack(EMenuScreenType::MENU_POPUP_ERROR);
    }
}

// Reports -1 when no maze has been set, and an empty line while the second text or its label is
// not there yet.
void MazeBuyMenu::DumpState(nlohmann::json& state) const {
    state["maze"] = m_pMazeProperties ? m_pMazeProperties->id : -1;
    state["line2"] =
        m_pUpsellTxt2 && m_pUpsellTxt2->m_pTxt ? m_pUpsellTxt2->m_pTxt->text : std::string();
}

// --- MazeIntroMenu --------------------------------------------------------------------

namespace {

// Null for the other difficulties, which makes Init skip the substitution.
const char* DifficultyNameKey(EDifficultyUIType d) {
    switch (d) {
        case EDifficultyUIType::DIFFICULTY_RELAXED:
            return "TOURNAMENTS_DIFFICULTY_RELAXED";
        case EDifficultyUIType::DIFFICULTY_CHALLENGING:
            return "TOURNAMENTS_DIFFICULTY_CHALLENGING";
        case EDifficultyUIType::DIFFICULTY_ELITE:
            return "TOURNAMENTS_DIFFICULTY_ELITE";
        default:
            return nullptr;
    }
}

// Counts only the token currency in a reward bundle. Zero also stands for a missing bundle
// manager, and for the recurring reward zero hides its line.
int TokensOf(std::int32_t bundle) {
    ItemBundleManager* bundles = ItemBundleManager::Instance();
    return bundles ? bundles->GetAmount(bundle, EItemType::CURRENCY,
                                        static_cast<int>(ECurrencyID::TOKEN))
                   : 0;
}

}  // namespace

// Has to run before the activation that is to show this maze: OnActivated reads the properties
// kept here, and Tick appends the token mark to the win texts written here.
void MazeIntroMenu::Init(const MazeElemReceivedData& props) {
    m_pMazeProperties = props;
    const auto entity = MazesManager::Instance().TryGetGameMazeEntity(props.id);
    const int stages = MazeStagesCount(entity.get());
    const TextsData& texts = Texts();
    if (kiln::Text* t = m_pTxtTitle.Get()) t->SetText(props.name);
    if (kiln::Image* band = m_pDifficultyColor.Get()) {
        // A difficulty without a colour leaves the band as it was.
        if (auto c = DifficultyColor(props.difficulty)) band->color = *c;
    }
    if (kiln::Text* t = m_pTxtStages.Get()) {
        t->SetText(
            ReplaceField(texts.GetString("MAZE_INTRO_STAGES"), "$X$", std::to_string(stages)));
    }
    std::string difficulty = texts.GetString("MAZE_INTRO_DIFFICULTY");
    const std::size_t at = difficulty.find("$X$");
    // Taken before the substitution, since the mark is gone afterwards and the name starts at the
    // same byte offset. "Level: $X$" gives 7, and a pattern without the mark gives -1.
    m_nDifficultyNameStartIndex = at == std::string::npos ? -1 : static_cast<int>(at);
    if (const char* key = DifficultyNameKey(props.difficulty)) {
        difficulty = ReplaceField(difficulty, "$X$", texts.GetString(key) + " ");
    }
    if (kiln::Text* t = m_pTxtDifficulty.Get()) t->SetText(difficulty);
    if (kiln::Text* t = m_pTxtFirstWin.Get()) {
        t->SetText(ReplaceField(texts.GetString("MAZE_INTRO_FIRST_WIN"), "$X$",
                                std::to_string(TokensOf(props.itemBundleIdFirstReward)) + " "));
    }
    const int recurring = TokensOf(props.itemBundleIdRecurringReward);
    if (kiln::Text* t = m_pTxtSecondWin.Get()) {
        t->SetText(ReplaceField(texts.GetString("MAZE_INTRO_SECOND_WIN"), "$X$",
                                std::to_string(recurring) + " "));
        // No recurring reward hides the whole line; Tick then skips it too, because it passes over
        // inactive texts.
        t->gameObject().SetActive(recurring > 0);
    }
    if (kiln::Text* t = m_pTxtStageReached.Get()) {
        // Any win shows the full count, whatever the current stage. With 12 stages and no win,
        // stage 0 reads as 1 of 12 and stage 5 as 5 of 12; after a win it is 12 of 12.
        const int reached = props.wins > 0 ? stages : (props.stage == 0 ? 1 : props.stage);
        t->SetText(ReplaceField(ReplaceField(texts.GetString("MAZE_INTRO_STAGE_REACHED"), "$X$",
                                             std::to_string(reached)),
                                "$Y$", std::to_string(stages)));
    }
}

void MazeIntroMenu::OnCreated() {
    MenuScreen::OnCreated();
    OnPageVisible.Connect([this] { OnVisible(); }).Release();
}

void MazeIntroMenu::PreInitAllPrefabInstances() {
    MenuScreen::PreInitAllPrefabInstances();
    PreInitPrefabInstanceGetComponent(m_pUpsellMazePreviewPref.Get(), m_pUpsellMazePreview);
    PreInitPrefabInstanceGetComponent(m_pPlayBtnPref.Get(), playBtn_);
    // Looked up only while unset, so repeated calls keep the animator already found.
    if (!m_pCrownAnimator) m_pCrownAnimator = CrownAnimatorOf(m_pCrownPref.Get());
}

// Runs at each activation, so the label follows the current start price. A price above zero is put
// after the play text with two spaces between; otherwise the text stands alone.
void MazeIntroMenu::DressPlayButton() {
    ButtonSelectionInPopup* play = playBtn_.Get();
    if (play == nullptr || !m_pMazeProperties) return;
    const MazeReceivedData_Price price = MazeStartPrice(*m_pMazeProperties);
    std::string label = Texts().GetString("PLAY");
    // Outside the hats segment the play button shows no price.
    if (price.amount > 0) label += "  " + PriceLabelText(price);
    auto me = Bound(this);
    play->Init(m_pPlayLabelColor, label, [me] {
        if (MazeIntroMenu* s = me.Get()) s->OnPlayBtnClicked();
    });
}

void MazeIntroMenu::OnActivated() {
    MenuScreen::OnActivated();
    // Opens the way for another start when the player comes back to this screen; OnPlayBtnClicked
    // refuses while the flag is set.
    started_ = false;
    if (!m_pMazeProperties) return;
    MazesManager& mazes = MazesManager::Instance();
    mazes.m_eMazesAllowToProcessType = EMazesAllowToProcessType::NONE;
    mazes.SetLastPlayedMazeID(m_pMazeProperties->id);
    SetCrownState(m_pCrownAnimator.Get(), m_pMazeProperties->wins);
    if (kiln::Image* bar = m_pStageReachBar.Get()) {
        bar->color = m_pMazeProperties->wins > 0 ? m_pStagesLabelColorWon : m_pStagesLabelColor;
    }
    DressPlayButton();
    if (UpsellMazePreview* preview = m_pUpsellMazePreview.Get()) {
        const auto entity = mazes.TryGetGameMazeEntity(m_pMazeProperties->id);
        preview->Init(MazePreviewOrDefault(entity.get()),
                      DifficultyColor(m_pMazeProperties->difficulty).value_or(kiln::Color::White()),
                      false);
    }
    // Leaves the token images to the next Tick, which clears the flag, so they are built once per
    // activation and not each frame.
    m_bRequiresUpdate = true;
}

void MazeIntroMenu::Tick() {
    MenuScreen::Tick();
    if (!m_bRequiresUpdate) return;
    m_bRequiresUpdate = false;
    // Images from an earlier activation go first, or they would pile up on the texts. A handle may
    // already be empty when its image was destroyed by other means.
    for (const auto& image : m_pTextImages) {
        if (kiln::Image* i = image.Get()) kiln::Engine::Get().Destroy(&i->gameObject());
    }
    m_pTextImages.clear();
    const auto token = CurrencyMenuSprite(static_cast<int>(ECurrencyID::TOKEN));
    for (kiln::Text* text : {m_pTxtFirstWin.Get(), m_pTxtSecondWin.Get()}) {
        if (text == nullptr || !text->gameObject().activeSelf() || !token) continue;
        // The placeholder has to be in the text before AddImageInText is called with it. It is
        // appended only when the token sprite exists, so a missing sprite leaves the text as Init
        // wrote it.
        text->SetText(text->text + std::string(TextImage::PLACEHOLDER));
        if (kiln::Image* image = TextImage::AddImageInText(text, token, 1.4f)) {
            m_pTextImages.emplace_back(image);
        }
    }
}

void MazeIntroMenu::OnPlayBtnClicked() {
    if (!m_pMazeProperties || started_) return;
    // Cleared before paying, so that the page becoming visible again does not ask for the same
    // start twice.
    m_bPlayOnVisible = false;
    kiln::Handle<MazeIntroMenu> me(this);
    // The start is handed over as a callback for PayMazeStart to run. The screen, its maze and
    // started_ are checked again inside, as they may have changed since the tap; a second run of
    // the callback returns false and starts no second game.
    const EGameStart started = PayMazeStart(*this, *m_pMazeProperties, [me] {
        MazeIntroMenu* intro = me.Get();
        if (intro == nullptr || !intro->m_pMazeProperties || intro->started_) return false;
        intro->started_ = true;
        MazesManager::Instance().SetLastPlayedMazeID(intro->m_pMazeProperties->id);
        return StartMazesGame(*intro, *intro->m_pMazeProperties, 0);
    });
    // Only NOT_PAID opens the price popup; other results need nothing more from this handler.
    if (started == EGameStart::NOT_PAID)
        OpenMazePricePopup(Menus(), MazeStartPrice(*m_pMazeProperties));
}

// Acts as a press of the play button when m_bPlayOnVisible was set before the page showed;
// otherwise becoming visible starts nothing.
void MazeIntroMenu::OnVisible() {
    if (m_bPlayOnVisible) OnPlayBtnClicked();
}

// Reports the texts as the widgets hold them, with empty strings for those not bound, and -1 for
// no maze.
void MazeIntroMenu::DumpState(nlohmann::json& state) const {
    state["maze"] = m_pMazeProperties ? m_pMazeProperties->id : -1;
    state["difficulty"] = m_pTxtDifficulty ? m_pTxtDifficulty->text : std::string();
    state["stageReached"] = m_pTxtStageReached ? m_pTxtStageReached->text : std::string();
    state["playLabel"] =
        playBtn_ && playBtn_->m_pTextLabel ? playBtn_->m_pTextLabel->text : std::string();
}

}  // namespace nomzo
