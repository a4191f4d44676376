#pragma once
// Two helpers that fit texts into the menus: SharpText breaks a text into
// the number of lines that gives it about its parent's aspect and scales it
// to fit (at most 0.6 unless allowed more, never above 1), hidden until the
// fit is done; TextImage puts a sprite over the "$I$" placeholder of a text
// and makes room for it with no-break spaces.
#include <functional>
#include <memory>
#include <string>

#include "kiln/core/component.h"
#include "kiln/core/handle.h"
#include "kiln/core/math.h"
#include "kiln/core/routine.h"
#include "kiln/data/type_registry.h"
#include "kiln/render/sprite.h"
#include "kiln/render/text_layout.h"
#include "kiln/ui/image.h"
#include "kiln/ui/layout_element.h"
#include "kiln/ui/rect_transform.h"
#include "kiln/ui/text.h"
#include "kiln/ui/text_generator.h"

namespace nomzo {

class SharpText : public kiln::Component {
    KILN_COMPONENT(SharpText);

public:
    static constexpr float MAX_SCALE = 0.6f;

    kiln::Handle<kiln::Text> m_pText;
    kiln::Handle<kiln::RectTransform> m_pParentRT;
    kiln::Handle<kiln::RectTransform> m_pRT;
    kiln::TextAnchor m_eAlignment = kiln::TextAnchor::MiddleCenter;
    kiln::Handle<kiln::LayoutElement> m_pLayout;
    bool m_bNeedsRefresh = true;
    bool m_bHideText = true;
    kiln::Color m_pTextColor = kiln::Color::White();
    bool m_bCanOverrideDefaultMaxScale = false;

    // The numbers of one fit: the line count chosen, the block's preferred
    // size and the text's scale.
    struct Fit {
        int lines = 1;
        float preferredWidth = 0.0f;
        float preferredHeight = 0.0f;
        float scale = 0.0f;
    };
    // For an own rect w x h and a parent W x H (all above 0); linesIn gives
    // the lines the text takes in the given extents.
    static Fit ComputeFit(float w, float h, float W, float H,
                          const std::function<int(kiln::Vec2)>& linesIn, bool canOverride);

    void Init(const std::string& text, kiln::TextAnchor alignment, bool canOverrideMaxScale);
    void OnCreated() override;
    void OnActivated() override;
    void Tick() override;
    void RefreshUI();
    void ResetProperties();
    void ComputeSizeAndPosition();

private:
    kiln::Routine Layout();
};

class TextImage {
public:
    TextImage() = delete;
    static constexpr std::string_view PLACEHOLDER = "$I$";

    // A new "Image" object over the placeholder; null when nothing was placed.
    static kiln::Image* AddImageInText(kiln::Text* text, std::shared_ptr<kiln::Sprite> sprite,
                                       float imageScale);
    // Places the given image (or a new one, which the reference then holds).
    static kiln::Image* AddImageInText(kiln::Text* text, std::shared_ptr<kiln::Sprite> sprite,
                                       float imageScale, kiln::Handle<kiln::Image>& image);
    // The centre of one character's quad in the text's local units; zero
    // when the text is missing or the character is outside the text.
    static kiln::Vec3 GetAverageCharacterPos(kiln::Text* text, int characterIndex,
                                             std::unique_ptr<kiln::TextGenerator>& generator);
};

}  // namespace nomzo
