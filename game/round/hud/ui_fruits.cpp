/*
 * Lays out the fruit row below the maze's lower right corner. MyStart gathers the round's numbers
 * and sprites into a RowData and moves the widget; Build does the layout from that alone, so it
 * also works without a maze. Build has two layouts: the fruits of the latest rounds, or the
 * sponsor set with a special item and its stages coloured by progress. It keeps the mode, stage
 * count and round, from which UpdateCurrentRoundVoltrikFruitColor later finds the one slot to
 * recolour.
 */
#include "game/round/hud/ui_fruits.h"

#include <algorithm>

#include "game/maze_objects/fruit.h"
#include "game/round/hud/hud_rows.h"
#include "game/round/level_manager.h"
#include "game/round/logics.h"
#include "game/round/logics_manager.h"
#include "game/round_model/data/gameplay_data_manager.h"
#include "game/round_model/maze/stage_maze.h"
#include "game/round_model/model/round_access.h"
#include "kiln/core/transform.h"
#include "kiln/data/template.h"
#include "kiln/services/log.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(UIFruits, ZkBehaviour) {
    KILN_FIELD(fruitSpriteSize);
    KILN_FIELD(spaceUp);
    KILN_FIELD(spaceBottom);
    KILN_FIELD(spaceBetween);
    KILN_FIELD(fruitSpriteRenderer);
}

const kiln::Color UIFruits::VOLTRIK_COLOR_SILVER{218.0f / 255.0f, 218.0f / 255.0f, 218.0f / 255.0f,
                                                 1.0f};
const kiln::Color UIFruits::VOLTRIK_COLOR_RED = Fruit::VOLTRIK_COLOR_RED;

namespace {

// The sponsor set's special item (fruit id ID109_SPECIAL_1).
constexpr int kSpecialItemFruitId = 108;
// Where the first slots of the sponsor row sit; later slots share the last.
constexpr float kVoltrikSlotX[] = {-6.25f, -3.4f, -2.0f, -1.05f};
constexpr float kVoltrikLaterSlotX = -0.4f;

// Registry sprites are raw pointers into the look assets; a renderer holds a
// shared reference, found by the sprite's name.
std::shared_ptr<kiln::Sprite> Shared(const kiln::Sprite* sprite) {
    if (!sprite) return nullptr;
    return kiln::AssetDatabase::Main().Find<kiln::Sprite>(sprite->name());
}

}  // namespace

void UIFruits::MyStart() {
    const GameplayDataManager* data = round_access::Data();
    if (!data) {
        kiln::Log::Warning("fruit row: no round data");
        return;
    }
    RowData row;
    const LevelManager* lm = CurrentLevelManager();
    row.nCurrentRound = lm ? lm->crtLevelRound() : round_access::RoundRecord().nRoundToStart;
    row.nMaxSlots = data->GetMaxNbOfFruitsShowOnUI();
    row.bVoltrikFruitsActive = data->bVoltrikFruitsActive;
    row.nNumberOfStages = data->GetNumberOfStages();
    // Build calls this before it returns and does not keep it, so the raw data pointer need only
    // live that long.
    row.fruitSprite = [data](int round) {
        return Shared(data->GetFruitSprite(data->GetFruitID(round)));
    };
    row.specialItemSprite =
        Shared(data->GetFruitSprite(static_cast<EFruitIDs>(kSpecialItemFruitId)));
    Build(row);
    if (const StageMaze* maze = StageMaze::Current()) {
        const kiln::Rect& r = maze->getStageMazeRect();
        // The origin is the lower right corner, which is why Build's offsets are negative: left
        // and down.
        transform().SetPosition({r.xMax(), r.yMin(), 0.0f});
    }
}

void UIFruits::Build(const RowData& data) {
    kiln::SpriteRenderer* templ = fruitSpriteRenderer.Get();
    if (!templ) {
        kiln::Log::Warning("fruit row: no fruit renderer in the template");
        return;
    }
    m_bVoltrik_ = data.bVoltrikFruitsActive;
    m_nStages_ = data.nNumberOfStages;
    m_nRound_ = data.nCurrentRound;
    // A row already filled keeps its length even if nMaxSlots changes, so the slot count below is
    // read from the vector.
    MakeRendererRow(*templ, data.nMaxSlots, m_fruitsSpriteRenderers);
    const int order =
        GameplayDataManager::GetDrawOrder(EGamplayZOrderType::ZORDER_UI_OUTSIDE_OF_MAP_OBJECTS, 0);
    const float y = -fruitSpriteSize * 0.5f - spaceUp;
    const int slots = static_cast<int>(m_fruitsSpriteRenderers.size());

    if (!data.bVoltrikFruitsActive) {
        const int r = data.nCurrentRound;
        // Rounds count from 0, so round 3 has 4 fruits; round 10 with 7 slots gives 7, and a
        // negative round gives none.
        const int n = std::min(slots, std::max(0, r + 1));
        for (int i = 0; i < slots; ++i) {
            kiln::SpriteRenderer* sr = m_fruitsSpriteRenderers[static_cast<std::size_t>(i)].Get();
            if (!sr) continue;
            if (i >= n) {
                sr->gameObject().SetActive(false);
                continue;
            }
            sr->gameObject().SetActive(true);
            sr->sprite = data.fruitSprite ? data.fruitSprite(r - i) : nullptr;
            const float scale = FitSpriteScale(sr->sprite.get(), fruitSpriteSize);
            sr->transform().SetLocalScale({scale, scale, 1.0f});
            // The current round, slot 0, is leftmost and the oldest one shown is at the right
            // edge. With n = 4, size 1 and gap 0.5, slot 0 lies at -0.5 - 3 * 1.5 = -5 and slot 3
            // at -0.5.
            sr->transform().SetLocalPosition(
                {-fruitSpriteSize * 0.5f -
                     static_cast<float>(n - 1 - i) * (fruitSpriteSize + spaceBetween),
                 y, 0.0f});
            sr->sortingOrder = order;
        }
        return;
    }

    const int S = data.nNumberOfStages;
    for (int i = 0; i < slots; ++i) {
        kiln::SpriteRenderer* sr = m_fruitsSpriteRenderers[static_cast<std::size_t>(i)].Get();
        if (!sr) continue;
        // Slot 0 is the special item and slots 1 to S are the stages, highest first: S = 3 gives
        // stages 2, 1, 0 and hides slot 4 onwards.
        if (i > S) {
            sr->gameObject().SetActive(false);
            continue;
        }
        sr->gameObject().SetActive(true);
        const int stage = S - i;
        const bool special = i == 0;
        sr->sprite = special ? data.specialItemSprite
                             : (data.fruitSprite ? data.fruitSprite(stage) : nullptr);
        // The current stage is still silver here; UpdateCurrentRoundVoltrikFruitColor turns it red
        // later.
        const bool red = special || stage < data.nCurrentRound;
        sr->color = red ? VOLTRIK_COLOR_RED : VOLTRIK_COLOR_SILVER;
        // Fitted by height alone, so a wide sprite may take more than fruitSpriteSize across.
        const float scale = FitSpriteScale(sr->sprite.get(), fruitSpriteSize, true);
        sr->transform().SetLocalScale({scale, scale, 1.0f});
        const float x = i < 4 ? kVoltrikSlotX[i] : kVoltrikLaterSlotX;
        sr->transform().SetLocalPosition({x, y, 0.0f});
        sr->sortingOrder = order;
    }
}

void UIFruits::UpdateCurrentRoundVoltrikFruitColor(bool bIsRed) {
    if (!m_bVoltrik_) return;
    // The inverse of stage = S - i in Build: 3 stages in round 1 give slot 2. A round past the
    // stage count gives a negative slot and changes nothing.
    const int slot = m_nStages_ - m_nRound_;
    if (slot < 0 || slot >= static_cast<int>(m_fruitsSpriteRenderers.size())) return;
    if (kiln::SpriteRenderer* sr = m_fruitsSpriteRenderers[static_cast<std::size_t>(slot)].Get()) {
        sr->color = bIsRed ? VOLTRIK_COLOR_RED : VOLTRIK_COLOR_SILVER;
    }
}

}  // namespace nomzo
