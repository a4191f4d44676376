#pragma once
// What the screens that show one maze share: the registry's difficulty
// colours, the crown's look by wins, a maze's preview (or the default
// picture while its data is not loaded), the price shown on a paid start,
// and the two dressing widgets of the buy and intro screens.
#include <memory>
#include <optional>
#include <string>

#include "game/core/objects/prefab_instance.h"
#include "game/core/objects/zk_behaviour.h"
#include "game/progression/game_type.h"
#include "game/screens/round/score_chest_widgets.h"
#include "kiln/anim/animator.h"
#include "kiln/core/component.h"
#include "kiln/core/handle.h"
#include "kiln/core/math.h"
#include "kiln/data/record.h"
#include "kiln/data/type_registry.h"
#include "kiln/render/sprite.h"
#include "kiln/ui/image.h"
#include "kiln/ui/text.h"

namespace nomzo {

struct GameMazeEntity;
struct MazeElemReceivedData;
struct MazeReceivedData_Price;

// The first row of a difficulty; null without the registry, its table or a row.
const DifficultyUITypeInfoAssoc* FindDifficultyColors(EDifficultyUIType difficulty);
// The difficulty's colour; none when the table has no row for it.
std::optional<kiln::Color> DifficultyColor(EDifficultyUIType difficulty);

// The crown animator's parameters.
inline constexpr const char* kCrownAlreadyUnlocked = "AlreadyUnlocked";
inline constexpr const char* kCrownLock = "Lock";
inline constexpr const char* kCrownUnlock = "Unlock";
// No wins: locked ("AlreadyUnlocked" false and "Lock"); else already unlocked.
void SetCrownState(kiln::Animator* crown, int wins);
// The animator of a crown holder's copy, made when needed; null without one.
kiln::Animator* CrownAnimatorOf(PrefabInstance* crownHolder);

// The maze's own preview when its entity and data are loaded, else null.
std::shared_ptr<kiln::Sprite> MazeOwnPreview(const GameMazeEntity* entity);
// The own preview, else the registry's default maze preview.
std::shared_ptr<kiln::Sprite> MazePreviewOrDefault(const GameMazeEntity* entity);
// The number of stages of a loaded maze; 0 without entity or data.
int MazeStagesCount(const GameMazeEntity* entity);
// The menu sprite of a currency (an ECurrencyID value); null when unknown.
std::shared_ptr<kiln::Sprite> CurrencyMenuSprite(int currency);

// A play or retry button's price label: "FREE" for an amount below 1, else
// the priced label with the amount.
std::string PriceLabelText(const MazeReceivedData_Price& price);

// "$X$"-style fields of a text.
std::string ReplaceField(std::string text, std::string_view field, std::string_view value);

// A maze preview in a coloured frame, with rays behind it when asked.
class UpsellMazePreview : public kiln::Component {
    KILN_COMPONENT(UpsellMazePreview);

public:
    kiln::Handle<PrefabInstance> m_pRaysPref;
    kiln::Handle<kiln::Image> m_pPreviewImg;
    kiln::Handle<kiln::Image> m_pPreviewBkg;

    void OnCreated() override;
    void OnActivated() override;
    void Init(std::shared_ptr<kiln::Sprite> pSprite, kiln::Color pColor, bool bHasRays);

private:
    kiln::Handle<kiln::GameObject> rays_;
};

// A coloured banner with one line of text.
class UpsellText : public kiln::Component {
    KILN_COMPONENT(UpsellText);

public:
    kiln::Handle<kiln::Image> m_pBkgImg;
    kiln::Handle<kiln::Text> m_pTxt;

    void Init(kiln::Color pBkgColor, const std::string& pText);
};

}  // namespace nomzo
