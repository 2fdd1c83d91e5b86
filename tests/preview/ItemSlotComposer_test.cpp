// The slot composer against a fixture figure of plain objects: the slot kinds, the rules that
// reach across slots, free mode, what worn items cover, materials, detail pages, skins and the
// drawer.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "preview/CatalogueNames.h"
#include "preview/DetailPageRouter.h"
#include "preview/ItemSlotComposer.h"
#include "PreviewFixture.h"

namespace mireholt {
namespace {

using engine::GameObject;
using ItemPtr = std::shared_ptr<CatalogItem>;
using N = CatalogueNames;

// Drives the slot composer by clicks and reads back its slots, the parts of the items and the
// members of the figure. SetUp fills the composer's object arrays and steps one frame, so a test
// body meets a composer that has started and wears nothing. Item builds a catalogue item by hand,
// Click hands it to the composer, and On, Member and ShownPage read the result. Slots keep their
// occupants between clicks, so the order of the clicks within a test matters. The router's table
// test needs no fixture.
class ComposerTest : public PreviewFixture {
protected:
    void SetUp() override {
        PreviewFixture::SetUp();
        GameObject* root = GameObject::New("ComposerRoot");
        c_ = root->AddComponent<ItemSlotComposer>();
        c_->defaultMaterial = engine::Material::Create("Default");
        auto member = [](const std::string& name) {
            GameObject* g = GameObject::New(name);
            g->AddComponent<engine::SpriteRenderer>();
            return g;
        };
        // The arrays have to be full before the Step below, because the composer's start already
        // works on the figure and the pages in them.
        for (int m = 0; m < 16; ++m) c_->firstLayoutFigure[static_cast<size_t>(m)] = member("F1_" + std::to_string(m));
        for (int m = 0; m < 18; ++m) c_->secondLayoutFigure[static_cast<size_t>(m)] = member("F2_" + std::to_string(m));
        for (int s = 0; s < 4; ++s)
            for (int m = 0; m < 14; ++m) c_->orderSets[s][m] = member("O" + std::to_string(s) + "_" + std::to_string(m));
        for (int g = 0; g < 4; ++g)
            for (int m = 0; m < 10; ++m) c_->comboGroups[g][m] = member("C" + std::to_string(g) + "_" + std::to_string(m));
        for (int p = 0; p < 12; ++p) c_->detailPages[static_cast<size_t>(p)] = GameObject::New("Page" + std::to_string(p));
        Step(1);  // Start: skin 1, the figure, page 0
    }

    // An item in the given slots with the given parts: looks of slots 4 and 5 hang under the main
    // part (the plain ones shown), every other part beside it; all start hidden.
    ItemPtr Item(const std::string& id, std::initializer_list<int> slots, std::initializer_list<int> parts = {}) {
        auto item = std::make_shared<CatalogItem>();
        item->id = id;
        for (int s : slots) item->inSlot[static_cast<size_t>(s)] = true;
        GameObject* main = GameObject::New(id);
        main->AddComponent<engine::SpriteRenderer>();
        main->SetActive(false);
        item->part[0] = main;
        // A look under the main part is seen only while the main part is on, yet it keeps a flag
        // of its own. For slot 5 with parts 1 to 4, parts 1 and 3 start on under a hidden main
        // part, so On gives true for them before the first click. A part above 4, or a part of an
        // item outside slots 4 and 5, has no such cover and starts off.
        const bool looksUnder = item->inSlot[4] || item->inSlot[5];
        for (int k : parts) {
            GameObject* p = GameObject::New(id + "_" + std::to_string(k));
            if (looksUnder && k <= 4) {
                p->transform()->SetParent(main->transform());
                p->SetActive(k == 1 || k == 3);
            } else {
                p->SetActive(false);
            }
            item->part[static_cast<size_t>(k)] = p;
        }
        // The parts are set by hand above and the item has no part paths, so it is marked as
        // resolved already.
        item->partsResolved = true;
        return item;
    }
    // Gives false for a part the item doesn't have, so a check that a part is off also holds for
    // items built without it. It reads the part's own flag and ignores a hidden parent.
    static bool On(const ItemPtr& item, int k) { return item->part[static_cast<size_t>(k)] && item->part[static_cast<size_t>(k)]->activeSelf(); }
    // The composer looks in the array of the layout in use, so the same number means another
    // object once useSecondLayout is set. Numbers 16 and 17 exist in the second layout only.
    bool Member(int m) const { return c_->Member(m)->activeSelf(); }
    void Click(const ItemPtr& item) { c_->OnItemClicked(item); }
    // Gives -1 when no page is on and -2 when more than one is, so a match with a page number also
    // proves that no other page shows. With pages 1 and 4 on, shown goes from -1 to 1 to -2 and
    // stays there.
    int ShownPage() const {
        int shown = -1;
        for (int p = 0; p < 12; ++p)
            if (c_->detailPages[static_cast<size_t>(p)]->activeSelf()) shown = shown == -1 ? p : -2;
        return shown;
    }

    ItemSlotComposer* c_ = nullptr;
};

// --- slot kinds: wear, then click again

TEST_F(ComposerTest, EverySlotKindWearsAnItemAndASecondClickTakesItOffEverywhere) {
    struct Case {
        int slot;
        std::initializer_list<int> parts;
        std::initializer_list<int> shownWorn;  // parts on while worn
    };
    // A part that is listed in parts but not in shownWorn is not checked while the item is worn.
    // Slot 12, for one, has parts 0, 1 and 5: 0 and 1 must be on, and 5 is the look that a hat
    // brings up in a later test.
    const Case cases[] = {
        {1, {}, {0}},          {22, {}, {0}},         {0, {7}, {0}},          {4, {1, 2}, {0, 1}},
        {5, {1, 2, 3, 4}, {0, 1}}, {10, {8}, {0}},    {17, {8}, {0}},         {13, {8}, {0}},
        {20, {8}, {0}},        {11, {}, {0}},         {12, {1, 5}, {0, 1}},   {14, {1, 3, 8}, {0, 1}},
    };
    for (const Case& c : cases) {
        ItemPtr item = Item("item" + std::to_string(c.slot), {c.slot}, c.parts);
        Click(item);
        EXPECT_EQ(c_->slots[static_cast<size_t>(c.slot)], item) << "slot " << c.slot;
        for (int k : c.shownWorn) EXPECT_TRUE(On(item, k)) << "slot " << c.slot << " part " << k;
        // This click empties the slot again, so the next row starts with nothing worn and no rule
        // of an earlier item reaches into it.
        Click(item);
        EXPECT_FALSE(c_->slots[static_cast<size_t>(c.slot)]) << "slot " << c.slot;
        EXPECT_FALSE(On(item, 0)) << "slot " << c.slot;
        EXPECT_FALSE(On(item, 8)) << "slot " << c.slot;
    }
}

// The set claims slots 0 and 4, so wearing it takes the tunic out of slot 0, while the boots in
// slot 8 share no slot with it and stay. The last click finds the set worn and must clear both of
// its slots, not just the first.
TEST_F(ComposerTest, ANewItemEvictsTheOccupantOfEachOfItsSlots) {
    ItemPtr boots = Item("boots", {8});
    ItemPtr set = Item("set", {0, 4}, {1, 2});
    ItemPtr tunic = Item("tunic", {0});
    Click(boots);
    Click(tunic);
    Click(set);
    EXPECT_FALSE(On(tunic, 0));
    EXPECT_EQ(c_->slots[0], set);
    EXPECT_EQ(c_->slots[4], set);
    EXPECT_EQ(c_->slots[8], boots);
    // A click on an item that holds none of its slots and one that holds some: taken off at the
    // first slot that holds it, everywhere.
    Click(set);
    EXPECT_FALSE(c_->slots[0]);
    EXPECT_FALSE(c_->slots[4]);
    EXPECT_FALSE(On(set, 0));
}

// The slot stays empty and the warning carries the item's id, which is what the log is searched
// for. The null click has no check of its own: it only has to return.
TEST_F(ComposerTest, AnItemWithoutAMainPartIsRefusedWithAWarning) {
    auto bare = std::make_shared<CatalogItem>();
    bare->id = "bare";
    bare->inSlot[1] = true;
    engine::LogCapture log;
    Click(bare);
    EXPECT_FALSE(c_->slots[1]);
    EXPECT_EQ(log.Count(engine::LogType::Warning, "bare"), 1);
    Click(nullptr);
}

// The shield's id is enough to select page 2. The loose item claims no slot, so its click evicts
// nothing and its main part stays off, and the page must still be 2 after the refresh.
TEST_F(ComposerTest, AnItemInNoSlotOnlyRefreshesTheFigure) {
    ItemPtr shield = Item(std::string(N::PageIdFor2), {9});
    Click(shield);
    ItemPtr loose = Item("loose", {});
    Click(loose);
    EXPECT_EQ(c_->slots[9], shield);
    EXPECT_FALSE(On(loose, 0));
    EXPECT_EQ(ShownPage(), 2);
}

// --- rules across slots

TEST_F(ComposerTest, AMainItemWithRuleOneSwitchesTheHandTheCapeAndTheMemberPair) {
    ItemPtr gloves = Item("gloves", {4}, {1, 2});
    ItemPtr cape = Item("cape", {5}, {1, 2});
    ItemPtr armour = Item("armour", {0});
    // This flag on the slot 0 item reaches three places: part 2 stands in for part 1 on the gloves
    // and on the cape, and member 3 for member 2 on the figure. The two halves of a pair are never
    // on together, so both are checked after each switch.
    armour->ruleFlag[1] = true;
    Click(gloves);
    Click(cape);
    EXPECT_TRUE(On(gloves, 1));
    Click(armour);
    EXPECT_TRUE(On(gloves, 2));
    EXPECT_FALSE(On(gloves, 1));
    EXPECT_TRUE(On(cape, 2));
    EXPECT_FALSE(On(cape, 1));
    EXPECT_TRUE(Member(3));
    EXPECT_FALSE(Member(2));
    Click(armour);  // taken off: the plain looks come back
    EXPECT_TRUE(On(gloves, 1));
    EXPECT_FALSE(On(gloves, 2));
    EXPECT_TRUE(On(cape, 1));
    EXPECT_TRUE(Member(2));
    EXPECT_FALSE(Member(3));
}

// Being worn and being visible are separate here. With the veil on, the mail shows part 7 in place
// of its main part. The tunic has no part 7, so nothing of it shows, though slot 0 still holds it;
// that is why it comes back when the veil goes, without a click of its own.
TEST_F(ComposerTest, ACapeWithRuleZeroShowsTheMainItemsAlternateOrNothing) {
    ItemPtr veil = Item("veil", {5}, {1});
    veil->ruleFlag[0] = true;
    ItemPtr mail = Item("mail", {0}, {7});
    ItemPtr tunic = Item("tunic", {0});
    Click(mail);
    Click(veil);
    EXPECT_FALSE(On(mail, 0));
    EXPECT_TRUE(On(mail, 7));
    EXPECT_EQ(ShownPage(), 1);
    Click(tunic);  // no alternate: not visible at all
    EXPECT_FALSE(On(tunic, 0));
    EXPECT_EQ(c_->slots[0], tunic);
    Click(veil);
    EXPECT_TRUE(On(tunic, 0));
}

// The brim has rule four and not rule five: members 13, 14 and 15 come on, 0, 6 and 7 go off, the
// wings change from part 0 to part 8, and the hair from part 1 to part 5. The hood has rule five
// and not rule four, so once it takes the brim's place in slot 11 the members and the hair are
// plain again.
TEST_F(ComposerTest, AHatWithRuleFourShadesItemsAndMembersAndRuleFiveKeepsTheHairPlain) {
    ItemPtr wings = Item("wings", {10}, {8});
    ItemPtr hair = Item("hair", {12}, {1, 5});
    ItemPtr brim = Item("brim", {11});
    brim->ruleFlag[4] = true;
    ItemPtr hood = Item("hood", {11});
    hood->ruleFlag[5] = true;
    Click(hair);
    EXPECT_TRUE(On(hair, 1));
    Click(brim);  // no rule five: the reduced look
    EXPECT_TRUE(On(hair, 5));
    EXPECT_FALSE(On(hair, 1));
    for (int m : {13, 14, 15}) EXPECT_TRUE(Member(m)) << m;
    for (int m : {0, 6, 7}) EXPECT_FALSE(Member(m)) << m;
    Click(wings);
    EXPECT_TRUE(On(wings, 8));
    EXPECT_FALSE(On(wings, 0));
    Click(hood);  // evicts the brim: rule five keeps the hair plain
    EXPECT_TRUE(On(hair, 1));
    EXPECT_FALSE(On(hair, 5));
    for (int m : {0, 6, 7}) EXPECT_TRUE(Member(m)) << m;
    Click(hood);
    EXPECT_TRUE(On(hair, 1));
}

// Slot 13 refers to one item at a time, so the set takes the tail's place there while both stay
// visible. From then on no slot leads to the tail: the next item for slot 13 evicts the set it
// finds and leaves the tail showing.
TEST_F(ComposerTest, ThePairedItemsShareTheirSlotsWithoutEvictingEachOther) {
    ItemPtr tail = Item(std::string(N::PairIdA), {13});
    ItemPtr set = Item(std::string(N::PairIdB), {13, 14}, {1});
    ItemPtr other = Item("other_tail", {13});
    Click(tail);
    Click(set);
    EXPECT_TRUE(On(tail, 0));
    EXPECT_TRUE(On(set, 0));
    EXPECT_EQ(c_->slots[13], set);
    Click(other);
    EXPECT_FALSE(On(set, 0));
    EXPECT_TRUE(On(tail, 0)) << "no slot refers to the tail any more";
}

// Clicks in free mode go by whether the item is visible, not by who holds the slot. The tunic
// shows but slot 0 is empty afterwards, so the robe finds nobody to evict and both are on. The
// second click on the tunic hides it because its main part is on. Slot 15 is one of those still
// remembered, so the pack stays in it throughout.
TEST_F(ComposerTest, FreeModeHidesVisibleItemsAndForgetsAllButThreeSlots) {
    ItemPtr tunic = Item("tunic", {0});
    ItemPtr other = Item("robe", {0});
    ItemPtr pack = Item("pack", {15});
    c_->freeModeObject = GameObject::New("FreeModeHint");
    c_->ToggleOrReload();
    EXPECT_TRUE(c_->freeMode);
    EXPECT_FALSE(c_->freeModeObject->activeSelf());
    Click(tunic);
    Click(pack);
    EXPECT_TRUE(On(tunic, 0));
    EXPECT_FALSE(c_->slots[0]);
    EXPECT_EQ(c_->slots[15], pack);
    Click(other);  // nothing evicted: the slot was forgotten
    EXPECT_TRUE(On(tunic, 0));
    EXPECT_TRUE(On(other, 0));
    Click(tunic);  // visible: hidden, the slots untouched
    EXPECT_FALSE(On(tunic, 0));
    EXPECT_EQ(c_->slots[15], pack);
}

// --- the figure

TEST_F(ComposerTest, WornItemsHideWhatTheyCoverInEachLayout) {
    struct Case {
        int flag;
        std::initializer_list<int> first, second;
    };
    // Each row gives an index into hidesBase and the members it covers in either layout. The
    // numbering differs in places: flag 3 hides member 4 in both, but flag 7 hides member 10 in
    // the first layout and members 11 and 12 in the second.
    const Case cases[] = {{0, {0}, {0}}, {1, {1}, {1}}, {2, {2}, {2}}, {3, {4}, {4}}, {4, {5}, {5}},
                          {5, {8}, {8}}, {6, {6, 7}, {6, 7}}, {7, {10}, {11, 12}}, {8, {9}, {9}}};
    for (bool second : {false, true}) {
        // The new layout shows on the figure with the refresh that the next click brings, which
        // comes before the first check.
        c_->useSecondLayout = second;
        for (const Case& c : cases) {
            ItemPtr item = Item("cover" + std::to_string(c.flag), {18});
            item->hidesBase[static_cast<size_t>(c.flag)] = true;
            Click(item);
            for (int m : second ? c.second : c.first) EXPECT_FALSE(Member(m)) << "flag " << c.flag << " member " << m;
            Click(item);
            for (int m : second ? c.second : c.first) EXPECT_TRUE(Member(m)) << "flag " << c.flag << " member " << m;
        }
    }
    // Only the slot-18 item's ninth flag counts.
    ItemPtr pack = Item("pack", {15});
    ItemPtr charm = Item("charm", {6});
    // The loop above ends in the second layout, where flag 8 hides member 9 for an item in slot
    // 18. From slots 15 and 6 the same flag must leave that member on.
    pack->hidesBase[8] = charm->hidesBase[8] = true;
    Click(pack);
    Click(charm);
    EXPECT_TRUE(Member(9));
}

TEST_F(ComposerTest, AHandItemOfAnOrderReplacesTheFigureAndAPoseReplacesBoth) {
    // The position of an id in its list picks the set of objects: GroupCIds[1] brings up
    // orderSets[1], and GroupDIds[2] brings up comboGroups[2]. The pose outranks the gloves while
    // both are worn, and taking the gloves off later must not bring the plain figure back.
    ItemPtr gloves = Item(std::string(N::GroupCIds[1]), {4}, {1, 2});
    Click(gloves);
    for (int m : {0, 1, 2, 4, 5, 6, 7, 8}) EXPECT_TRUE(c_->orderSets[1][static_cast<size_t>(m)]->activeSelf()) << m;
    for (int m = 0; m < 16; ++m) EXPECT_FALSE(Member(m)) << m;
    ItemPtr pose = Item(std::string(N::GroupDIds[2]), {22});
    Click(pose);
    for (int m : {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13}) EXPECT_FALSE(c_->orderSets[1][static_cast<size_t>(m)]->activeSelf()) << m;
    for (int m : {0, 1, 3, 4}) EXPECT_TRUE(c_->comboGroups[2][static_cast<size_t>(m)]->activeSelf()) << m;
    EXPECT_FALSE(c_->comboGroups[2][2]->activeSelf());
    Click(gloves);  // the pose alone still replaces the figure
    EXPECT_TRUE(c_->comboGroups[2][0]->activeSelf());
    EXPECT_FALSE(Member(0));
}

// The gloves come off within the very click that put them on, because the sleeves in slot 0 carry
// flag 1. Member 5 being on shows that the plain figure is in use and not orderSets[0].
TEST_F(ComposerTest, InTheFirstLayoutAHandItemOfAnOrderComesOffUnderSleevesThatCoverIt) {
    ItemPtr gloves = Item(std::string(N::GroupCIds[0]), {4}, {1, 2});
    ItemPtr sleeves = Item("sleeves", {0});
    sleeves->hidesBase[1] = true;
    Click(sleeves);
    Click(gloves);
    EXPECT_FALSE(c_->slots[4]);
    EXPECT_FALSE(On(gloves, 0));
    EXPECT_TRUE(Member(5));
}

TEST_F(ComposerTest, TheSecondLayoutHidesTheFirstsMembersAndKeepsPlainMembersWithoutAHat) {
    // Some members, such as 3, can be off with nothing special worn, so a member that the reset
    // leaves alone is compared with its own earlier state and not with true.
    std::array<bool, 16> before{};
    for (int m = 0; m < 16; ++m) before[static_cast<size_t>(m)] = c_->firstLayoutFigure[static_cast<size_t>(m)]->activeSelf();
    c_->ResetForSecondLayout();  // the first layout in use: nothing
    for (int m = 0; m < 16; ++m) EXPECT_EQ(c_->firstLayoutFigure[static_cast<size_t>(m)]->activeSelf(), before[static_cast<size_t>(m)]);
    c_->useSecondLayout = true;
    c_->ResetForSecondLayout();
    for (int m = 0; m < 16; ++m) {
        // The reset switches off members 0 to 10 except 3; member 3 and members 11 to 15 keep the
        // state they had.
        const bool hidden = m <= 10 && m != 3;
        EXPECT_EQ(c_->firstLayoutFigure[static_cast<size_t>(m)]->activeSelf(), hidden ? false : before[static_cast<size_t>(m)]) << m;
    }
    ItemPtr cape = Item("cape", {5}, {1, 2, 3, 4});
    Click(cape);
    for (int m : {15, 16, 17}) EXPECT_FALSE(Member(m)) << m;
    for (int m : {0, 6, 7, 10}) EXPECT_TRUE(Member(m)) << m;
    EXPECT_FALSE(Member(12)) << "the knees go under a cape";
    EXPECT_TRUE(On(cape, 3)) << "the second layout's look";
}

// Slots, not clicks, decide whose material wins. The clicks run b, a, plain, so the iron of slot 1
// is put on after the moss of slot 16, yet moss lands on the figure and even on a's own part. An
// item without usesOwnMaterial gets the default material. Member 9 keeps the skin's material, so
// it follows ChooseVariant while moss is worn.
TEST_F(ComposerTest, MaterialsSkinTheFigureAndTheLastItemsMaterialWins) {
    auto iron = engine::Material::Create("Iron");
    auto moss = engine::Material::Create("Moss");
    ItemPtr a = Item("a", {1});
    ItemPtr b = Item("b", {16});
    ItemPtr plain = Item("plain", {2});
    a->usesOwnMaterial = b->usesOwnMaterial = true;
    a->material[0] = iron;
    b->material[0] = moss;
    auto rendererOf = [](const engine::Ref<GameObject>& g) { return g->GetComponent<engine::Renderer>(); };
    // A null skin material could equal that of a renderer with none, so the test stops here if
    // skin 1 did not load.
    ASSERT_TRUE(c_->currentVariantMaterial) << "skin 1 loads from the content";
    EXPECT_EQ(rendererOf(c_->firstLayoutFigure[0])->sharedMaterial(), c_->currentVariantMaterial);
    EXPECT_EQ(rendererOf(c_->firstLayoutFigure[9])->sharedMaterial(), c_->currentVariantMaterial);
    Click(b);
    Click(a);
    Click(plain);
    EXPECT_EQ(rendererOf(c_->firstLayoutFigure[0])->sharedMaterial(), moss) << "slot 16 comes after slot 1";
    EXPECT_EQ(rendererOf(a->part[0])->sharedMaterial(), moss);
    EXPECT_EQ(rendererOf(plain->part[0])->sharedMaterial(), c_->defaultMaterial);
    EXPECT_EQ(rendererOf(c_->firstLayoutFigure[9])->sharedMaterial(), c_->currentVariantMaterial);
    c_->ChooseVariant(4);
    EXPECT_EQ(c_->currentVariant, 4);
    EXPECT_EQ(rendererOf(c_->firstLayoutFigure[9])->sharedMaterial(), c_->currentVariantMaterial);
}

// --- detail pages, skins, the drawer

TEST(DetailPageRouterTest, ChoosesThePageFromCapeAndShield) {
    auto item = [](std::string id, bool rule0, bool rule7) {
        auto i = std::make_shared<CatalogItem>();
        i->id = std::move(id);
        i->ruleFlag[0] = rule0;
        i->ruleFlag[7] = rule7;
        return i;
    };
    const auto veil = item("veil", true, false), cape = item("cape", false, false);
    struct Case {
        std::shared_ptr<CatalogItem> a, b;
        int page;
    };
    // In each row a is the cape and b the shield, with null for an empty slot. A cape with rule
    // zero gives page 1, but the shield for page 11 and an unlisted shield with rule seven (page
    // 8) win over it. The shield for page 9 without rule seven does not, so that row falls back to
    // the veil's page 1. A pair that fits nothing gives 0.
    const Case cases[] = {
        {nullptr, nullptr, 0},
        {veil, nullptr, 1},
        {cape, item(std::string(N::PageIdFor2), false, false), 2},
        {nullptr, item(std::string(N::PageIdFor7), false, false), 7},
        {veil, item(std::string(N::PageIdFor9), false, false), 1},
        {nullptr, item(std::string(N::PageIdFor9), false, true), 9},
        {nullptr, item(std::string(N::PageIdFor10), false, true), 10},
        {veil, item(std::string(N::PageIdFor11), false, false), 11},
        {veil, item("unlisted", false, true), 8},
        {cape, item("unlisted", false, false), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DetailPageRouter::GetPageIndex(c.a.get(), c.b.get()), c.page) << (c.b ? c.b->id : "none");
}

// Skins count from 1 and markers from 0, so skin 3 lights variantMarkers[2]. A refused number logs
// one warning and leaves the current skin as it was.
TEST_F(ComposerTest, SkinsAreChosenByNumberAndUnknownOnesAreRefused) {
    for (int i = 0; i < 15; ++i) c_->variantMarkers.emplace_back(GameObject::New("Marker" + std::to_string(i + 1)));
    EXPECT_TRUE(c_->SelectVariant(3));
    EXPECT_TRUE(c_->variantMarkers[2]->activeSelf());
    EXPECT_FALSE(c_->variantMarkers[0]->activeSelf());
    engine::LogCapture log;
    EXPECT_FALSE(c_->SelectVariant(0));
    EXPECT_FALSE(c_->SelectVariant(16));
    EXPECT_EQ(log.Count(engine::LogType::Warning), 2);
    EXPECT_EQ(c_->currentVariant, 3);
    EXPECT_EQ(c_->loadedVariants.size(), 16u);
    // A count of 0 still leaves two entries in the list, with skin 1 among them, so GetVariant(1)
    // has something to give.
    c_->variantCount = 0;
    c_->LoadVariants();
    EXPECT_EQ(c_->loadedVariants.size(), 2u);
    EXPECT_TRUE(c_->GetVariant(1));
}

// Toggling shows the drawer at once, before it has moved. Four frames of 8 units bring it to 32;
// after the second toggle another four cover the way back, within the five stepped. The places of
// rest are compared exactly, because the drawer lands on its target and not merely near it.
TEST_F(ComposerTest, TheDrawerSlidesOpenAndShutAndLandsOnItsTarget) {
    GameObject* d = GameObject::NewWith<engine::RectTransform>("Drawer");
    c_->drawer = d->GetComponent<engine::RectTransform>();
    c_->CloseDrawer();
    EXPECT_FALSE(d->activeSelf());
    c_->ToggleDrawer();
    EXPECT_TRUE(d->activeSelf());
    Step(4);  // 8 units a frame at 480 a second
    EXPECT_TRUE(c_->drawerMoving);
    EXPECT_NEAR(c_->drawer->anchoredPosition().x, 32, 1e-3);
    c_->ToggleDrawer();  // back from where it is
    Step(5);
    EXPECT_FALSE(c_->drawerMoving);
    EXPECT_FALSE(d->activeSelf());
    EXPECT_EQ(c_->drawer->anchoredPosition().x, 0);
    // At this speed one frame would cover about 16.7 million units, so the move has to be cut
    // short at 60.
    c_->drawerSpeed = 1e9f;
    c_->ToggleDrawer();
    Step(1);
    EXPECT_EQ(c_->drawer->anchoredPosition().x, 60);
    EXPECT_FALSE(c_->drawerMoving);
}

} // namespace
} // namespace mireholt
