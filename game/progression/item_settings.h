#pragma once
// What the local editor data says of each currency and in-round item: its
// name, sprites, text label, the maze object that carries it and the
// tutorial about it.
#include <string>

#include "game/progression/item_simple.h"
#include "game/progression/tutorial_type.h"
#include "kiln/data/record.h"

namespace nomzo {

struct ItemSettings {
    std::string n;
    EItemType type = EItemType::NONE;
    // Sprite names: the item as an in-round reward, and in menus.
    std::string spriteAssocIngameReward;
    std::string spriteAssocMenu;
    // Text key of the item's name.
    std::string txtLabelName;
    // EInteractiveObjectType of the maze object that carries it; -1 none.
    int interactivObjectType = -1;
    ETutorialType tutorialType = ETutorialType::NONE;

    virtual ~ItemSettings() = default;
    ItemSettings() = default;
    ItemSettings(const ItemSettings&) = default;
    ItemSettings& operator=(const ItemSettings&) = default;

    virtual int Id() const { return 0; }
    // Type, sprites, label, object type and tutorial (not the name).
    void Copy(const ItemSettings* p);
};
KILN_RECORD(ItemSettings, n, type, spriteAssocIngameReward, spriteAssocMenu, txtLabelName,
            interactivObjectType, tutorialType)

// An in-round item (a life, seconds of a timed level, a hat's use).
struct IngameItemSettings : ItemSettings {
    EIngameItemID id = EIngameItemID::NONE;

    int Id() const override { return static_cast<int>(id); }
};
KILN_RECORD_DERIVED(IngameItemSettings, ItemSettings, id)

}  // namespace nomzo
