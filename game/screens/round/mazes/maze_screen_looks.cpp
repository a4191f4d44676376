/*
 * Holds the looks the mazes screens share: difficulty colours, crown states, previews, stage
 * counts, price labels and two small components. The free functions accept missing data and answer
 * with null, 0 or no value, so a caller can pass on a failed lookup and decide on the fallback
 * itself. The components are filled through Init, and UpsellMazePreview also sizes its frame to
 * the picture on activation.
 */
#include "game/screens/round/mazes/maze_screen_looks.h"

#include <utility>
#include <vector>

#include "game/core/data/global_data_manager.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/progression/currency.h"
#include "game/progression/economy_manager.h"
#include "game/progression/mazes_rms.h"
#include "game/round_model/data/game_maze_data.h"
#include "kiln/data/asset.h"
#include "kiln/ui/layout_rebuilder.h"
#include "kiln/ui/rect_transform.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(UpsellMazePreview, kiln::Component) {
    KILN_FIELD(m_pRaysPref);
    KILN_FIELD(m_pPreviewImg);
    KILN_FIELD(m_pPreviewBkg);
}
KILN_REGISTER_COMPONENT(UpsellText, kiln::Component) {
    KILN_FIELD(m_pBkgImg);
    KILN_FIELD(m_pTxt);
}

const DifficultyUITypeInfoAssoc* FindDifficultyColors(EDifficultyUIType difficulty) {
    return DifficultyUITypeInfoAssoc::Find(difficulty);
}

// No value means that the table has no row for this difficulty, which keeps a missing colour apart
// from a real one; the caller picks the substitute.
std::optional<kiln::Color> DifficultyColor(EDifficultyUIType difficulty) {
    const DifficultyUITypeInfoAssoc* row = FindDifficultyColors(difficulty);
    if (row == nullptr) return std::nullopt;
    return row->m_pDifficultyColor;
}

void SetCrownState(kiln::Animator* crown, int wins) {
    if (crown == nullptr) return;
    if (wins <= 0) {
        // The bool keeps its value between calls, so it is lowered before the lock trigger; left
        // up from a won maze, it would contradict the lock. The unlock after a first win is not
        // handled here but triggered by the results screen.
        crown->SetBool(kCrownAlreadyUnlocked, false);
        crown->SetTrigger(kCrownLock);
    } else {
        crown->SetBool(kCrownAlreadyUnlocked, true);
    }
}

kiln::Animator* CrownAnimatorOf(PrefabInstance* crownHolder) {
    // Null at any stage, be it no holder, no object or no animator, gives null, which
    // SetCrownState accepts.
    kiln::GameObject* crown = crownHolder ? crownHolder->GetObject(false) : nullptr;
    return crown ? crown->GetComponentInChildren<kiln::Animator>(true) : nullptr;
}

std::shared_ptr<kiln::Sprite> MazeOwnPreview(const GameMazeEntity* entity) {
    if (entity == nullptr || !entity->m_pGameMazeData) return nullptr;
    return entity->m_pGameMazeData->m_preview.shared();
}

// Tries the maze's own picture first and then the shared default. The result can still be null
// when there is no data manager or no default sprite.
std::shared_ptr<kiln::Sprite> MazePreviewOrDefault(const GameMazeEntity* entity) {
    if (auto own = MazeOwnPreview(entity)) return own;
    GlobalDataManager* registry = GlobalDataManager::Instance();
    return registry ? registry->mazeDefaultPreviewsSprite.shared() : nullptr;
}

int MazeStagesCount(const GameMazeEntity* entity) {
    if (entity == nullptr || !entity->m_pGameMazeData) return 0;
    const auto& infos = entity->m_pGameMazeData->m_arrGameProgressInfoDatas;
    // The stage count is read from the first progress entry alone; later entries are not looked
    // at. An empty list gives 0, which also keeps front() from being called on it.
    if (infos.empty() || !infos.front().m_pProgressInfoData) return 0;
    return infos.front().m_pProgressInfoData->m_nNumberOfStages;
}

std::shared_ptr<kiln::Sprite> CurrencyMenuSprite(int currency) {
    EconomyManager* economy = EconomyManager::Instance();
    const ItemSettingsListData* items = economy ? economy->m_itemsSettingsData_Local() : nullptr;
    const CurrencySettings* settings =
        items ? items->GetCurrencySettings(static_cast<ECurrencyID>(currency)) : nullptr;
    // An empty sprite name ends here with null instead of being looked up among the assets.
    if (settings == nullptr || settings->spriteAssocMenu.empty()) return nullptr;
    return kiln::AssetDatabase::Main().Find<kiln::Sprite>(settings->spriteAssocMenu);
}

std::string ReplaceField(std::string text, std::string_view field, std::string_view value) {
    // find with an empty field matches at every position, so without this check the loop would
    // keep inserting the value.
    if (field.empty()) return text;
    for (std::size_t at = text.find(field); at != std::string::npos;
         at = text.find(field, at + value.size())) {
        text.replace(at, field.size(), value);
    }
    return text;
}

std::string PriceLabelText(const MazeReceivedData_Price& price) {
    const TextsData& texts = GlobalTextsManager::TXT();
    // Amounts of 0 and below read as free; 25 puts "25" in place of $PRICE$ in the translated
    // label.
    if (price.amount < 1) return texts.GetString("FREE");
    return ReplaceField(texts.GetString("PLAY_BTN_LABEL_PRICE"), "$PRICE$",
                        std::to_string(price.amount));
}

// --- UpsellMazePreview ------------------------------------------------------------

void UpsellMazePreview::OnCreated() {
    if (PrefabInstance* holder = m_pRaysPref.Get()) rays_ = holder->GetObject(false);
}

void UpsellMazePreview::OnActivated() {
    kiln::Image* bkg = m_pPreviewBkg.Get();
    kiln::Image* preview = m_pPreviewImg.Get();
    if (bkg == nullptr || preview == nullptr) return;
    // The frame is the parent of the background image, so moving that image in the hierarchy
    // changes what is resized.
    kiln::GameObject* frame = bkg->gameObject().parent();
    auto* frameRect = frame ? frame->GetComponent<kiln::RectTransform>() : nullptr;
    auto* previewRect = preview->gameObject().GetComponent<kiln::RectTransform>();
    if (frameRect == nullptr || previewRect == nullptr) return;
    const kiln::Vec2 size = previewRect->rect().size();
    // The frame is 12 percent larger than the picture on each axis: a preview of 200 by 100 gets a
    // frame of 224 by 112.
    frameRect->SetSizeWithCurrentAnchors(kiln::RectTransform::Axis::Horizontal, size.x * 1.12f);
    frameRect->SetSizeWithCurrentAnchors(kiln::RectTransform::Axis::Vertical, size.y * 1.12f);
    if (auto* own = gameObject().GetComponent<kiln::RectTransform>()) {
        // The new frame size is laid out at once instead of waiting for a later layout pass.
        kiln::LayoutRebuilder::ForceRebuildLayoutImmediate(*own);
    }
}

void UpsellMazePreview::Init(std::shared_ptr<kiln::Sprite> pSprite, kiln::Color pColor,
                             bool bHasRays) {
    if (kiln::Image* preview = m_pPreviewImg.Get()) preview->SetSprite(std::move(pSprite));
    if (kiln::Image* bkg = m_pPreviewBkg.Get()) bkg->color = pColor;
    // Init may run before the rays object has been found, so the lookup is repeated here;
    // otherwise bHasRays would have nothing to act on.
    if (!rays_) OnCreated();
    if (kiln::GameObject* rays = rays_.Get()) rays->SetActive(bHasRays);
}

// --- UpsellText -------------------------------------------------------------------

void UpsellText::Init(kiln::Color pBkgColor, const std::string& pText) {
    if (kiln::Image* bkg = m_pBkgImg.Get()) bkg->color = pBkgColor;
    if (kiln::Text* text = m_pTxt.Get()) text->SetText(pText);
}

}  // namespace nomzo
