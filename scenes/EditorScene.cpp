#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "editor/AreaSelectionTool.h"
#include "editor/AreaShapeTool.h"
#include "editor/CameraController.h"
#include "editor/CameraRig.h"
#include "editor/CameraViewFrame.h"
#include "editor/ClipboardTool.h"
#include "editor/EditorNames.h"
#include "editor/GroundStripBuilder.h"
#include "editor/ParallaxLayer.h"
#include "editor/PlacementController.h"
#include "editor/UndoManager.h"
#include "editor/ZoomScaledOverlay.h"
#include "editor_ui/EditorHud.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TMP_InputField.h"
#include "engine/ui/TMP_Text.h"
#include "saves/WorldSaveController.h"
#include "scenes/EditorSceneLayout.h"
#include "scenes/EditorToolsUi.h"
#include "scenes/Scenes.h"
#include "shell/AssetCache.h"
#include "shell/KeyBindings.h"
#include "shell/SafeAreaFitter.h"
#include "shell/TabGroup.h"

namespace mireholt {
namespace {

using engine::Color32;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;
using Layout = EditorSceneLayout;

using SpritePtr = std::shared_ptr<engine::Sprite>;

// --- art drawn here: the board, the far hills and the scroll hint

SpritePtr MakeSprite(int w, int h, float pixelsPerUnit, const std::vector<Color32>& pixels, Vector2 pivot = {0.5f, 0.5f}) {
    auto tex = engine::Texture2D::Create(w, h);
    tex->SetFilterMode(engine::FilterMode::Point);
    tex->SetPixels32(pixels);
    tex->Apply();
    return engine::Sprite::Create(tex, engine::Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), pivot, pixelsPerUnit);
}

// The board: one texel a cell in two close shades, so the cells read without lines; a little
// transparent, so the hills behind show through.
SpritePtr BoardSprite() {
    std::vector<Color32> px(static_cast<size_t>(Layout::BoardWidth * Layout::BoardHeight));
    for (int y = 0; y < Layout::BoardHeight; ++y)
        for (int x = 0; x < Layout::BoardWidth; ++x)
            px[static_cast<size_t>(y * Layout::BoardWidth + x)] =
                (x + y) % 2 == 0 ? Color32{44, 52, 70, 235} : Color32{50, 59, 78, 235};
    return MakeSprite(Layout::BoardWidth, Layout::BoardHeight, 1.0f, px);
}

// A band of rolling hills, one texel a unit, that repeats across its width: a ridge line over
// the body colour.
SpritePtr HillsSprite(Color32 ridge, Color32 body) {
    constexpr int w = Layout::HillsWidth, h = Layout::HillsHeight;
    constexpr double kTau = 6.283185307179586;
    std::vector<Color32> px(static_cast<size_t>(w * h), Color32{0, 0, 0, 0});
    for (int x = 0; x < w; ++x) {
        const double t = static_cast<double>(x) / w;
        const double top = h * 0.45 + 6.0 * std::sin(t * kTau * 2) + 3.0 * std::sin(t * kTau * 5 + 1.0);
        for (int y = 0; y < h; ++y)
            if (y < top) px[static_cast<size_t>(y * w + x)] = y > top - 2 ? ridge : body;
    }
    return MakeSprite(w, h, 1.0f, px);
}

// An arrow pointing right, 16 texels a unit.
SpritePtr ArrowSprite(Color32 colour) {
    constexpr int s = 16;
    std::vector<Color32> px(s * s, Color32{0, 0, 0, 0});
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x)
            if (std::abs(y - (s - 1) / 2.0) <= (s - 1 - x) / 2.0 && x >= 3) px[static_cast<size_t>(y * s + x)] = colour;
    return MakeSprite(s, s, 16.0f, px);
}

SpritePtr PlainSprite() { return MakeSprite(1, 1, 1.0f, {Color32{255, 255, 255, 255}}); }

// --- object helpers

GameObject* Child(const std::string& name, engine::Transform* parent, Vector3 localPosition = {}) {
    GameObject* go = GameObject::New(name);
    if (parent) go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(localPosition);
    return go;
}

RectTransform* Rect(const std::string& name, engine::Transform* parent, Vector2 anchorMin, Vector2 anchorMax,
                    Vector2 pivot, Vector2 position, Vector2 size) {
    GameObject* go = GameObject::NewWith<RectTransform>(name);
    auto* rt = static_cast<RectTransform*>(go->transform());
    if (parent) rt->SetParent(parent, false);
    rt->SetLayout(anchorMin, anchorMax, pivot, position, size);
    return rt;
}

RectTransform* Stretch(const std::string& name, engine::Transform* parent) {
    return Rect(name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

engine::TMP_Text* Label(RectTransform* rt, const std::string& text, engine::TextAlignmentOptions alignment) {
    auto* t = rt->gameObject()->AddComponent<engine::TMP_Text>();
    t->SetText(text);
    t->SetFontSize(16);
    t->SetColor({0.92f, 0.92f, 0.92f, 1});
    t->SetAlignment(alignment);
    t->SetRaycastTarget(false);
    return t;
}

engine::Image* Panel(RectTransform* rt, engine::Color colour, bool blocksPointer = true) {
    auto* img = rt->gameObject()->AddComponent<engine::Image>();
    img->SetColor(colour);
    img->SetRaycastTarget(blocksPointer);
    return img;
}

void NameLayers() {
    engine::LayerMask::SetLayerName(Layout::FrontLayer, "Front");
    engine::LayerMask::SetLayerName(Layout::MiddleLayer, "Middle");
    engine::LayerMask::SetLayerName(Layout::BackLayer, "Back");
    engine::LayerMask::SetLayerName(Layout::DetailLayer, "Detail");
    engine::LayerMask::SetLayerName(Layout::OverlayLayer, "Overlay");
    engine::LayerMask::SetLayerName(Layout::GroundLayer, "Ground");
    engine::LayerMask::SetLayerName(Layout::HintLayer, "EditorHint");
}

// A prefab of one ground cell: the row's colour, a collider on the ground layer that blocks every
// category.
GameObject* GroundPrefab(const char* name, std::string_view spriteKey) {
    GameObject* go = GameObject::NewTemplate(name);
    go->SetLayer(Layout::GroundLayer);
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    r->SetSprite(AssetCache::Load(spriteKey));
    r->SetSortingOrder(Layout::GroundSortingOrder);
    go->AddComponent<engine::BoxCollider2D>();
    return go;
}

} // namespace

// The layout editor: the board under the main camera, the ground strip, the place tool (the
// pieces' parent), undo, the other tools' flags, the head-up display's state, the background
// pages with their far hills, the scroll hint on its own camera, and the interface: the safe-area panel with the bottom bar
// (move-mode button, item and coordinate labels). The camera's limits read the reference panel
// and the markers in a frame that follows its view.
void BuildEditorScene() {
    NameLayers();

    // Input and the rebindable keys (the first scene's bindings win when it has them).
    GameObject::New("KeyBindings")->AddComponent<KeyBindings>();
    GameObject::New("EventSystem")->AddComponent<engine::EventSystem>();

    // --- the world
    GameObject* background = Child("Background", nullptr, {Layout::BoardCenter, Layout::BoardCenter, 0});
    auto* backgroundRenderer = background->AddComponent<engine::SpriteRenderer>();
    backgroundRenderer->SetSprite(BoardSprite());
    backgroundRenderer->SetSortingOrder(Layout::BackgroundSortingOrder);

    // The background pages: cool hills, or warm ones; the page is kept with the layout.
    auto* backgroundTabs = GameObject::New("BackgroundTabs")->AddComponent<TabGroup>();
    const struct {
        Color32 ridge, body;
    } pageColours[] = {{{52, 66, 84, 255}, {34, 42, 58, 255}}, {{110, 70, 60, 255}, {62, 40, 42, 255}}};
    for (int i = 0; i < 2; ++i) {
        const std::string n = std::to_string(i + 1);
        GameObject* page = GameObject::New("BackgroundPage" + n);
        GameObject* hills = Child("ParallaxLayer" + n, page->transform(), {0, Layout::HillsY, 0});
        auto* hillsRenderer = hills->AddComponent<engine::SpriteRenderer>();
        hillsRenderer->SetSprite(HillsSprite(pageColours[i].ridge, pageColours[i].body));
        hillsRenderer->SetSortingOrder(Layout::HillsSortingOrder);
        hills->AddComponent<ParallaxLayer>()->Factor = 0.5f;
        backgroundTabs->Pages.push_back(page->transform());
        page->SetActive(i == 0);
    }

    GameObject* groundStrip = GameObject::New("GroundStrip");
    auto* builder = groundStrip->AddComponent<GroundStripBuilder>();
    builder->SetBottomRow(GroundPrefab("GroundBottom", Layout::GroundBottomSpriteKey));
    builder->SetMiddleRow(GroundPrefab("GroundMiddle", Layout::GroundMiddleSpriteKey));
    builder->SetTopRow(GroundPrefab("GroundTop", Layout::GroundTopSpriteKey));

    // --- the tools
    GameObject* hudObject = GameObject::New("Hud");
    auto* hud = hudObject->AddComponent<EditorHud>();
    auto* clipboard = GameObject::New("Clipboard")->AddComponent<ClipboardTool>();
    auto* shapes = GameObject::New("ShapeTool")->AddComponent<AreaShapeTool>();
    auto* selection = GameObject::New("AreaSelection")->AddComponent<AreaSelectionTool>();
    auto* undo = GameObject::New("Undo")->AddComponent<UndoManager>();
    GameObject* placementObject = GameObject::New(std::string(EditorNames::PlacementControllerObjectName));
    GameObject* savesObject = GameObject::New(std::string(EditorNames::WorldSaveControllerObjectName));
    savesObject->AddComponent<WorldSaveController>()->SetObjectsRoot(placementObject);

    // --- the interface
    GameObject* canvasObject = GameObject::NewWith<RectTransform>("EditorCanvas");
    canvasObject->AddComponent<engine::Canvas>();
    auto* scaler = canvasObject->AddComponent<engine::CanvasScaler>();
    canvasObject->AddComponent<engine::GraphicRaycaster>();
    RectTransform* safeArea = Stretch("SafeAreaPanel", canvasObject->transform());
    safeArea->gameObject()->AddComponent<SafeAreaFitter>();

    RectTransform* bar = Rect("InfoBar", safeArea, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, Layout::InfoBarHeight});
    Panel(bar, {0.06f, 0.07f, 0.09f, 0.85f});
    RectTransform* moveButtonRect = Rect("MoveModeButton", bar, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {6, 0}, {72, 24});
    Panel(moveButtonRect, {1, 1, 1, 1});
    auto* moveButton = moveButtonRect->gameObject()->AddComponent<engine::Button>();
    Label(Stretch("MoveModeText", moveButtonRect), "Move", engine::TextAlignmentOptions::Center)
        ->SetColor({0.1f, 0.1f, 0.12f, 1});
    moveButton->onClick().AddListener([hud] { hud->ToggleMoveMode(); });
    RectTransform* eraseRect =
        Rect("EraseButton", bar, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {EditorToolsUi::EraseButtonX, 0}, {72, 24});
    Panel(eraseRect, {1, 1, 1, 1});
    auto* eraseButton = eraseRect->gameObject()->AddComponent<engine::Button>();
    Label(Stretch("EraseText", eraseRect), "Erase", engine::TextAlignmentOptions::Center)->SetColor({0.1f, 0.1f, 0.12f, 1});
    eraseRect->gameObject()->SetActive(false);  // shown on touch devices only

    RectTransform* coordinatePanel = Rect("CoordinatePanel", bar, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-8, 0}, {110, 28});
    auto* coordinate = Label(Stretch("CoordinateLabel", coordinatePanel), "", engine::TextAlignmentOptions::Right);
    RectTransform* itemPanel = Rect(std::string(PlacementController::ItemLabelPanelName), bar, {1, 0.5f}, {1, 0.5f},
                                    {1, 0.5f}, {-126, 0}, {120, 28});
    Label(Stretch("ItemLabelText", itemPanel), "", engine::TextAlignmentOptions::Right);

    // The head-up display's panels, closed; their own components come with the display itself.
    GameObject* pauseMenu = Stretch("PauseMenu", safeArea)->gameObject();
    GameObject* desktopPanel = Stretch("DesktopPanel", safeArea)->gameObject();
    GameObject* secondaryPanel = Stretch("SecondaryPanel", safeArea)->gameObject();
    GameObject* statisticsPanel = Stretch("StatisticsPanel", safeArea)->gameObject();
    RectTransform* fieldRect = Rect("InputField", desktopPanel->transform(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -8},
                                    {240, 28});
    auto* fieldText = Label(Stretch("InputText", fieldRect), "", engine::TextAlignmentOptions::Left);
    auto* field = fieldRect->gameObject()->AddComponent<engine::TMP_InputField>();
    field->SetTextComponent(fieldText);
    for (GameObject* p : {pauseMenu, desktopPanel, secondaryPanel, statisticsPanel}) p->SetActive(false);
    hud->InputField = field;
    hud->PauseMenu = pauseMenu;
    hud->DesktopPanel = desktopPanel;
    hud->SecondaryPanel = secondaryPanel;
    hud->StatisticsPanel = statisticsPanel;

    // --- the main camera, its view frame (fitted before the controller measures it) and overlay
    GameObject* cameraObject = GameObject::New("MainCamera");
    cameraObject->SetTag(engine::Camera::kMainCameraTag);
    cameraObject->transform()->SetPosition({Layout::BoardCenter, Layout::BoardCenter, -10});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(Layout::StartSize);
    camera->SetBackgroundColor({0.09f, 0.11f, 0.16f, 1});
    camera->SetCullingMask(~(1 << Layout::HintLayer));
    cameraObject->AddComponent<CameraRig>();

    GameObject* frameObject = GameObject::NewWith<RectTransform>("ViewFrame");
    frameObject->transform()->SetParent(cameraObject->transform(), false);
    frameObject->AddComponent<CameraViewFrame>()->ViewCamera = camera;
    RectTransform* referencePanel = Stretch("ReferencePanel", frameObject->transform());
    RectTransform* left = Rect("LeftMarker", frameObject->transform(), {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    RectTransform* right = Rect("RightMarker", frameObject->transform(), {1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The bottom bar covers the view's lowest pixels: the board's bottom may rest on top of it.
    RectTransform* bottom = Rect("BottomMarker", frameObject->transform(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f},
                                 {0, Layout::InfoBarHeight}, {0, 0});

    // A faint frame along the view's edges, kept at the view's size by the zoom.
    GameObject* scaledOverlay = Child("ScaledOverlay", cameraObject->transform(), {0, 0, 10});
    {
        const SpritePtr plain = PlainSprite();
        const float hw = 10.0f * Layout::DesignAspect, hh = 10.0f, t = 0.12f;
        const struct {
            const char* name;
            Vector3 at;
            Vector3 scale;
        } edges[] = {{"EdgeTop", {0, hh - t / 2, 0}, {2 * hw, t, 1}},
                     {"EdgeBottom", {0, -hh + t / 2, 0}, {2 * hw, t, 1}},
                     {"EdgeLeft", {-hw + t / 2, 0, 0}, {t, 2 * hh, 1}},
                     {"EdgeRight", {hw - t / 2, 0, 0}, {t, 2 * hh, 1}}};
        for (const auto& e : edges) {
            GameObject* edge = Child(e.name, scaledOverlay->transform(), e.at);
            edge->transform()->SetLocalScale(e.scale);
            auto* r = edge->AddComponent<engine::SpriteRenderer>();
            r->SetSprite(plain);
            r->SetColor({0, 0, 0, 0.35f});
            r->SetSortingOrder(Layout::EdgeSortingOrder);
        }
    }

    auto* controller = cameraObject->AddComponent<CameraController>();
    controller->Background = backgroundRenderer;
    controller->SafeAreaPanel = safeArea;
    controller->LeftMarker = left;
    controller->RightMarker = right;
    controller->BottomMarker = bottom;
    controller->ScaledOverlay = scaledOverlay->transform();
    controller->CanvasScaler = scaler;
    controller->MoveModeButton = moveButton;
    controller->ReferencePanel = referencePanel;
    controller->Hud = hud;

    // The scroll hint at the right edge, on a camera of its own, while zoomed in.
    GameObject* overlayCameraObject = GameObject::New("OverlayCamera");
    overlayCameraObject->transform()->SetPosition({0, Layout::HintY, -10});
    auto* overlayCamera = overlayCameraObject->AddComponent<engine::Camera>();
    overlayCamera->SetOrthographicSize(Layout::HintCameraSize);
    overlayCamera->SetClearFlags(engine::CameraClearFlags::Depth);
    overlayCamera->SetCullingMask(1 << Layout::HintLayer);
    overlayCamera->SetDepth(1);
    GameObject* overlayObject = Child("OverlayObject", nullptr, {0, Layout::HintY, 0});
    GameObject* scaledRoot = Child("ScaledRoot", overlayObject->transform());
    auto* overlay = GameObject::New("ZoomScaledOverlay")->AddComponent<ZoomScaledOverlay>();
    const Color32 hintColours[] = {{255, 255, 255, 110}, {255, 214, 130, 110}};
    for (int i = 0; i < 2; ++i) {
        GameObject* variant = Child("TabVariant" + std::to_string(i + 1), scaledRoot->transform(), {Layout::HintX, 0, 0});
        variant->SetLayer(Layout::HintLayer);
        auto* r = variant->AddComponent<engine::SpriteRenderer>();
        r->SetSprite(ArrowSprite(hintColours[i]));
        variant->SetActive(i == 0);
        overlay->TabVariants.push_back(variant);
    }
    overlay->OverlayCamera = overlayCamera;
    overlay->CameraControl = controller;
    overlay->OverlayObject = overlayObject;
    overlay->ScaledRoot = scaledRoot->transform();
    overlay->Tabs = backgroundTabs;

    // --- the place tool, last: everything it refers to exists
    auto* tool = placementObject->AddComponent<PlacementController>();
    tool->FrontMask = Layout::FrontMask;
    tool->BackMask = Layout::BackMask;
    tool->MiddleMask = Layout::MiddleMask;
    tool->DetailMask = Layout::DetailMask;
    tool->OverlayMask = Layout::OverlayMask;
    tool->CoordinateLabel = coordinate;
    tool->EraseButton = eraseButton;
    tool->Hud = hud;
    tool->Clipboard = clipboard;
    tool->ShapeTool = shapes;
    tool->AreaSelection = selection;
    tool->Undo = undo;
    tool->CameraControl = controller;

    EditorToolsUi::Build({static_cast<RectTransform*>(canvasObject->transform()), safeArea, bar, hud, undo, tool,
                          clipboard, shapes, selection});
}

} // namespace mireholt
