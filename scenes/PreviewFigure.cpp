/*
 * Assembles the preview doll from sprites as a tree of objects under one root. Small functions
 * return the pieces of each body member, Member and Place turn them into objects, and Build stores
 * these in the composer's arrays by index. The numbers in the member switches, the shading tests
 * and the starting visibility therefore belong together and have to change together. The second
 * layout, the order sets, the combo groups and the items start hidden, which leaves the first
 * layout's plain doll on view with the backdrop and stands.
 */
#include "scenes/PreviewFigure.h"

#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/render/SpriteRenderer.h"
#include "preview/ItemSlotComposer.h"

namespace mireholt {
namespace {

using engine::GameObject;

// One sprite of a part: the art's key, where it sits on the figure, its stretch, turn and
// draw order.
struct Piece {
    // Pieces hold plain pointers and copy no text, so these strings must outlive them, as string
    // literals do.
    const char* sprite;
    float x, y, sx, sy, degrees;
    int order;
    const char* name;
};

// Entries with the same item id belong together. Part 0 is the item's main part; other numbers are
// its looks or alternates, told apart by `child`.
struct ItemPart {
    const char* item;
    int part;
    // Under the item's main part (a look that goes with it) or beside it (shown instead of it).
    bool child;
    std::vector<Piece> pieces;
};

// The table is built on the first call and kept, so the returned reference stays valid.
const std::vector<ItemPart>& ItemParts() {
    static const std::vector<ItemPart> parts = {
#include "scenes/PreviewItemArt.inc"
    };
    return parts;
}

// The head disc and the two discs at its sides are placed from this height, so they move together.
constexpr float kHeadY = 2.55f;
constexpr const char* kBody = "Preview/Art/Body_EEEEEE";
constexpr const char* kBodyDisc = "Preview/Art/BodyDisc_EEEEEE";
constexpr const char* kBodyDome = "Preview/Art/BodyDome_EEEEEE";
constexpr const char* kBodyLine = "Preview/Art/BodyLine_D6D6D6";
// The hat's shade over shaded members.
const engine::Color kShade(0.7f, 0.7f, 0.72f, 1);

// Passing false keeps the local transform, so a new node sits at its parent's origin and follows
// the root wherever that is placed.
GameObject* Node(const std::string& name, engine::Transform* parent) {
    GameObject* g = GameObject::New(name);
    g->transform()->SetParent(parent, false);
    return g;
}

// Pieces share z = 0, so the sorting order alone decides what covers what; a higher number is
// drawn in front.
void AddSprite(GameObject* g, const char* key, int order, const engine::Color& tint = engine::Color::white()) {
    auto* r = g->AddComponent<engine::SpriteRenderer>();
    r->SetSprite(engine::Resources::Load<engine::Sprite>(key));
    r->SetSortingOrder(order);
    r->SetColor(tint);
}

// A piece as its own object under parent.
GameObject* Place(const Piece& p, engine::Transform* parent, const std::string& fallbackName,
                  const engine::Color& tint = engine::Color::white()) {
    // A null or empty piece name falls back to the caller's, so both are allowed in the tables.
    GameObject* g = Node(p.name && *p.name ? std::string(p.name) : fallbackName, parent);
    g->transform()->SetLocalPosition({p.x, p.y, 0});
    g->transform()->SetLocalScale({p.sx, p.sy, 1});
    if (p.degrees != 0) g->transform()->SetLocalEulerAngles({0, 0, p.degrees});
    AddSprite(g, p.sprite, p.order, tint);
    return g;
}

// A member made of pieces: one piece is the member itself, more hang under an empty member.
GameObject* Member(const std::string& name, engine::Transform* parent, const std::vector<Piece>& pieces,
                   const engine::Color& tint = engine::Color::white()) {
    // A single piece puts its position, scale and turn on the member object itself. Otherwise the
    // member stays unscaled at the origin, and an empty list gives a bare node.
    if (pieces.size() == 1) {
        Piece p = pieces[0];
        // Clearing the piece's own name makes Place use the member's name.
        p.name = "";
        GameObject* g = Place(p, parent, name, tint);
        return g;
    }
    GameObject* g = Node(name, parent);
    for (size_t i = 0; i < pieces.size(); ++i) Place(pieces[i], g->transform(), name + "Piece" + std::to_string(i + 1), tint);
    return g;
}

// Mirrors one piece about x = 0, left copy first, with the turn negated on the left: x 1.04 at 90
// degrees gives -1.04 at -90 and 1.04 at 90.
std::vector<Piece> Pair(const char* sprite, float x, float y, float sx, float sy, int order, float degrees = 0) {
    return {{sprite, -x, y, sx, sy, -degrees, order, ""}, {sprite, x, y, sx, sy, degrees, order, ""}};
}
// `a` is a copy, so the lists passed in stay unchanged.
std::vector<Piece> Join(std::vector<Piece> a, const std::vector<Piece>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The doll's parts, the same in every figure.
std::vector<Piece> Torso() { return {{kBody, 0, 0.35f, 1.6f, 2.3f, 0, 23, ""}}; }
// The orders layer the doll from back to front: legs 20, shins 21, knees, feet, neck and tail
// roots 22, torso 23, upper arms and belt 24, forearms 25, hands 26, head 27 and 28. A new piece
// needs a number that fits between these.
std::vector<Piece> UpperArms() { return Pair(kBody, 0.98f, 0.75f, 0.55f, 1.2f, 24); }
std::vector<Piece> Forearms() { return Pair(kBody, 1.0f, -0.3f, 0.5f, 1.15f, 25); }
// Wider than the plain forearms (0.62 against 0.5), with a thin line turned a quarter so that it
// runs across each arm.
std::vector<Piece> GuardedForearms() { return Join(Pair(kBody, 1.04f, -0.3f, 0.62f, 1.15f, 25), Pair(kBodyLine, 1.04f, -0.7f, 0.1f, 0.6f, 25, 90)); }
std::vector<Piece> Hands() { return Pair(kBodyDisc, 1.02f, -1.05f, 0.6f, 0.6f, 26); }
std::vector<Piece> Legs() { return Pair(kBody, 0.38f, -1.5f, 0.62f, 1.8f, 20); }
std::vector<Piece> Shins() { return Pair(kBody, 0.38f, -2.75f, 0.55f, 1.1f, 21); }
std::vector<Piece> Knees() { return Pair(kBodyDisc, 0.38f, -2.2f, 0.42f, 0.42f, 22); }
// `side` is -1 for the left foot and 1 for the right; it multiplies x, so other values would move
// the foot.
std::vector<Piece> Foot(float side) { return {{kBodyDome, side * 0.42f, -3.45f, 0.8f, 0.5f, 0, 22, ""}}; }
std::vector<Piece> Neck() { return {{kBody, 0, 1.45f, 0.6f, 0.7f, 0, 22, ""}}; }
std::vector<Piece> Head() {
    return Join({{kBodyDisc, 0, kHeadY, 2.2f, 2.2f, 0, 28, ""}}, Pair(kBodyDisc, 1.02f, kHeadY - 0.05f, 0.6f, 0.6f, 27));
}
std::vector<Piece> BeltLine() { return {{kBodyLine, 0, -0.72f, 0.12f, 1.5f, 90, 24, ""}}; }
std::vector<Piece> SlimTailRoot() { return {{kBody, 0.55f, -0.9f, 0.25f, 0.5f, -30, 22, ""}}; }
std::vector<Piece> BushyTailRoot() { return {{kBodyDisc, 0.6f, -0.95f, 0.5f, 0.5f, 0, 22, ""}}; }

// A layout's members by number; the second layout adds a belt line and knees.
std::vector<Piece> LayoutMember(bool second, int m) {
    // Members 0 to 9 are the same in both layouts. From 10 on the numbers part, because the second
    // layout puts the belt at 10 and the knees at 12: the shins are 10 in the first and 11 in the
    // second.
    switch (m) {
    case 0: return Torso();
    case 1: return UpperArms();
    case 2: return Forearms();
    case 3: return GuardedForearms();
    case 4: return Legs();
    case 5: return Hands();
    case 6: return Foot(-1);
    case 7: return Foot(1);
    case 8: return Neck();
    case 9: return Head();
    default: break;
    }
    if (!second) {
        // The first layout ends at 15. A higher number would run on into the second layout's table
        // below and come out as a foot.
        switch (m) {
        case 10: return Shins();
        case 11: return SlimTailRoot();
        case 12: return BushyTailRoot();
        case 13: return Torso();
        case 14: return Foot(-1);
        case 15: return Foot(1);
        }
    }
    switch (m) {
    case 10: return BeltLine();
    case 11: return Shins();
    case 12: return Knees();
    case 13: return SlimTailRoot();
    case 14: return BushyTailRoot();
    case 15: return Torso();
    case 16: return Foot(-1);
    default: return Foot(1);
    }
}

// The shaded members are the second copies of the torso and both feet at the end of each layout:
// 13 to 15 in the first, 15 to 17 in the second.
bool IsShadedMember(bool second, int m) { return second ? m >= 15 : m >= 13; }

// A replacement figure for hand items: the doll without bare hands (the item brings them).
std::vector<Piece> OrderMember(int m) {
    // Numbered differently from LayoutMember: legs and shins share member 4, and there are no
    // hands. Member 10 has no pieces but keeps its place, so the shaded copies start at 11, the
    // number Build tests for.
    switch (m) {
    case 0: return Torso();
    case 1: return UpperArms();
    case 2: return Forearms();
    case 3: return GuardedForearms();
    case 4: return Join(Legs(), Shins());
    case 5: return Foot(-1);
    case 6: return Foot(1);
    case 7: return Neck();
    case 8: return Head();
    case 9: return Join(Torso(), SlimTailRoot());
    case 10: return {};
    case 11: return Torso();
    case 12: return Foot(-1);
    default: return Foot(1);
    }
}

// The pose groups: the upper body stays, arms, legs and hands take the pose.
std::vector<Piece> PoseMember(int pose, int m) {
    // Five members make up a pose: 0 the fixed upper body, 1 and 2 the forearms in two widths, 3
    // the legs with feet, 4 the hands. Poses count from 1, and numbers other than 1 to 3 take the
    // default branch.
    switch (m) {
    case 0: return Join(Join(Join(Torso(), Neck()), Head()), UpperArms());
    case 1:
    case 2: {
        const char* s = kBody;
        // The widths are those of Forearms and GuardedForearms, so either kind can be shown in a
        // pose.
        const float w = m == 1 ? 0.5f : 0.62f;
        switch (pose) {
        // Pose 1 raises the right arm, pose 2 turns both inwards, pose 3 raises both, and the
        // default lays them level across the body. The hands further down are placed to match, so
        // moving an arm here means moving its hand there.
        case 1: return {{s, -1.0f, -0.3f, w, 1.15f, 0, 25, ""}, {s, 1.35f, 1.55f, w, 1.15f, -25, 25, ""}};
        case 2: return {{s, -0.55f, -0.2f, w, 1.15f, -55, 25, ""}, {s, 0.55f, -0.2f, w, 1.15f, 55, 25, ""}};
        case 3: return {{s, -1.35f, 1.55f, w, 1.15f, 25, 25, ""}, {s, 1.35f, 1.55f, w, 1.15f, -25, 25, ""}};
        default: return {{s, -0.45f, 0.35f, w, 1.2f, 90, 25, ""}, {s, 0.45f, 0.15f, w, 1.2f, 90, 25, ""}};
        }
    }
    case 3:
        // Pose 3 spreads the legs by 15 degrees, and the shins and feet move outwards with them.
        // The other poses stand on the ordinary legs.
        if (pose == 3)
            return {{kBody, -0.6f, -1.55f, 0.62f, 1.8f, -15, 20, ""}, {kBody, 0.6f, -1.55f, 0.62f, 1.8f, 15, 20, ""},
                    {kBody, -0.9f, -2.7f, 0.55f, 1.1f, -15, 21, ""}, {kBody, 0.9f, -2.7f, 0.55f, 1.1f, 15, 21, ""},
                    {kBodyDome, -1.05f, -3.35f, 0.8f, 0.5f, 0, 22, ""}, {kBodyDome, 1.05f, -3.35f, 0.8f, 0.5f, 0, 22, ""}};
        return Join(Join(Join(Legs(), Shins()), Foot(-1)), Foot(1));
    default:
        switch (pose) {
        case 1: return {{kBodyDisc, -1.02f, -1.05f, 0.6f, 0.6f, 0, 26, ""}, {kBodyDisc, 1.55f, 2.1f, 0.6f, 0.6f, 0, 26, ""}};
        case 2: return {{kBodyDisc, -0.15f, -0.6f, 0.6f, 0.6f, 0, 26, ""}, {kBodyDisc, 0.15f, -0.7f, 0.6f, 0.6f, 0, 26, ""}};
        case 3: return {{kBodyDisc, -1.55f, 2.1f, 0.6f, 0.6f, 0, 26, ""}, {kBodyDisc, 1.55f, 2.1f, 0.6f, 0.6f, 0, 26, ""}};
        default: return {{kBodyDisc, 0.95f, 0.4f, 0.6f, 0.6f, 0, 26, ""}, {kBodyDisc, -0.95f, 0.2f, 0.6f, 0.6f, 0, 26, ""}};
        }
    }
}

void BuildItems(engine::Transform* root) {
    GameObject* items = Node(std::string(PreviewFigure::ItemsName), root);
    std::vector<std::pair<std::string, GameObject*>> mains;
    // Finds an item's main object or creates it on first use, so a look whose item has no part 0
    // still gets a parent. The list may reallocate as it grows, but it holds pointers, so objects
    // handed out earlier stay valid.
    auto mainOf = [&](const std::string& id) -> GameObject* {
        for (auto& [name, g] : mains)
            if (name == id) return g;
        GameObject* g = Node(id, items->transform());
        mains.emplace_back(id, g);
        return g;
    };
    // Main parts first, so that looks find their parent.
    for (const ItemPart& p : ItemParts())
        if (p.part == 0) {
            GameObject* main = mainOf(p.item);
            for (size_t i = 0; i < p.pieces.size(); ++i)
                Place(p.pieces[i], main->transform(), std::string(p.item) + "Piece" + std::to_string(i + 1));
        }
    for (const ItemPart& p : ItemParts()) {
        if (p.part == 0) continue;
        const std::string name = "Part" + std::to_string(p.part);
        // A look hangs under the main part and is shown and hidden with it. An alternate is its
        // sibling, named like "item_Part2", so that it can be visible while the main part is
        // hidden.
        GameObject* part = p.child ? Node(name, mainOf(p.item)->transform()) : Node(std::string(p.item) + "_" + name, items->transform());
        for (size_t i = 0; i < p.pieces.size(); ++i)
            Place(p.pieces[i], part->transform(), std::string(p.item) + name + "Piece" + std::to_string(i + 1));
        // Alternates wait to be shown; a look under the main part starts shown, so that the main
        // part appears in its plain look.
        const bool plainLook = p.child && (p.part == 1 || p.part == 3);
        // For example, a child look numbered 1 or 3 starts active, while a child numbered 2 and an
        // alternate numbered 1 do not.
        part->SetActive(plainLook);
    }
    // Hiding a main part leaves its looks' own flags alone, so activating it later brings up just
    // the looks set active above.
    for (auto& [name, g] : mains) g->SetActive(false);
}

void BuildStands(engine::Transform* root) {
    GameObject* stands = Node(std::string(PreviewFigure::StandsName), root);
    // Order 10 puts the stands in front of the backdrop at 0 and behind the doll, which starts at
    // 20.
    Member("Shadow", stands->transform(), {{"Preview/Art/Disc_10141A", 0, -3.8f, 3.2f, 0.7f, 0, 10, ""}}, {1, 1, 1, 0.55f});
    Member("Plinth", stands->transform(), {{"Preview/Art/Block_6A6F78", 0, -4.05f, 3.4f, 0.7f, 0, 10, ""}});
    Member("Grass", stands->transform(), {{"Preview/Art/Grass_4E7A3A", 0, -3.95f, 3.6f, 0.6f, 0, 10, ""}});
    // This one has no sprite, so showing it draws nothing.
    Node("None", stands->transform());
}

} // namespace

// `composer` must not be null, since its arrays are filled here. `backdrop` may be null when the
// caller doesn't need that object.
GameObject* PreviewFigure::Build(ItemSlotComposer* composer, GameObject** backdrop) {
    GameObject* figure = GameObject::New(std::string(FigureRootName));
    figure->transform()->SetPosition(Position);
    engine::Transform* root = figure->transform();

    GameObject* light = Member("FigureBackdrop", root, {{"Preview/Art/Flat_18202B", 0, -4.55f, 14.0f, 1.5f, 0, 0, ""}});
    if (backdrop) *backdrop = light;

    for (int layout = 0; layout < 2; ++layout) {
        const bool second = layout == 1;
        GameObject* group = Node(second ? "SecondLayoutFigure" : "FirstLayoutFigure", root);
        // The counts come from the composer, so the loop covers its slots. Slots count from 0 and
        // object names from 1: slot 0 holds "FirstLayoutFigure1".
        const int count = second ? ItemSlotComposer::SecondLayoutMembers : ItemSlotComposer::FirstLayoutMembers;
        for (int m = 0; m < count; ++m) {
            GameObject* g = Member((second ? "SecondLayoutFigure" : "FirstLayoutFigure") + std::to_string(m + 1),
                                   group->transform(), LayoutMember(second, m),
                                   IsShadedMember(second, m) ? kShade : engine::Color::white());
            // The starting doll is members 0 to 10 of the first layout without 3, the guarded
            // forearms, which would cover the plain ones at 2. Tail roots and shaded copies wait
            // hidden, as does the whole second layout.
            g->SetActive(!second && (m <= 10 && m != 3));
            (second ? composer->secondLayoutFigure[static_cast<size_t>(m)] : composer->firstLayoutFigure[static_cast<size_t>(m)]) = g;
        }
    }
    for (int s = 0; s < ItemSlotComposer::OrderSetCount; ++s) {
        GameObject* group = Node("OrderSet" + std::to_string(s + 1), root);
        // The sets are built alike and start hidden; an empty member still fills its slot, so the
        // indices stay aligned.
        for (int m = 0; m < ItemSlotComposer::OrderSetMembers; ++m) {
            const std::string name = "OrderSet" + std::to_string(s + 1) + "Member" + std::to_string(m + 1);
            const std::vector<Piece> pieces = OrderMember(m);
            GameObject* g = pieces.empty() ? Node(name, group->transform())
                                           : Member(name, group->transform(), pieces, m >= 11 ? kShade : engine::Color::white());
            g->SetActive(false);
            composer->orderSets[static_cast<size_t>(s)][static_cast<size_t>(m)] = g;
        }
    }
    for (int c = 0; c < ItemSlotComposer::ComboGroupCount; ++c) {
        GameObject* group = Node("ComboGroup" + std::to_string(c + 1), root);
        for (int m = 0; m < ItemSlotComposer::ComboGroupMembers; ++m) {
            const std::string name = "ComboGroup" + std::to_string(c + 1) + "Member" + std::to_string(m + 1);
            // Poses count from 1, hence c + 1. Member numbers past 4 repeat the same five, so m =
            // 7 gives 2, the wider forearms.
            GameObject* g = Member(name, group->transform(), PoseMember(c + 1, m % 5));
            g->SetActive(false);
            composer->comboGroups[static_cast<size_t>(c)][static_cast<size_t>(m)] = g;
        }
    }
    BuildItems(root);
    BuildStands(root);
    return figure;
}

} // namespace mireholt
