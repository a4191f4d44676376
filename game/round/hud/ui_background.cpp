#include "game/round/hud/ui_background.h"

#include "game/round_model/data/gameplay_data_manager.h"
#include "game/round_model/maze/stage_maze.h"
#include "kiln/core/transform.h"
#include "kiln/data/template.h"
#include "kiln/services/log.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(UIBackground, ZkBehaviour) {
    KILN_FIELD(m_pBackgroundSpriteRenderer);
}

void UIBackground::MyStart(bool bTop) {
    kiln::SpriteRenderer* templ = m_pBackgroundSpriteRenderer.Get();
    if (!templ) {
        kiln::Log::Warning("background strip: no renderer in the template");
        return;
    }
    if (!m_spriteRenderer) {
        templ->gameObject().SetActive(false);
        kiln::GameObject* copy =
            kiln::Instantiate(&templ->gameObject(), templ->transform().parent());
        m_spriteRenderer = copy ? copy->GetComponent<kiln::SpriteRenderer>() : nullptr;
        if (!copy) return;
        copy->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
        copy->SetActive(true);
    }
    if (kiln::SpriteRenderer* r = m_spriteRenderer.Get()) {
        r->sortingOrder = GameplayDataManager::GetDrawOrder(
            EGamplayZOrderType::ZORDER_UI_OUTSIDE_OF_MAP_BACKGROUND, 0);
    }
    const StageMaze* maze = StageMaze::Current();
    if (!maze) {
        kiln::Log::Warning("background strip: no maze to place it by");
        return;
    }
    const kiln::Rect& r = maze->getStageMazeRect();
    Place(bTop, r.xMin(), r.yMin(), r.height);
    FitWidth(r.width);
}

void UIBackground::FitWidth(float fMazeWidth) {
    // The strip spans the maze, however wide the maze is.
    const kiln::SpriteRenderer* strip = m_pBackgroundSpriteRenderer.Get();
    const float stripWidth = strip && strip->sprite ? strip->sprite->bounds().width : 0.0f;
    if (!(stripWidth > 0.0f) || !(fMazeWidth > 0.0f)) return;
    const kiln::Vec3 scale = transform().localScale();
    transform().SetLocalScale({fMazeWidth / stripWidth, scale.y, scale.z});
}

void UIBackground::Place(bool bTop, float fMazeMinX, float fMazeMinY, float fMazeHeight) {
    // The top strip sits on the maze's top edge, whatever the maze's height
    // (a fixed 31 rows would put it inside a taller maze or leave a gap above
    // a shorter one).
    const float y = bTop ? fMazeMinY + fMazeHeight : fMazeMinY;
    transform().SetPosition({fMazeMinX, y, 0.0f});
}

}  // namespace nomzo
