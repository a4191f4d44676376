/*
 * Builds a row of sprite renderers from one template renderer, then shows a life count by
 * switching renderers on or off. MyStart sets the order: build the row, move it to the corner of
 * the maze rectangle at xMin and yMin, show the current count, then listen for UI_LIVES. A later
 * event rereads the counter from the round record and ignores its own payload, so the record is
 * the one source for the count.
 */
#include "game/round/hud/ui_lifes.h"

#include <algorithm>

#include "game/actors/nomzo/nomzo_skin_data.h"
#include "game/core/data/editor_data.h"
#include "game/round/hud/hud_rows.h"
#include "game/round/logics.h"
#include "game/round/logics_manager.h"
#include "game/round_model/data/gameplay_data_manager.h"
#include "game/round_model/maze/stage_maze.h"
#include "game/round_model/model/round_access.h"
#include "kiln/core/transform.h"
#include "kiln/data/template.h"
#include "kiln/services/log.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(UILifes, ZkBehaviour) {
    KILN_FIELD(maxNumLifesToShow);
    KILN_FIELD(spriteSize);
    KILN_FIELD(spaceUp);
    KILN_FIELD(spaceBottom);
    KILN_FIELD(spaceBetween);
    KILN_FIELD(spriteRenderer);
}

void UILifes::MyStart() {
    const GameplayDataManager* data = round_access::Data();
    const NomzoSkinData* skin = data ? data->GetNomzoData() : nullptr;
    BuildLifes(skin ? skin->GetLifeSprite() : nullptr);
    if (const StageMaze* maze = StageMaze::Current()) {
        const kiln::Rect& r = maze->getStageMazeRect();
        transform().SetPosition({r.xMin(), r.yMin(), 0.0f});
    }
    ShowLifes(round_access::RoundRecord().nNomzoCrtLifesNum);
    // The flag keeps a repeated MyStart from registering the same listener twice.
    if (!aUpdateLifesListener) {
        aUpdateLifesListener = true;
        LogicEventManager::StartListening(ELogicEventType::UI_LIVES,
                                          LogicEventListener(this, &UILifes::OnUpdateLifes));
    }
}

void UILifes::OnUpdateLifes(EventData /*data*/) {
    ShowLifes(round_access::RoundRecord().nNomzoCrtLifesNum);
}

void UILifes::BuildLifes(const GameSpriteData* lifeSprite) {
    kiln::SpriteRenderer* templ = spriteRenderer.Get();
    if (!templ) {
        kiln::Log::Warning("lives row: no life renderer in the template");
        return;
    }
    // This must come before the scale is computed, because FitSpriteScale measures the sprite the
    // template holds by then. A null life sprite leaves the template's own in place.
    if (lifeSprite && lifeSprite->sprite) lifeSprite->ApplyTo(*templ);
    const float scale = FitSpriteScale(templ->sprite.get(), spriteSize);
    templ->transform().SetLocalScale({scale, scale, 1.0f});
    MakeRendererRow(*templ, maxNumLifesToShow, m_spriteRenderers);
    const int order =
        GameplayDataManager::GetDrawOrder(EGamplayZOrderType::ZORDER_UI_OUTSIDE_OF_MAP_OBJECTS, 0);
    for (std::size_t i = 0; i < m_spriteRenderers.size(); ++i) {
        kiln::SpriteRenderer* r = m_spriteRenderers[i].Get();
        if (!r) continue;
        r->transform().SetLocalScale({scale, scale, 1.0f});
        // Positions are icon centres. With spriteSize, spaceBetween and spaceUp all 1, x runs 0.5,
        // 2.5, 4.5 and y is -1.5.
        r->transform().SetLocalPosition(
            {spriteSize * 0.5f + static_cast<float>(i) * (spriteSize + spaceBetween),
             -spriteSize * 0.5f - spaceUp, 0.0f});
        r->sortingOrder = order;
    }
}

void UILifes::ShowLifes(int n) {
    // Five lives with a maximum of 2 show two icons; zero or a negative count hides the whole row.
    const int shown = std::min(maxNumLifesToShow, n);
    for (std::size_t i = 0; i < m_spriteRenderers.size(); ++i) {
        if (kiln::SpriteRenderer* r = m_spriteRenderers[i].Get()) {
            r->gameObject().SetActive(static_cast<int>(i) < shown);
        }
    }
}

}  // namespace nomzo
