/*
 * Registers the menu widgets' component types with the engine's type registry in one function,
 * grouped by kind of widget. It keeps no state of its own and returns nothing.
 */
#include "game/menus/widget_types.h"

#include "game/menus/button_release.h"
#include "game/menus/centred_grid.h"
#include "game/menus/drop_down.h"
#include "game/menus/floating_text_menu.h"
#include "game/menus/hint_fixture.h"
#include "game/menus/hint_widget.h"
#include "game/menus/info_popup.h"
#include "game/menus/language_screen.h"
#include "game/menus/layout_helpers.h"
#include "game/menus/navigation_bar.h"
#include "game/menus/popup.h"
#include "game/menus/popup_error_menu.h"
#include "game/menus/popup_showcase.h"
#include "game/menus/snapping_list.h"
#include "game/menus/sound_panel.h"
#include "game/menus/switch_bar.h"
#include "game/menus/text_hyper.h"
#include "game/menus/text_localized.h"
#include "game/menus/text_sharp.h"
#include "game/menus/toggle.h"
#include "game/menus/top_bar_inventory.h"
#include "kiln/data/type_registry.h"

namespace nomzo {

// Each call takes a list of types, so a new widget can join the group it fits. Its header has to
// be included above, since the type is named here as a template argument.
void RegisterWidgetTypes() {
    kiln::RegisterComponents<ButtonRelease, Button_Bg_Image_Centered,
                             Button_Rectangle_TopLabelWithBg, GenericButtonTwoLines,
                             ButtonSelectionInPopup, Button_Simple, ExecuteButtonEvents>();
    kiln::RegisterComponents<ErrorPopupMenu, InfoPopup, Popup, SimplePopup, FloatingTextMenu,
                             FloatingText>();
    kiln::RegisterComponents<LocalizedText, HyperlinkedText, HyperText, UnderlineHelper,
                             SharpText>();
    kiln::RegisterComponents<PopupShowcase>();
    kiln::RegisterComponents<Toggle_Bg_Image_Centered, ButtonsBar, TogglesPanel, SwitchBar,
                             ButtonDropDown>();
    // The bar and its button are registered together. Button documents name ButtonTopBarInventory
    // in their "type" entry, so renaming that class touches such data as well as this list.
    kiln::RegisterComponents<TopBarInventory, ButtonTopBarInventory, TopBarInventoryItem,
                             NavigationBar, NavigationButton>();
    kiln::RegisterComponents<FitChild, MenuAspectRatioAdjustments, MatchContentFitterChildSize,
                             ScaleToSafeArea, ImageExpandPreserveAspectRefreshSize,
                             ApplyMaterialOnAllChildren, InfoBadge>();
    // The largest group mixes grids, scroll selectors, hints and the language menu; the order
    // inside a list carries no meaning that this function relies on.
    kiln::RegisterComponents<LayoutGridCentered, ScrollSelectorElement, ScrollRectRecenter,
                             ScrollSelector, HintArrowObject, HintWidget, StartHintWidget,
                             IntroHintsWidget, LanguageOptionButton, LocalizationPopupMenu,
                             LanguageButton, HintFixtureTrigger>();
}

}  // namespace nomzo
