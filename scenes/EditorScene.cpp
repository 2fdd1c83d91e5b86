/*
 * Assembles the layout editor's whole object tree in code: world, tools, interface, cameras, place
 * tool, saves and panels. Each builder creates the objects of one area and returns plain pointers
 * to them, and later builders copy those pointers into the public fields of their components, so
 * wiring runs from earlier areas to later ones. Some links travel through the components instead:
 * the display and the saves controller receive fields in one builder that another reads back.
 * BuildEditorSceneAreas holds the one order in which each pointer is set before it is read. Small
 * helpers at the top make the sprites, rects, labels and panels that the builders share.
 */
#include <cmath>
#include <functional>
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
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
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
#include "engine/ui/Slider.h"
#include "saves/MapImageExporter.h"
#include "saves/WorldSaveController.h"
#include "scenes/EditorArt.h"
#include "scenes/CustomImageUi.h"
#include "scenes/EditorHudUi.h"
#include "scenes/HotbarUi.h"
#include "scenes/MenuWidgets.h"
#include "scenes/PopupListUi.h"
#include "scenes/EditorPaletteUi.h"
#include "scenes/EditorSceneLayout.h"
#include "scenes/EditorSceneParts.h"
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

// --- art: the board, the far hills and the scroll hint are EditorArt's; a plain white texel here

SpritePtr MakeSprite(int w, int h, float pixelsPerUnit, const std::vector<Color32>& pixels, Vector2 pivot = {0.5f, 0.5f}) {
    // The pixel list must hold w × h entries, since the texture is filled from it in one call.
    // Apply comes before the sprite is made because SetPixels32 changes only the texture's own
    // copy until then. A sprite's size in units is its pixels divided by pixelsPerUnit.
    auto tex = engine::Texture2D::Create(w, h);
    tex->SetFilterMode(engine::FilterMode::Point);
    tex->SetPixels32(pixels);
    tex->Apply();
    return engine::Sprite::Create(tex, engine::Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), pivot, pixelsPerUnit);
}

// One white texel at one pixel per unit is exactly one unit square, so an object's local scale
// becomes its size in units and the renderer's colour becomes its final colour. The edge frame in
// BuildEditorCamera relies on both.
SpritePtr PlainSprite() { return MakeSprite(1, 1, 1.0f, {Color32{255, 255, 255, 255}}); }

// --- object helpers

GameObject* Child(const std::string& name, engine::Transform* parent, Vector3 localPosition = {}) {
    // The parent is set first, without keeping the world position, so that localPosition is then
    // measured from the parent. With no parent the object is a scene root and the same value is
    // its world position, as for the scroll hint's OverlayObject.
    GameObject* go = GameObject::New(name);
    if (parent) go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(localPosition);
    return go;
}

RectTransform* Rect(const std::string& name, engine::Transform* parent, Vector2 anchorMin, Vector2 anchorMax,
                    Vector2 pivot, Vector2 position, Vector2 size) {
    // The object must be born with a RectTransform, or the cast below would be invalid. When both
    // anchors are the same point, size is the rect's own size; when they differ on an axis, size
    // is added to the span between them, so Stretch's zero size fills the parent exactly and -16
    // would leave it 16 narrower.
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
    // Text lets the pointer through, so that a click on a button's caption reaches the button's
    // panel beneath it.
    t->SetRaycastTarget(false);
    return t;
}

engine::Image* Panel(RectTransform* rt, engine::Color colour, bool blocksPointer = true) {
    auto* img = rt->gameObject()->AddComponent<engine::Image>();
    img->SetColor(colour);
    // A button's panel has to keep blocksPointer true, because its image is what the pointer hits.
    // Purely decorative panels, such as the toast and the progress bar, pass false.
    img->SetRaycastTarget(blocksPointer);
    return img;
}

// A prefab of one ground cell: the row's colour, a collider on the ground layer that blocks every
// category.
GameObject* GroundPrefab(const char* name, std::string_view spriteKey) {
    // A template is only a pattern to copy and is not itself part of the scene; GroundStripBuilder
    // receives one for each of its three rows. The layer is what makes the cell block pieces: each
    // category's mask in the layout includes the ground layer's bit.
    GameObject* go = GameObject::NewTemplate(name);
    go->SetLayer(Layout::GroundLayer);
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    r->SetSprite(AssetCache::Load(spriteKey));
    r->SetSortingOrder(Layout::GroundSortingOrder);
    go->AddComponent<engine::BoxCollider2D>();
    return go;
}

// The autosave's status line, in the bottom bar beside the move button.
engine::TMP_Text* BuildStatusLine(RectTransform* bar) {
    // Starts 90 from the bar's left edge. The move button begins at 6 and is 72 wide, so it ends
    // at 78 and leaves a gap of 12.
    RectTransform* rt = Rect("StatusText", bar, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {90, 0}, {420, 28});
    return Label(rt, "", engine::TextAlignmentOptions::Left);
}

// The notice an export shows: a dark pill at the top of the view with one line of text.
// Gives its object's renderer the sprite `Make` draws when the object is first shown (before the
// object's Starts), so that a background page never opened keeps no picture.
class SpriteOnFirstShow : public engine::MonoBehaviour {
public:
    std::function<SpritePtr()> Make;
    // Awake runs once, when the object first becomes active, so Make must be assigned while the
    // object is still inactive. Without a renderer or a Make function nothing is drawn. Clearing
    // Make afterwards releases whatever the function captured.
    void Awake() override {
        if (auto* r = GetComponent<engine::SpriteRenderer>(); r && Make) r->SetSprite(Make());
        Make = nullptr;
    }
    std::string TypeName() const override { return "SpriteOnFirstShow"; }
};

GameObject* BuildToastPrefab() {
    GameObject* toast = GameObject::NewTemplate("Toast");
    // The rect is added before the image and the label that are laid out on it. The pivot is at
    // the top centre, so the toast hangs 12 below its parent's top edge; its text is 720 - 16 =
    // 704 wide, which leaves 8 at each side.
    auto* rt = toast->AddComponent<RectTransform>();
    rt->SetLayout({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -12}, {720, 48});
    Panel(rt, {0.06f, 0.07f, 0.09f, 0.92f}, false);
    GameObject* textObject = GameObject::NewTemplate("ToastText");
    auto* textRt = textObject->AddComponent<RectTransform>();
    textRt->SetParent(rt, false);
    textRt->SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-16, 0});
    Label(textRt, "", engine::TextAlignmentOptions::Center);
    return toast;
}

// The progress overlay of a layout load: the whole screen dimmed, a caption and a bar.
GameObject* BuildLoadingOverlay(engine::Transform* canvas) {
    RectTransform* root = Stretch("LoadingOverlay", canvas);
    // This panel keeps the default of blocking the pointer, so while the overlay is shown, clicks
    // do not reach the interface drawn beneath it.
    Panel(root, {0.055f, 0.071f, 0.098f, 0.96f});
    Label(Rect("LoadingText", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 24}, {360, 30}), "Opening the layout\u2026",
          engine::TextAlignmentOptions::Center);
    RectTransform* barRt = Rect("ProgressBar", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -8}, {320, 8});
    Panel(barRt, {0.2f, 0.23f, 0.3f, 1}, false);
    auto* slider = barRt->gameObject()->AddComponent<engine::Slider>();
    // The fill sits in an area of its own that spans the bar, so the slider can resize the fill
    // against that area while the bar's own panel stays at full width.
    RectTransform* fill = Stretch("ProgressFill", Stretch("ProgressFillArea", barRt));
    Panel(fill, {0.95f, 0.75f, 0.3f, 1}, false);
    slider->SetFillRect(fill);
    // The slider serves as a display only: it takes no input, shows no state colours, and starts
    // at 0 without raising a change event. The overlay is returned inactive, so a load has to show
    // it and move the value itself.
    slider->SetInteractable(false);
    slider->SetTransition(engine::Selectable::Transition::None);
    slider->SetValueWithoutNotify(0);
    root->gameObject()->SetActive(false);
    return root->gameObject();
}

} // namespace

void NameEditorLayers() {
    // Fills only the table from layer number to name. The objects built here get their layers by
    // number from the layout constants, so renaming a layer does not move anything.
    engine::LayerMask::SetLayerName(Layout::FrontLayer, "Front");
    engine::LayerMask::SetLayerName(Layout::MiddleLayer, "Middle");
    engine::LayerMask::SetLayerName(Layout::BackLayer, "Back");
    engine::LayerMask::SetLayerName(Layout::DetailLayer, "Detail");
    engine::LayerMask::SetLayerName(Layout::OverlayLayer, "Overlay");
    engine::LayerMask::SetLayerName(Layout::GroundLayer, "Ground");
    engine::LayerMask::SetLayerName(Layout::HintLayer, "EditorHint");
}

void BuildEditorInput() {
    GameObject::New("KeyBindings")->AddComponent<KeyBindings>();
    GameObject::New("EventSystem")->AddComponent<engine::EventSystem>();
}

EditorWorldRefs BuildEditorWorld() {
    EditorWorldRefs refs;
    // The board and the ground under one root, which the map export doubles with the pieces.
    refs.secondaryMapRoot = GameObject::New("SecondaryMapRoot");
    GameObject* background =
        Child("Background", refs.secondaryMapRoot->transform(), {Layout::BoardCenter, Layout::BoardCenter, 0});
    refs.background = background->AddComponent<engine::SpriteRenderer>();
    refs.background->SetSprite(EditorArt::Board());
    refs.background->SetSortingOrder(Layout::BackgroundSortingOrder);

    // The background pages: a slate board over cool hills, or a mauve one over warm hills; the
    // page is kept with the layout. Each page's board is the content's picture that the picture
    // importer compares boards with, so that it can tell the page of a board picture.
    refs.backgroundTabs = GameObject::New("BackgroundTabs")->AddComponent<TabGroup>();
    // A change of background is a change of the layout.
    refs.backgroundTabs->PageChanged = [] { WorldSaveController::MarkDirty(); };
    const struct {
        Color32 ridge, body;
    } pageColours[] = {{{52, 66, 84, 255}, {34, 42, 58, 255}}, {{110, 70, 60, 255}, {62, 40, 42, 255}}};
    // The bound of 2 matches the entries of pageColours, and BuildEditorScrollHint makes one arrow
    // variant for each page in the same order. A new page therefore needs a colour pair here and a
    // hint colour and variant there.
    for (int i = 0; i < 2; ++i) {
        const std::string n = std::to_string(i + 1);
        GameObject* page = GameObject::New("BackgroundPage" + n);
        GameObject* hills = Child("ParallaxLayer" + n, page->transform(), {0, Layout::HillsY, 0});
        auto* hillsRenderer = hills->AddComponent<engine::SpriteRenderer>();
        hillsRenderer->SetSortingOrder(Layout::HillsSortingOrder);
        hills->AddComponent<ParallaxLayer>()->Factor = 0.5f;
        // The texture name is the prefix followed by the page number counted from 1, so i = 0
        // loads the one ending in 1. If it is absent the page has only its hills, and the shared
        // board at order -100 stays visible; a page's own board at -99 covers it.
        if (const auto board = engine::Resources::Load<engine::Texture2D>(std::string(Layout::PageBoardTexturePrefix) + n)) {
            GameObject* tabBackground = Child("TabBackground" + n, page->transform(), {Layout::BoardCenter, Layout::PageBoardY, 0});
            auto* boardRenderer = tabBackground->AddComponent<engine::SpriteRenderer>();
            boardRenderer->SetSprite(engine::Sprite::Create(
                board, engine::Rect(0, 0, static_cast<float>(board->width()), static_cast<float>(board->height())),
                {0.5f, 0.5f}, 1.0f));
            boardRenderer->SetSortingOrder(Layout::PageBoardSortingOrder);
        }
        refs.backgroundTabs->Pages.push_back(page->transform());
        // The page is switched directly rather than through the TabGroup, and this must happen
        // before the hills get their SpriteOnFirstShow below. On an active page, Awake would run
        // inside AddComponent, before Make is assigned, and the hills would stay without a
        // picture.
        page->SetActive(i == 0);
        // The colours are captured by value because the second page's function runs long after
        // this builder has returned and pageColours is gone. The first page is visible at once, so
        // its hills are drawn straight away.
        auto makeHills = [c = pageColours[i]] { return EditorArt::Hills(c.ridge, c.body); };
        if (i == 0) hillsRenderer->SetSprite(makeHills());
        else hills->AddComponent<SpriteOnFirstShow>()->Make = makeHills;  // its Awake waits for the page
    }

    GameObject* groundStrip = Child("GroundStrip", refs.secondaryMapRoot->transform());
    refs.groundStrip = groundStrip->AddComponent<GroundStripBuilder>();
    // The builder gets its three row patterns here and the strip's object lies under
    // SecondaryMapRoot at the origin, so the ground goes along when the export copies that root.
    refs.groundStrip->SetBottomRow(GroundPrefab("GroundBottom", Layout::GroundBottomSpriteKey));
    refs.groundStrip->SetMiddleRow(GroundPrefab("GroundMiddle", Layout::GroundMiddleSpriteKey));
    refs.groundStrip->SetTopRow(GroundPrefab("GroundTop", Layout::GroundTopSpriteKey));
    return refs;
}

EditorToolRefs BuildEditorTools() {
    EditorToolRefs refs;
    refs.hud = GameObject::New("Hud")->AddComponent<EditorHud>();
    refs.clipboard = GameObject::New("Clipboard")->AddComponent<ClipboardTool>();
    refs.shapes = GameObject::New("ShapeTool")->AddComponent<AreaShapeTool>();
    refs.selection = GameObject::New("AreaSelection")->AddComponent<AreaSelectionTool>();
    refs.undo = GameObject::New("Undo")->AddComponent<UndoManager>();
    // The object is made bare here and gets its PlacementController only in BuildEditorPlaceTool.
    // The saves controller can thus already be given the pieces' parent, although the place tool
    // itself needs the interface and the camera, which are built later.
    refs.placementObject = GameObject::New(std::string(EditorNames::PlacementControllerObjectName));
    GameObject* savesObject = GameObject::New(std::string(EditorNames::WorldSaveControllerObjectName));
    refs.saves = savesObject->AddComponent<WorldSaveController>();
    refs.saves->SetObjectsRoot(refs.placementObject);
    return refs;
}

EditorInterfaceRefs BuildEditorInterface(const EditorToolRefs& tools) {
    EditorInterfaceRefs refs;
    GameObject* canvasObject = GameObject::NewWith<RectTransform>("EditorCanvas");
    refs.canvas = static_cast<RectTransform*>(canvasObject->transform());
    canvasObject->AddComponent<engine::Canvas>();
    refs.scaler = canvasObject->AddComponent<engine::CanvasScaler>();
    // The interface grows and shrinks with the window's height as the menu's does: its own size
    // at 720 pixels high.
    refs.scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    refs.scaler->SetReferenceResolution({1280, 720});
    refs.scaler->SetScreenMatchMode(engine::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight);
    // A match of 1 scales by height alone: a window 1440 high doubles the interface, whatever its
    // width. Sizes and positions in the builders are therefore in units of a 720-high screen.
    refs.scaler->SetMatchWidthOrHeight(1);
    canvasObject->AddComponent<engine::GraphicRaycaster>();
    refs.safeArea = Stretch("SafeAreaPanel", canvasObject->transform());
    refs.safeArea->gameObject()->AddComponent<SafeAreaFitter>();

    // Anchored to both lower corners of the safe area, so it is as wide as that area and
    // InfoBarHeight high. A width of 0 here means no difference from the parent, not an empty bar.
    RectTransform* bar = Rect("InfoBar", refs.safeArea, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, Layout::InfoBarHeight});
    refs.bar = bar;
    Panel(bar, {0.06f, 0.07f, 0.09f, 0.85f});
    RectTransform* moveButtonRect = Rect("MoveModeButton", bar, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {6, 0}, {72, 24});
    Panel(moveButtonRect, {1, 1, 1, 1});
    refs.moveButton = moveButtonRect->gameObject()->AddComponent<engine::Button>();
    Label(Stretch("MoveModeText", moveButtonRect), "Move", engine::TextAlignmentOptions::Center)
        ->SetColor({0.1f, 0.1f, 0.12f, 1});
    // The display may be null here, so the interface can be built without one. BuildEditorSaves
    // and BuildEditorHudPanels use the display without such a check and need it to exist.
    if (tools.hud) tools.hud->MoveModeButton = refs.moveButton;  // wired by the display
    RectTransform* eraseRect =
        Rect("EraseButton", bar, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {EditorToolsUi::EraseButtonX, 0}, {72, 24});
    Panel(eraseRect, {1, 1, 1, 1});
    refs.eraseButton = eraseRect->gameObject()->AddComponent<engine::Button>();
    Label(Stretch("EraseText", eraseRect), "Erase", engine::TextAlignmentOptions::Center)->SetColor({0.1f, 0.1f, 0.12f, 1});
    eraseRect->gameObject()->SetActive(false);  // shown on touch devices only

    RectTransform* coordinatePanel = Rect("CoordinatePanel", bar, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-8, 0}, {110, 28});
    refs.coordinateLabel = Label(Stretch("CoordinateLabel", coordinatePanel), "", engine::TextAlignmentOptions::Right);
    // Placed left of the coordinates: that panel's right edge is at -8 and it is 110 wide, so it
    // reaches -118, and this one ends at -126 with a gap of 8. Widening the coordinate panel means
    // moving this one too.
    RectTransform* itemPanel = Rect(std::string(PlacementController::ItemLabelPanelName), bar, {1, 0.5f}, {1, 0.5f},
                                    {1, 0.5f}, {-126, 0}, {120, 28});
    refs.itemLabel = Label(Stretch("ItemLabelText", itemPanel), "", engine::TextAlignmentOptions::Right);

    // The text input whose focus counts as typing; the search panel's field takes its place.
    RectTransform* fieldRect =
        Rect("InputField", refs.safeArea, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -8}, {240, 28});
    auto* fieldText = Label(Stretch("InputText", fieldRect), "", engine::TextAlignmentOptions::Left);
    auto* field = fieldRect->gameObject()->AddComponent<engine::TMP_InputField>();
    field->SetTextComponent(fieldText);
    fieldRect->gameObject()->SetActive(false);
    if (tools.hud) tools.hud->InputField = field;
    return refs;
}

EditorCameraRefs BuildEditorCamera(const EditorWorldRefs& world, const EditorToolRefs& tools,
                                   const EditorInterfaceRefs& ui) {
    EditorCameraRefs refs;
    GameObject* cameraObject = GameObject::New("MainCamera");
    cameraObject->SetTag(engine::Camera::kMainCameraTag);
    // The camera stands 10 in front of the plane z = 0 that holds the board. The edge overlay is
    // its child at local z 10, which puts it back on that plane while it follows the camera.
    cameraObject->transform()->SetPosition({Layout::BoardCenter, Layout::BoardCenter, -10});
    refs.camera = cameraObject->AddComponent<engine::Camera>();
    refs.camera->SetOrthographicSize(Layout::StartSize);
    refs.camera->SetBackgroundColor({0.09f, 0.11f, 0.16f, 1});
    // Draws every layer but the hint's: 1 << 14 sets that one bit and the complement clears it.
    // The overlay camera uses the plain bit, so the arrow is drawn by that camera and not by this
    // one as well.
    refs.camera->SetCullingMask(~(1 << Layout::HintLayer));
    cameraObject->AddComponent<CameraRig>();

    // The view frame is fitted before the controller measures it.
    GameObject* frameObject = GameObject::NewWith<RectTransform>("ViewFrame");
    frameObject->transform()->SetParent(cameraObject->transform(), false);
    frameObject->AddComponent<CameraViewFrame>()->ViewCamera = refs.camera;
    RectTransform* referencePanel = Stretch("ReferencePanel", frameObject->transform());
    // The markers have no size and serve as points on the view frame's edges. Because they are
    // anchored to the frame, they move with it whenever it is refitted to the camera.
    RectTransform* left = Rect("LeftMarker", frameObject->transform(), {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    RectTransform* right = Rect("RightMarker", frameObject->transform(), {1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The bottom bar covers the view's lowest pixels: the board's bottom may rest on top of it.
    RectTransform* bottom = Rect("BottomMarker", frameObject->transform(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f},
                                 {0, Layout::InfoBarHeight}, {0, 0});

    // A faint frame along the view's edges, kept at the view's size by the zoom.
    GameObject* scaledOverlay = Child("ScaledOverlay", cameraObject->transform(), {0, 0, 10});
    refs.scaledOverlay = scaledOverlay;
    {
        const SpritePtr plain = PlainSprite();
        // The frame is built for a view of size 10, so hh is 10 and hw is 10 × 16 / 9, about
        // 17.78. Each bar is moved inward by half its thickness to stay inside the view: the top
        // one is centred at 10 - 0.06 = 9.94 and covers 9.88 to 10. Other zooms are reached by
        // scaling the parent, which the controller gets as ScaledOverlay.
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
    // The controller is added after the frame, the markers and the overlay, since it is handed all
    // of them. It also takes the safe area, scaler and move button, so BuildEditorInterface must
    // have run first.
    controller->Background = world.background;
    controller->SafeAreaPanel = ui.safeArea;
    controller->LeftMarker = left;
    controller->RightMarker = right;
    controller->BottomMarker = bottom;
    controller->ScaledOverlay = scaledOverlay->transform();
    controller->CanvasScaler = ui.scaler;
    controller->MoveModeButton = ui.moveButton;
    controller->ReferencePanel = referencePanel;
    controller->Hud = tools.hud;
    refs.controller = controller;
    return refs;
}

GameObject* BuildEditorScrollHint(const EditorWorldRefs& world, const EditorCameraRefs& view) {
    GameObject* overlayCameraObject = GameObject::New("OverlayCamera");
    overlayCameraObject->transform()->SetPosition({0, Layout::HintY, -10});
    auto* overlayCamera = overlayCameraObject->AddComponent<engine::Camera>();
    overlayCamera->SetOrthographicSize(Layout::HintCameraSize);
    // Clearing only depth keeps the picture the main camera has already drawn, and the depth of 1
    // makes this camera draw after it. With a colour clear the hint would replace the whole view.
    overlayCamera->SetClearFlags(engine::CameraClearFlags::Depth);
    overlayCamera->SetCullingMask(1 << Layout::HintLayer);
    overlayCamera->SetDepth(1);
    GameObject* overlayObject = Child("OverlayObject", nullptr, {0, Layout::HintY, 0});
    GameObject* scaledRoot = Child("ScaledRoot", overlayObject->transform());
    // The component lives on an object of its own, so hiding OverlayObject does not stop the code
    // that has to show it again.
    auto* overlay = GameObject::New("ZoomScaledOverlay")->AddComponent<ZoomScaledOverlay>();
    const Color32 hintColours[] = {{255, 255, 255, 110}, {255, 214, 130, 110}};
    for (int i = 0; i < 2; ++i) {
        // The camera is at x = 0 with size 5, so at 16:9 its right edge is at about 8.89 and the
        // arrow at 7.6 sits just inside. The layer is set on the variant because that object
        // carries the renderer. The first variant starts active, in step with the first page.
        GameObject* variant = Child("TabVariant" + std::to_string(i + 1), scaledRoot->transform(), {Layout::HintX, 0, 0});
        variant->SetLayer(Layout::HintLayer);
        auto* r = variant->AddComponent<engine::SpriteRenderer>();
        r->SetSprite(EditorArt::ScrollArrow(hintColours[i]));
        variant->SetActive(i == 0);
        overlay->TabVariants.push_back(variant);
    }
    overlay->OverlayCamera = overlayCamera;
    overlay->CameraControl = view.controller;
    overlay->OverlayObject = overlayObject;
    overlay->ScaledRoot = scaledRoot->transform();
    overlay->Tabs = world.backgroundTabs;
    return overlayObject;
}

PlacementController* BuildEditorPlaceTool(const EditorToolRefs& tools, const EditorInterfaceRefs& ui,
                                          CameraController* camera) {
    auto* tool = tools.placementObject->AddComponent<PlacementController>();
    // Each mask lists the layers that block one category. Front and Middle pieces share the same
    // three bits and so exclude each other, while the Back, Detail and Overlay masks hold their
    // own layer and the ground.
    tool->FrontMask = Layout::FrontMask;
    tool->BackMask = Layout::BackMask;
    tool->MiddleMask = Layout::MiddleMask;
    tool->DetailMask = Layout::DetailMask;
    tool->OverlayMask = Layout::OverlayMask;
    tool->CoordinateLabel = ui.coordinateLabel;
    tool->EraseButton = ui.eraseButton;
    tool->Hud = tools.hud;
    tool->Clipboard = tools.clipboard;
    tool->ShapeTool = tools.shapes;
    tool->AreaSelection = tools.selection;
    tool->Undo = tools.undo;
    tool->CameraControl = camera;
    return tool;
}

void BuildEditorSaves(const EditorSceneRefs& scene, GameObject* scrollHint) {
    // Needs the saves controller, the display, the place tool's object and the background pages
    // from earlier builders. It also leaves two links that BuildEditorHudPanels reads: the
    // display's LoadingOverlay and the saves controller's Exporter.
    WorldSaveController* saves = scene.tools.saves;
    saves->Tabs = scene.world.backgroundTabs;
    saves->StatusText = BuildStatusLine(scene.ui.bar);
    // The parent is the canvas and not the safe area, so the dimming reaches the screen's real
    // edges.
    scene.tools.hud->LoadingOverlay = BuildLoadingOverlay(scene.ui.canvas);

    // Its own camera, drawn only on request, framing the board as the scene placed it (the
    // whole board at the thumbnails' size).
    GameObject* exporterObject = GameObject::New("MapImageExporter");
    exporterObject->transform()->SetPosition({Layout::BoardCenter, Layout::BoardCenter, -10});
    auto* captureCamera = exporterObject->AddComponent<engine::Camera>();
    captureCamera->SetEnabled(false);
    captureCamera->SetBackgroundColor({0.09f, 0.11f, 0.16f, 1});
    captureCamera->SetCullingMask(~(1 << Layout::HintLayer));
    GameObject* captureFrame = Child("CaptureViewFrame", exporterObject->transform());
    auto* exporter = exporterObject->AddComponent<MapImageExporter>();
    exporter->CaptureCamera = captureCamera;
    exporter->ViewFrame = captureFrame->transform();
    // The edge frame's bars are not on the hint layer, so the culling mask above does not keep
    // them out of a picture. They are passed as an object to hide, along with the scroll hint's
    // root.
    exporter->HiddenObjectA = scene.view.scaledOverlay;
    exporter->HiddenObjectB = scrollHint;
    exporter->ToastPrefab = BuildToastPrefab();
    exporter->ToastParent = scene.ui.safeArea;
    exporter->SaveController = saves;
    exporter->Tabs = scene.world.backgroundTabs;
    // The entries are whole pages, hills included, in the same order as the TabGroup's Pages. The
    // pages are scene roots outside both map roots, so they have to be handed over separately.
    for (const auto& page : scene.world.backgroundTabs->Pages) exporter->TabBackgrounds.push_back(page->gameObject());
    // Read from the display at this moment, so a field assigned to it later would not reach the
    // exporter. The palette, which is given the display, is built before this.
    exporter->TypingField = scene.tools.hud->InputField;
    exporter->MapRoot = scene.tools.placementObject->transform();
    exporter->SecondaryMapRoot = scene.world.secondaryMapRoot->transform();
    saves->Exporter = exporter;
}

void BuildEditorPalette(const EditorSceneRefs& scene) {
    EditorPaletteUi::Build({scene.ui.safeArea, scene.placement, scene.tools.saves, scene.tools.hud});
}

void BuildEditorToolControls(const EditorSceneRefs& scene) {
    const EditorToolRefs& t = scene.tools;
    EditorToolsUi::Build({scene.ui.canvas, scene.ui.safeArea, scene.ui.bar, t.hud, t.undo, scene.placement, t.clipboard,
                          t.shapes, t.selection});
}

void BuildEditorHudPanels(const EditorSceneRefs& scene) {
    const EditorToolRefs& t = scene.tools;
    // The display is created long before the place tool, so this link can be made only now.
    t.hud->Placement = scene.placement;
    EditorHudUi::Build({scene.ui.canvas, scene.ui.moveButton, t.hud->LoadingOverlay.get(), t.placementObject, t.hud,
                        t.undo, t.clipboard, t.saves, t.saves->Exporter.get()});
}

void BuildEditorItemPanels(const EditorSceneRefs& scene) {
    HotbarUi::Build(scene.ui.safeArea);
    RectTransform* images = MenuWidgets::Rect("ImagesButton", scene.ui.bar, {0, 0.5f}, {0, 0.5f}, {0, 0.5f},
                                              {EditorToolsUi::ImagesButtonX, 0}, {72, 24});
    CustomImageUi::Build({scene.ui.canvas, MenuWidgets::Button(images, "Images", MenuWidgets::ButtonStyle::Plain, 13),
                          scene.tools.saves, scene.tools.undo});
    // The display's current input field is passed here, so this too must follow whatever sets that
    // field.
    PopupListUi::Build({scene.ui.canvas, scene.ui.bar, EditorToolsUi::RecentButtonX, scene.tools.hud->InputField.get(),
                        scene.placement});
}

// The place tool comes after everything it refers to, the tools' controls last.
EditorSceneRefs BuildEditorSceneAreas() {
    EditorSceneRefs refs;
    NameEditorLayers();
    BuildEditorInput();
    refs.world = BuildEditorWorld();
    refs.tools = BuildEditorTools();
    refs.ui = BuildEditorInterface(refs.tools);
    refs.view = BuildEditorCamera(refs.world, refs.tools, refs.ui);
    GameObject* scrollHint = BuildEditorScrollHint(refs.world, refs.view);
    // From here on refs.placement is set. The palette, the tool controls, the item panels and the
    // display's panels copy that pointer when they are built, so none of them may move above this
    // line.
    refs.placement = BuildEditorPlaceTool(refs.tools, refs.ui, refs.view.controller);
    BuildEditorPalette(refs);
    BuildEditorSaves(refs, scrollHint);
    BuildEditorToolControls(refs);
    BuildEditorItemPanels(refs);
    // Must follow BuildEditorSaves, which creates the progress overlay and the exporter handed
    // over here; run earlier, it would pass both on as null.
    BuildEditorHudPanels(refs);
    return refs;
}

// The layout editor: the board under the main camera, the ground strip, the place tool (the
// pieces' parent), undo, the other tools, the head-up display's state, the background pages with
// their far hills, the scroll hint on its own camera, and the interface: the safe-area panel with
// the bottom bar (move-mode button, item and coordinate labels).
void BuildEditorScene() { BuildEditorSceneAreas(); }

} // namespace mireholt
