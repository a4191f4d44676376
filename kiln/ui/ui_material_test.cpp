/*
 * Tests the grey look from both ends: UiGreyTexture is called directly on small textures, then a
 * UiGreyGroup is driven through frames and the materials of its graphics are read back. The copies
 * live in one cache for the whole process, so those made by one test can still be held in the
 * next.
 */
#include "kiln/ui/ui_material.h"

#include <gtest/gtest.h>

#include "kiln/ui/image.h"
#include "kiln/ui/testing/canvas_test_fixture.h"

namespace kiln {
namespace {

TEST(UiGreyTextureTest, CopiesFollowTheOriginalsPixels) {
    auto original = Texture::Create(2, 1, "red", {255, 0, 0, 200});
    const Texture* grey = UiGreyTexture(original.get());
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->GetPixel32(1, 0), GreyColor({255, 0, 0, 200}));
    EXPECT_EQ(grey->GetPixel32(1, 0).a, 200);
    // A change of the original's pixels shows after Apply, in the same copy.
    original->SetPixel32(0, 0, {0, 0, 255, 255});
    original->Apply();
    EXPECT_EQ(UiGreyTexture(original.get()), grey);
    EXPECT_EQ(grey->GetPixel32(0, 0), GreyColor({0, 0, 255, 255}));
    original->Resize(3, 2);
    // The cache compares sizes as well as versions, so the resize shows without an Apply.
    EXPECT_EQ(UiGreyTexture(original.get())->width(), 3);
}

using UiGreyGroupTest = testing::UiTest;

TEST_F(UiGreyGroupTest, GreysTheWholeSubtreeWhileOn) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeRect("Panel", canvas->transform());
    auto* back = panel->gameObject().AddComponent<Image>();
    RectTransform* child = MakeRect("Child", *panel);
    auto* icon = child->gameObject().AddComponent<Image>();
    child->gameObject().SetActive(false);  // inactive ones too

    auto* group = panel->gameObject().AddComponent<UiGreyGroup>();
    // SetGrey applies the material at once on an active group, so no frame is needed before the
    // checks.
    group->SetGrey(true);
    EXPECT_EQ(back->material, UiMaterial::Grey);
    EXPECT_EQ(icon->material, UiMaterial::Grey);
    EXPECT_NE(GetUiGreyTextureSource(), nullptr);

    // Graphics added later turn grey by the next frame.
    auto* late = MakeRect("Late", *panel)->gameObject().AddComponent<Image>();
    Frame();
    EXPECT_EQ(late->material, UiMaterial::Grey);

    // Copies that go undrawn are dropped after a while.
    auto a = Texture::Create(1, 1);
    auto b = Texture::Create(1, 1);
    UiGreyTexture(a.get());
    UiGreyTexture(b.get());
    // At least two, since copies from earlier use may still be held.
    EXPECT_GE(UiGreyTextureCount(), 2u);
    for (int i = 0; i < 250; ++i) Frame();
    // Pruning happens only inside a lookup. After 250 frames, past the limit of 120, this one
    // drops both old copies and makes b's anew, leaving one.
    UiGreyTexture(b.get());
    EXPECT_EQ(UiGreyTextureCount(), 1u);

    group->grey = false;  // a field edit
    // The bare field write changes no material; the group's next LateTick sees it and restores
    // Default.
    Frame();
    EXPECT_EQ(back->material, UiMaterial::Default);
    EXPECT_EQ(icon->material, UiMaterial::Default);

    SetUiMaterialInChildren(child->gameObject(), UiMaterial::Grey);
    EXPECT_EQ(icon->material, UiMaterial::Grey);
    EXPECT_EQ(back->material, UiMaterial::Default);
}

}  // namespace
}  // namespace kiln
