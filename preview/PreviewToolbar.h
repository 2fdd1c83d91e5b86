#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Event.h"
#include "engine/core/MonoBehaviour.h"

namespace engine {
class Button;
class Camera;
class Slider;
class TMP_Dropdown;
class TMP_Text;
}

namespace mireholt {

class CatalogDatabase;
class CatalogDatabaseHolder;
class ItemSlotComposer;

// The preview's tool buttons: back to the menu, a screenshot, a panel with "start over" and free
// mode, the list of the items shown on the figure with a copy button, and the stand chosen from
// a dropdown (one of the stand root's children). Main thread only.
class PreviewToolbar : public engine::MonoBehaviour {
public:
    static constexpr std::string_view VariantDropdownName = "VariantDropdown";
    static constexpr std::string_view VariantRootName = "FigureStands";
    static constexpr std::string_view DefaultVariantName = "Shadow";
    static constexpr std::string_view EmptySummaryText = "Nothing is shown on the figure yet.";
    static constexpr std::string_view SummaryLead = "On the figure: ";
    static constexpr std::string_view SummarySeparator = ", ";
    static constexpr float CopiedSeconds = 0.9f;

    engine::Ref<engine::Button> backButton;
    engine::Ref<engine::Button> screenshotButton;
    // Carries the ScreenshotCapture.
    engine::Ref<engine::Camera> captureCamera;
    engine::Ref<engine::Slider> loadingProgress;
    engine::Ref<engine::GameObject> loadingRoot;
    engine::Ref<ItemSlotComposer> composer;
    engine::Ref<engine::Button> openPanelButton;
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Button> reloadButton;
    engine::Ref<engine::Button> closePanelButton;
    engine::Ref<engine::Button> viewToggleButton;
    engine::Ref<engine::GameObject> toggledObject;
    engine::Ref<engine::Button> summaryButton;
    engine::Ref<engine::Button> copyButton;
    engine::Ref<engine::Button> closeSummaryButton;
    engine::Ref<engine::GameObject> summaryPanel;
    engine::Ref<engine::TMP_Text> summaryText;
    engine::Ref<engine::GameObject> copiedIndicator;
    engine::Ref<CatalogDatabaseHolder> holder;
    std::shared_ptr<CatalogDatabase> database;
    engine::Ref<engine::TMP_Dropdown> variantDropdown;
    engine::Ref<engine::Transform> variantRoot;
    std::string defaultVariantName{DefaultVariantName};
    // The stand root's children by name (letter case ignored).
    std::unordered_map<std::string, engine::Ref<engine::GameObject>> variantObjects;

    void Start() override;
    void OnDestroy() override;

    void OnBack();
    void RequestScreenshot();
    void OpenPanel();
    void ClosePanel();
    void OnReload();
    void OnToggleView();
    void OpenSummary();
    void CloseSummary();
    void CopySummary();
    // The ids of the items shown on the figure, in catalogue order, each once.
    void BuildSummary();
    void SetupVariants();
    void SelectDefaultVariant();
    // Shows the stand named by option index, hides the others.
    void OnVariantSelected(int index);

    std::string TypeName() const override { return "PreviewToolbar"; }

private:
    engine::IEnumerator HideCopiedLater();
    engine::ListenerId variantListener_ = 0;
};

} // namespace mireholt
