// Pixels drawn by cameras on the CPU: the standard scene is a 64 × 48 target seen by a camera of
// size 6 at the origin (4 pixels to a unit); sprites are 8 × 8 pixels.
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/math/Quaternion.h"
#include "engine/render/ImageConversion.h"
#include "engine/render/ParallelFor.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine {
namespace {

// In the standard view a world point (x, y) falls at pixel (32 + 4x, 24 + 4y), and a sprite 2
// units wide covers from 4 pixels before its centre to 3 after it. At x = 3 the centre is 44 and
// the columns are 40..47. Tests that loop over cases reset the engine first, so cameras and
// sprites of one case cannot show up in the next.
class CameraRenderTest : public RenderFixture {};

// A sprite at world (0, 0) covers pixels 28..35 both ways; at (1, 0) it covers x 32..39.
TEST_F(CameraRenderTest, ThreeSpritesDrawBySortingLayerThenOrderThenCreation) {
    // Red covers x 28..35, y 20..27; green is 4 pixels to its right; blue is a further 4 up, at x
    // 32..39, y 24..31. The orders differ per case while the creation order stays red, green,
    // blue, so a tie goes to the later one. In the last case blue has the lowest order, -5, and
    // still wins through its layer.
    struct Case {
        const char* what;
        int redOrder, greenOrder, blueOrder;
        bool blueOnTopLayer;
        Color32 atRedGreen;  // where red and green overlap (x 32..35, y 20..23)
        Color32 atAll;       // where all three overlap (x 32..35, y 24..27)
    };
    const Case cases[] = {
        {"higher order on top", 2, 1, 0, false, kRed, kRed},
        {"lower order below", 0, 1, 2, false, kGreen, kBlue},
        {"ties keep creation order", 0, 0, 0, false, kGreen, kBlue},
        {"a later sorting layer beats any order", 5, 4, -5, true, kRed, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetEngine();
        // The layer is added after the reset, inside the loop, and blue is given the ID returned
        // here rather than a fixed number.
        const int top = SortingLayer::Add("Top");
        Camera* cam = AddCamera();
        AddSprite("Red", {0, 0}, SpriteOf(Solid(kRed)), c.redOrder);
        AddSprite("Green", {1, 0}, SpriteOf(Solid(kGreen)), c.greenOrder);
        SpriteRenderer* blue = AddSprite("Blue", {1, 1}, SpriteOf(Solid(kBlue)), c.blueOrder);
        if (c.blueOnTopLayer) blue->SetSortingLayerID(top);
        const auto px = Draw(cam);
        // The first three pixels each lie under one sprite only, so they prove that all three were
        // drawn whatever the order.
        EXPECT_EQ(At(px, 28, 20), kRed);
        EXPECT_EQ(At(px, 39, 20), kGreen);
        EXPECT_EQ(At(px, 39, 31), kBlue);
        EXPECT_EQ(At(px, 33, 21), c.atRedGreen);
        EXPECT_EQ(At(px, 33, 25), c.atAll);
        EXPECT_EQ(At(px, 27, 20), kBlack) << "left of every sprite";
        EXPECT_EQ(At(px, 28, 19), kBlack) << "below every sprite";
    }
}

TEST_F(CameraRenderTest, ChangingTheOrderLaterResorts) {
    Camera* cam = AddCamera();
    SpriteRenderer* red = AddSprite("Red", {0, 0}, SpriteOf(Solid(kRed)));
    AddSprite("Green", {1, 0}, SpriteOf(Solid(kGreen)));
    EXPECT_EQ(At(Draw(cam), 33, 21), kGreen);
    // Nothing but the order changes between draws, so an order list kept from the previous frame
    // would still show green here.
    red->SetSortingOrder(1);
    EXPECT_EQ(At(Draw(cam), 33, 21), kRed);
    red->SetSortingOrder(0);
    EXPECT_EQ(At(Draw(cam), 33, 21), kGreen) << "back to a tie: creation order again";
}

TEST_F(CameraRenderTest, FlipsMirrorTheSpriteAboutItsPivot) {
    // Unflipped, the quadrants are red and green below, blue and white above. Flipping x swaps
    // left with right, flipping y swaps bottom with top, and both together swap the diagonals:
    // red's corner then shows white. The pivot is central, so the covered pixels stay the same.
    struct Case {
        bool flipX, flipY;
        Color32 bottomLeft, bottomRight, topLeft, topRight;
    };
    const Case cases[] = {
        {false, false, kRed, kGreen, kBlue, kWhite},
        {true, false, kGreen, kRed, kWhite, kBlue},
        {false, true, kBlue, kWhite, kRed, kGreen},
        {true, true, kWhite, kBlue, kGreen, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flipX " << c.flipX << " flipY " << c.flipY);
        ResetEngine();
        Camera* cam = AddCamera();
        SpriteRenderer* r = AddSprite("Quad", {0, 0}, SpriteOf(Quadrants()));
        r->SetFlipX(c.flipX);
        r->SetFlipY(c.flipY);
        const auto px = Draw(cam);
        EXPECT_EQ(At(px, 28, 20), c.bottomLeft);
        EXPECT_EQ(At(px, 35, 20), c.bottomRight);
        EXPECT_EQ(At(px, 28, 27), c.topLeft);
        EXPECT_EQ(At(px, 35, 27), c.topRight);
    }
}

TEST_F(CameraRenderTest, AFlippedSpriteWithAnOffCentrePivotMovesAcrossIt) {
    Camera* cam = AddCamera();
    auto tex = Solid(kRed);
    // Pivot at the left edge: the sprite spans x 0..2 units, or −2..0 once flipped.
    SpriteRenderer* r = AddSprite("Left", {0, 0}, Sprite::Create(tex, Rect(0, 0, 8, 8), {0.0f, 0.5f}, 4.0f));
    auto px = Draw(cam);
    EXPECT_EQ(At(px, 32, 24), kRed);
    EXPECT_EQ(At(px, 31, 24), kBlack);
    // The mirror line is the pivot at column 32, not the sprite's middle, so columns 32..39 become
    // 24..31. The bounds must follow, with their centre going from x = 1 to -1, or culling would
    // work from the wrong place.
    r->SetFlipX(true);
    px = Draw(cam);
    EXPECT_EQ(At(px, 31, 24), kRed);
    EXPECT_EQ(At(px, 24, 24), kRed);
    EXPECT_EQ(At(px, 32, 24), kBlack);
    EXPECT_FLOAT_EQ(r->bounds().center.x, -1.0f);
}

TEST_F(CameraRenderTest, ColourAndMaterialTintTheTexelsAndAlphaBlends) {
    // Over an opaque black background: colour = texel × tint × alpha, rounded once per step.
    struct Case {
        const char* what;
        Color color;
        Color material;
        Color32 expected;
    };
    // A channel of 0.5 gives 127.5, which rounds up to 128. The two alphas multiply before
    // blending: 0.5 × 0.5 = 0.25, and 255 × 0.25 = 63.75 rounds to 64. The result's alpha stays
    // 255 because the background is opaque.
    const Case cases[] = {
        {"untinted", Color::white(), Color::white(), kWhite},
        {"colour tints", Color(1, 0.5f, 0, 1), Color::white(), {255, 128, 0, 255}},
        {"material multiplies", Color(1, 1, 1, 1), Color(0, 0.5f, 1, 1), {0, 128, 255, 255}},
        {"half alpha over black", Color(1, 1, 1, 0.5f), Color::white(), {128, 128, 128, 255}},
        {"both alphas", Color(1, 0, 0, 0.5f), Color(1, 1, 1, 0.5f), {64, 0, 0, 255}},
        {"invisible", Color(1, 1, 1, 0), Color::white(), kBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetEngine();
        Camera* cam = AddCamera();
        SpriteRenderer* r = AddSprite("White", {0, 0}, SpriteOf(Solid(kWhite)));
        r->SetColor(c.color);
        r->material()->SetColor(c.material);
        EXPECT_EQ(At(Draw(cam), 30, 22), c.expected);
    }
}

TEST_F(CameraRenderTest, TheTintFollowsColourAndMaterialChangesBetweenFrames) {
    Camera* cam = AddCamera();
    SpriteRenderer* r = AddSprite("White", {0, 0}, SpriteOf(Solid(kWhite)));
    EXPECT_EQ(At(Draw(cam), 30, 22), kWhite);
    r->SetColor(Color(1, 0, 0, 1));
    EXPECT_EQ(At(Draw(cam), 30, 22), Color32(255, 0, 0, 255)) << "the renderer's colour";
    const std::shared_ptr<Material> shared = Material::Create();
    // The test keeps its own pointer to this material and changes it after the renderer has it, so
    // the later draws pass only if the tint is taken from the material's current colour and not
    // from a copy made at assignment.
    r->SetSharedMaterial(shared);
    shared->SetColor(Color(1, 1, 1, 1));
    EXPECT_EQ(At(Draw(cam), 30, 22), Color32(255, 0, 0, 255)) << "a new white material";
    // Half red in the material times full red in the renderer gives 128; the renderer's colour
    // itself has not changed.
    shared->SetColor(Color(0.5f, 1, 1, 1));
    EXPECT_EQ(At(Draw(cam), 30, 22), Color32(128, 0, 0, 255)) << "the shared material's colour";
    shared->SetColor(Material::kColorProperty, Color(1, 1, 1, 1));
    EXPECT_EQ(At(Draw(cam), 30, 22), Color32(255, 0, 0, 255)) << "the colour by its property name";
    // With no material the tint is the renderer's colour alone; the sprite must still be drawn.
    r->SetSharedMaterial(nullptr);
    r->SetColor(Color(0, 1, 0, 1));
    EXPECT_EQ(At(Draw(cam), 30, 22), Color32(0, 255, 0, 255)) << "no material";
}

TEST_F(CameraRenderTest, TranslucentTexelsBlendOverWhatIsBelow) {
    Camera* cam = AddCamera();
    // An opaque background keeps the result's alpha at 255: 64 from the sprite plus 255 × 191 /
    // 255 from below.
    cam->SetBackgroundColor(Color(0, 0, 1, 1));
    AddSprite("Glass", {0, 0}, SpriteOf(Solid({255, 0, 0, 64})));
    // r = 255 × 64 / 255 = 64; b = 255 × 191 / 255 = 191.
    EXPECT_EQ(At(Draw(cam), 30, 22), Color32(64, 0, 191, 255));
}

TEST_F(CameraRenderTest, ATransparentBackgroundKeepsCoverageInAlpha) {
    Camera* cam = AddCamera();
    cam->SetBackgroundColor(Color::clear());
    AddSprite("Opaque", {-3, 0}, SpriteOf(Solid(kGreen)));
    AddSprite("Half", {3, 0}, SpriteOf(Solid({255, 0, 0, 128})));
    // Created last at the same order, so the blue half is blended over the red one; the expected
    // value depends on that order.
    AddSprite("HalfOverHalf", {3, 0}, SpriteOf(Solid({0, 0, 255, 128})));
    const auto px = Draw(cam);
    EXPECT_EQ(At(px, 0, 0), kClear);
    EXPECT_EQ(At(px, 20, 24), kGreen);
    // Source-over: a = 128 + 128 × 127 / 255 = 192; r = 128 × 127 / 255 = 64; b = 255 × 128 / 255.
    EXPECT_EQ(At(px, 44, 24), Color32(64, 0, 128, 192));
}

TEST_F(CameraRenderTest, TheCullingMaskPicksObjectLayers) {
    struct Case {
        int objectLayer;
        int mask;
        bool drawn;
    };
    // A sprite is drawn when the mask has the bit of its object's layer. Layer 8 passes with 1 <<
    // 8 and fails with its complement; -1 has all 32 bits set, and 0 has none, so not even layer 0
    // passes. Layer 31 uses the sign bit, so its mask is a negative int and must be tested by bit,
    // not by comparing it with zero.
    const Case cases[] = {{0, -1, true}, {8, -1, true}, {8, 1 << 8, true}, {8, ~(1 << 8), false}, {0, 0, false},
                          {31, 1 << 31, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "layer " << c.objectLayer << " mask " << c.mask);
        ResetEngine();
        Camera* cam = AddCamera();
        cam->SetCullingMask(c.mask);
        SpriteRenderer* r = AddSprite("Piece", {0, 0}, SpriteOf(Solid(kRed)));
        r->gameObject()->SetLayer(c.objectLayer);
        EXPECT_EQ(At(Draw(cam), 30, 22), c.drawn ? kRed : kBlack);
    }
}

TEST_F(CameraRenderTest, DisabledRenderersInactiveObjectsAndDestroyedSpritesDrawNothing) {
    Camera* cam = AddCamera();
    SpriteRenderer* disabled = AddSprite("Disabled", {-4, 0}, SpriteOf(Solid(kRed)));
    SpriteRenderer* inactive = AddSprite("Inactive", {0, 0}, SpriteOf(Solid(kRed)));
    SpriteRenderer* gone = AddSprite("Gone", {4, 0}, SpriteOf(Solid(kRed)));
    disabled->SetEnabled(false);
    inactive->gameObject()->SetActive(false);
    Object::Destroy(gone->sprite().get());
    // No whole frame runs in this test, so the destroy pass is run by hand before drawing. The
    // renderer called Gone is still enabled and active; only its sprite has been destroyed.
    World::Get().DestroyPass();
    const auto px = Draw(cam);
    EXPECT_EQ(At(px, 16, 24), kBlack);
    EXPECT_EQ(At(px, 32, 24), kBlack);
    EXPECT_EQ(At(px, 48, 24), kBlack);
    // Enabling the renderer again is enough to bring it back at column 16, so being skipped in one
    // frame must not drop it for good.
    disabled->SetEnabled(true);
    EXPECT_EQ(At(Draw(cam), 16, 24), kRed);
}

TEST_F(CameraRenderTest, ZoomAndPanMoveWhatTheCameraSees) {
    struct Case {
        const char* what;
        Vector3 cameraPosition;
        float size;
        int left, right, bottom, top;  // the sprite's pixel columns and rows, inclusive
    };
    // The size is half the view's height in units, so 48 rows give 48 / (2 × size) pixels to a
    // unit: 8 at size 3, 4 at size 6, 2 at size 12. The sprite is 2 units wide, hence 16, 8 or 4
    // pixels. Panning moves it the other way: the camera 1 unit right at size 3 shifts the sprite
    // 8 pixels left, from 24..39 to 16..31.
    const Case cases[] = {
        {"standard", {0, 0, -10}, 6, 28, 35, 20, 27},
        {"zoomed in twice", {0, 0, -10}, 3, 24, 39, 16, 31},
        {"zoomed out", {0, 0, -10}, 12, 30, 33, 22, 25},
        {"panned right by 2 units", {2, 0, -10}, 6, 20, 27, 20, 27},
        {"panned up by 1 unit", {0, 1, -10}, 6, 28, 35, 16, 23},
        {"panned and zoomed", {1, 0, -10}, 3, 16, 31, 16, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetEngine();
        Camera* cam = AddCamera("Camera", c.cameraPosition, c.size);
        AddSprite("Red", {0, 0}, SpriteOf(Solid(kRed)));
        const auto px = Draw(cam);
        // Two opposite corners must be red and the pixels just outside all four sides black, which
        // pins the rectangle exactly; one pixel of rounding error fails.
        EXPECT_EQ(At(px, c.left, c.bottom), kRed);
        EXPECT_EQ(At(px, c.right, c.top), kRed);
        EXPECT_EQ(At(px, c.left - 1, c.bottom), kBlack);
        EXPECT_EQ(At(px, c.right + 1, c.top), kBlack);
        EXPECT_EQ(At(px, c.left, c.bottom - 1), kBlack);
        EXPECT_EQ(At(px, c.right, c.top + 1), kBlack);
    }
}

TEST_F(CameraRenderTest, ACameraMovedSeveralTimesDrawsItsLastState) {
    Camera* cam = AddCamera();
    AddSprite("Red", {0, 0}, SpriteOf(Solid(kRed)));
    // These middle values must leave no trace. A view kept from the position (5, 5) or from size
    // 20 would put the sprite clear of pixel (28, 20).
    cam->transform()->SetPosition({5, 5, -10});
    cam->SetOrthographicSize(20);
    cam->transform()->SetPosition({0, 0, -10});
    cam->SetOrthographicSize(6);
    EXPECT_EQ(At(Draw(cam), 28, 20), kRed);
}

TEST_F(CameraRenderTest, SpritesPartlyInViewDrawTheirVisiblePartAndThoseBehindTheCameraNone) {
    Camera* cam = AddCamera();
    // The centre falls at column 64, so the sprite would cover 60..67 and only 60..63 exist.
    // Writing must be clipped at the row's end, or the rest would run into the next row.
    AddSprite("Edge", {8, 0}, SpriteOf(Solid(kRed)));          // x 7..9 units: half inside
    AddSprite("Behind", {0, 4, -20}, SpriteOf(Solid(kGreen)));  // behind the camera
    AddSprite("Far", {-4, 4, 2000}, SpriteOf(Solid(kBlue)));     // beyond the far plane
    const auto px = Draw(cam);
    EXPECT_EQ(At(px, 63, 24), kRed);
    EXPECT_EQ(At(px, 60, 24), kRed);
    EXPECT_EQ(At(px, 59, 24), kBlack);
    // Row 40 is y = 4, where the other two sprites would appear if depth were ignored: green
    // around column 32, blue around column 16.
    EXPECT_EQ(At(px, 32, 40), kBlack);
    EXPECT_EQ(At(px, 16, 40), kBlack);
}

TEST_F(CameraRenderTest, ViewportRectsDrawIntoTheirPartOnly) {
    // Both cameras draw into one target, and each clear must stay within its own rect: the left
    // camera has columns 0..31, the right one columns 32..63 of rows 24..47.
    auto rt = RenderTexture::Create(kWidth, kHeight, 24);
    Camera* left = AddCamera("Left");
    left->SetRect({0, 0, 0.5f, 1});
    left->SetBackgroundColor(Color(0, 0, 1, 1));
    left->SetTargetTexture(rt);
    Camera* right = AddCamera("Right");
    right->SetRect({0.5f, 0.5f, 0.5f, 0.5f});
    right->SetBackgroundColor(Color(0, 1, 0, 1));
    right->SetTargetTexture(rt);
    AddSprite("Red", {0, 0}, SpriteOf(Solid(kRed)));
    left->Render();
    right->Render();
    const auto px = rt->pixels();
    const std::vector<Color32> p(px.begin(), px.end());
    // The left camera sees 8 × 12 units in 32 × 48 pixels: still 4 to a unit, centred at x 16.
    EXPECT_EQ(At(p, 0, 0), kBlue);
    EXPECT_EQ(At(p, 12, 20), kRed);
    EXPECT_EQ(At(p, 19, 27), kRed);
    EXPECT_EQ(At(p, 20, 27), kBlue);
    // The right camera sees 6 units tall in 24 pixels (2 to a unit), centred at (48, 36).
    EXPECT_EQ(At(p, 63, 47), kGreen);
    // At 2 pixels to a unit the sprite is 4 pixels wide around (48, 36): columns 46..49 and rows
    // 34..37.
    EXPECT_EQ(At(p, 46, 34), kRed);
    EXPECT_EQ(At(p, 49, 37), kRed);
    EXPECT_EQ(At(p, 50, 37), kGreen);
    // Nobody drew the bottom right.
    EXPECT_EQ(At(p, 63, 0), kClear);
}

TEST_F(CameraRenderTest, ClearFlagsDepthAndNothingKeepThePixels) {
    for (CameraClearFlags f : {CameraClearFlags::Depth, CameraClearFlags::Nothing}) {
        ResetEngine();
        auto rt = RenderTexture::Create(kWidth, kHeight, 24);
        Camera* first = AddCamera("First");
        first->SetBackgroundColor(Color(0, 0, 1, 1));
        first->SetTargetTexture(rt);
        first->Render();
        Camera* second = AddCamera("Second");
        second->SetClearFlags(f);
        second->SetTargetTexture(rt);
        // Added after the first camera has rendered, so the red pixel can only come from the
        // second. The blue corner in turn shows that the second camera did not clear the colours.
        AddSprite("Red", {0, 0}, SpriteOf(Solid(kRed)));
        second->Render();
        const std::vector<Color32> p(rt->pixels().begin(), rt->pixels().end());
        EXPECT_EQ(At(p, 0, 0), kBlue);
        EXPECT_EQ(At(p, 30, 22), kRed);
    }
}

TEST_F(CameraRenderTest, RenderAllDrawsEnabledCamerasByDepth) {
    auto rt = RenderTexture::Create(kWidth, kHeight, 24);
    // Created first but with the greater depth: drawn in creation order, it would be covered by
    // the blue camera, which fills the whole target.
    Camera* late = AddCamera("Late");
    late->SetDepth(1);
    late->SetRect({0, 0, 0.5f, 1});
    late->SetBackgroundColor(Color(0, 1, 0, 1));
    late->SetTargetTexture(rt);
    Camera* early = AddCamera("Early");
    early->SetDepth(-1);
    early->SetBackgroundColor(Color(0, 0, 1, 1));
    early->SetTargetTexture(rt);
    Camera* off = AddCamera("Off");
    // With depth 5 this camera would draw last and turn the whole target red if being disabled did
    // not leave it out.
    off->SetDepth(5);
    off->SetBackgroundColor(Color(1, 0, 0, 1));
    off->SetTargetTexture(rt);
    off->SetEnabled(false);
    // The cameras here all have a target texture, so an empty screen target is enough.
    Camera::RenderAll(RenderTarget{});
    const std::vector<Color32> p(rt->pixels().begin(), rt->pixels().end());
    EXPECT_EQ(At(p, 0, 0), kGreen) << "the deeper camera drew last";
    EXPECT_EQ(At(p, 63, 0), kBlue);
}

TEST_F(CameraRenderTest, RotatedSpritesTurnAboutTheirPivot) {
    Camera* cam = AddCamera();
    SpriteRenderer* r = AddSprite("Quad", {0, 0}, SpriteOf(Quadrants()));
    // A quarter turn anticlockwise: the bottom-left quadrant (red) goes to the bottom right.
    r->transform()->SetRotation(Quaternion::Euler(0, 0, 90));
    auto px = Draw(cam);
    EXPECT_EQ(At(px, 35, 20), kRed);
    EXPECT_EQ(At(px, 35, 27), kGreen);
    EXPECT_EQ(At(px, 28, 20), kBlue);
    EXPECT_EQ(At(px, 28, 27), kWhite);
    // A square turned by 90 degrees covers the same pixels, 28..35, so its neighbours on both
    // sides stay black.
    EXPECT_EQ(At(px, 27, 24), kBlack);
    EXPECT_EQ(At(px, 36, 24), kBlack);
    // Half a turn behaves like both flips.
    r->transform()->SetRotation(Quaternion::Euler(0, 0, 180));
    px = Draw(cam);
    EXPECT_EQ(At(px, 28, 20), kWhite);
    EXPECT_EQ(At(px, 35, 27), kRed);
}

// Culling keeps every sprite that reaches into the view, however little (the view is 16 × 12
// units, the sprites 2 × 2), rotated ones too.
TEST_F(CameraRenderTest, SpritesReachingIntoTheViewAtAnEdgeAreDrawn) {
    struct Case {
        const char* what;
        Vector3 at;
        float degrees;
        int x, y;  // a pixel it covers
    };
    // The view ends at x = ±8 and y = ±6. A sprite centred at 8.7 starts at 7.7 and so covers the
    // centre of column 63, at 7.875. The turned one reaches 1.41 units from its centre, from 9.1
    // down to about 7.69; unturned it would start at 8.1, outside the view, so culling by the
    // unrotated box would lose it.
    const Case cases[] = {
        {"right", {8.7f, 0, 0}, 0, 63, 24},
        {"left", {-8.7f, 0, 0}, 0, 0, 24},
        {"top", {0, 6.7f, 0}, 0, 32, 47},
        {"bottom", {0, -6.7f, 0}, 0, 32, 0},
        {"a corner of a turned one", {9.1f, 0, 0}, 45, 63, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetEngine();
        Camera* cam = AddCamera();
        SpriteRenderer* r = AddSprite("Edge", c.at, SpriteOf(Solid(kWhite)));
        r->transform()->SetRotation(Quaternion::Euler(0, 0, c.degrees));
        EXPECT_EQ(At(Draw(cam), c.x, c.y), kWhite);
    }
}

TEST_F(CameraRenderTest, ScaledParentsScaleTheirSprites) {
    Camera* cam = AddCamera();
    auto* root = GameObject::New("Root");
    root->transform()->SetLocalScale({2, 2, 1});
    SpriteRenderer* r = AddSprite("Child", {0, 0}, SpriteOf(Solid(kRed)));
    // Passing false keeps the local values instead of the world position, so the parent's scale of
    // 2 applies to the child's offset and its size alike.
    r->transform()->SetParent(root->transform(), false);
    r->transform()->SetLocalPosition({1, 0, 0});
    // Centre at 2 units right, 4 units wide: x 0..4 units, pixels 32..47.
    const auto px = Draw(cam);
    EXPECT_EQ(At(px, 32, 16), kRed);
    EXPECT_EQ(At(px, 47, 31), kRed);
    EXPECT_EQ(At(px, 31, 24), kBlack);
    EXPECT_EQ(At(px, 48, 24), kBlack);
    EXPECT_FLOAT_EQ(r->bounds().size().x, 4.0f);
}

TEST_F(CameraRenderTest, BilinearTexturesBlendNeighbouringTexels) {
    Camera* cam = AddCamera("Camera", {0, 0, -10}, 0.5f);  // 48 pixels to a unit
    auto tex = Texture2D::Create(2, 1);
    // Clamping keeps the ends pure. If the texture repeated, the outer half texel on each side
    // would blend with the texel at the opposite end, and columns 9 and 54 would be grey.
    tex->SetWrapMode(TextureWrapMode::Clamp);
    tex->SetPixels32(std::vector<Color32>{kBlack, kWhite});
    tex->Apply();
    AddSprite("Ramp", {0, 0}, Sprite::Create(tex, Rect(0, 0, 2, 1), {0.5f, 0.5f}, 2.0f));
    const auto px = Draw(cam);
    // The sprite spans x 8..55; its middle is half way between the two texels.
    EXPECT_EQ(At(px, 9, 24), kBlack);
    EXPECT_EQ(At(px, 54, 24), kWhite);
    // The centre of column 31 lies 23.5 / 48 of the way across, just short of the middle, so exact
    // grey is not expected; the range only has to rule out either texel on its own.
    const Color32 mid = At(px, 31, 24);
    EXPECT_GT(mid.r, 100);
    EXPECT_LT(mid.r, 155);
}

TEST_F(CameraRenderTest, ReadBackIsBottomRowFirstAndPngIsTopRowFirst) {
    Camera* cam = AddCamera();
    // Spans x -8..-6 and y -6..-4, which is pixels 0..7 both ways, so the red corner tells the
    // bottom row from the top one.
    AddSprite("Low", {-7, -5}, SpriteOf(Solid(kRed)));  // the bottom-left corner of the view
    auto rt = RenderTexture::Create(kWidth, kHeight, 24);
    cam->SetTargetTexture(rt);
    cam->Render();
    // ReadPixels takes its pixels from the active render texture, so the target has to be active
    // before the call; it is released again afterwards so that later reads do not pick it up.
    RenderTexture::SetActive(rt);
    auto tex = Texture2D::Create(kWidth, kHeight, TextureFormat::RGBA32);
    tex->ReadPixels(Rect(0, 0, kWidth, kHeight), 0, 0);
    tex->Apply();
    RenderTexture::SetActive(nullptr);
    const auto px = tex->GetPixels32();
    EXPECT_EQ(px[0], kRed) << "index 0 is the bottom-left pixel";
    EXPECT_EQ(px[static_cast<size_t>(kWidth) * (kHeight - 1)], kBlack) << "the last row is the top";

    const auto png = ImageConversion::EncodeToPNG(*tex);
    DecodedImage decoded;
    std::string error;
    ASSERT_TRUE(ImageConversion::DecodeImage(png, ImageLimits{}, decoded, error)) << error;
    // Decoding turns the rows bottom first again, so the two arrays must match index for index; a
    // flip on one side only would show here.
    EXPECT_EQ(decoded.pixels, px);
}

TEST_F(CameraRenderTest, BigScenesShareTheWorkOutAndKeepTheDrawOrder) {
    // Enough renderers and pixels for the culling, the bands and the clear to run on threads.
    constexpr int kCols = 80, kRows = 64;
    auto white = Solid(kWhite, 8);
    auto sprite = SpriteOf(white, 8.0f);  // one unit
    // The products stay within a byte, at most 79 × 3 = 237 and 63 × 4 = 252, so no two cells
    // share a colour and a sprite drawn in the wrong cell is noticed.
    auto colourOf = [](int x, int y) { return Color32(uint8_t(x * 3), uint8_t(y * 4), uint8_t((x + y) % 2 ? 200 : 40), 255); };
    // Two layers per cell; the upper one (created first, so only its order puts it on top) covers
    // the cell's top half with the cell's colour, the lower one is red all over.
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kCols; ++x) {
            // At half height and centred at y + 0.75, it covers the upper half of the cell, pixel
            // rows 4..7 of 8. Order 1 must beat the later creation of the red sprites.
            SpriteRenderer* top = AddSprite("Top", {x + 0.5f, y + 0.75f}, sprite, 1);
            top->transform()->SetLocalScale({1, 0.5f, 1});
            top->SetColor(colourOf(x, y));
        }
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kCols; ++x) AddSprite("Under", {x + 0.5f, y + 0.5f}, sprite, 0)->SetColor(Color::red());
    // Half of 64 units as the size over 512 rows gives 8 pixels to a unit, so the 80 × 64 cells
    // fill the 640 × 512 target exactly.
    Camera* cam = AddCamera("Camera", {kCols / 2.0f, kRows / 2.0f, -10}, kRows / 2.0f);
    const int w = kCols * 8, h = kRows * 8;
    const auto px = Draw(cam, w, h);
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kCols; ++x) {
            // Row 6 of the cell lies under both sprites and row 1 under the red one only. ASSERT
            // stops at the first wrong cell instead of reporting thousands.
            ASSERT_EQ(At(px, x * 8 + 4, y * 8 + 6, w), colourOf(x, y)) << x << ", " << y;
            ASSERT_EQ(At(px, x * 8 + 4, y * 8 + 1, w), kRed) << x << ", " << y;
        }
    // Every pixel the same on the calling thread alone.
    ParallelFor::SetMaxWorkers(0);
    const auto serial = Draw(cam, w, h);
    // The limit is set by a static call and not on the camera, so it is changed back as soon as
    // the serial draw is done.
    ParallelFor::SetMaxWorkers(-1);
    EXPECT_TRUE(serial == px);
}

TEST_F(CameraRenderTest, RenderWithoutTargetOrScreenIsAnError) {
    Camera* cam = AddCamera();
    LogCapture log;
    // With neither a target texture nor a screen to draw to, rendering must return after logging
    // exactly one error, without crashing.
    cam->Render();
    EXPECT_EQ(log.Count(LogType::Error, "no screen"), 1);
}

} // namespace
} // namespace engine
