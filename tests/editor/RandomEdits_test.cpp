// Long runs of random strokes, erases, undos and redos through the pointer and the keyboard. After
// every action the board, the cell map, the saved records and the item copies must agree, every
// undo must bring back exactly the board before its step and every redo the board after it.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "PlacementFixture.h"

namespace mireholt {
namespace {

using engine::KeyCode;

class RandomEditsTest : public PlacementFixture, public testing::WithParamInterface<unsigned> {
protected:
    void SetUp() override {
        PlacementFixture::SetUp();
        Step();
        items_ = {Item("Stone", ItemCategory::Front), Item("Rope", ItemCategory::Middle, 4),
                  Item("Stone Wall", ItemCategory::Back, 1), Item("Torch", ItemCategory::Detail, 6)};
    }

    // A drag over a few neighbouring cells of a small area, so that strokes meet and overlap.
    void Stroke(std::mt19937& rng, int button) {
        std::uniform_int_distribution<int> cell(-3, 3), len(1, 4), dir(0, 3);
        int x = cell(rng), y = cell(rng);
        Frame({MoveToCell(x, y), Press(button)});
        for (int i = 1, n = len(rng); i < n; ++i) {
            switch (dir(rng)) {
            case 0: ++x; break;
            case 1: --x; break;
            case 2: ++y; break;
            default: --y; break;
            }
            Frame({MoveToCell(x, y)});
        }
        Frame({Release(button)});
    }
    void Chord(KeyCode key) {
        Frame({KeyDown(KeyCode::LeftControl), KeyDown(key)});
        Frame({KeyUp(key), KeyUp(KeyCode::LeftControl)});
    }

    // The board, the cell map, the records and the document must describe the same pieces.
    void ExpectAllAgree(const std::string& where) {
        std::multiset<std::tuple<std::string, int, int>> pieces, records;
        size_t live = 0;
        for (engine::Transform* t : controllerObject_->transform()->children()) {
            auto* piece = t->gameObject()->GetComponent<GridPiece>();
            if (!piece || engine::Object::IsDestroyPending(t->gameObject())) continue;
            ++live;
            ASSERT_TRUE(piece->definition()) << where;
            const engine::Vector2Int c = piece->CellOf();
            pieces.emplace(piece->definition()->name(), c.x, c.y);
            const auto list = GridPiece::Board().At(c);
            EXPECT_NE(std::find(list.begin(), list.end(), piece), list.end()) << where << ": a piece missing from its cell";
            copies_.emplace_back(piece->definition());
        }
        size_t mapped = 0;
        GridPiece::Board().ForEachCell([&](engine::Vector2Int, auto list) { mapped += list.size(); });
        EXPECT_EQ(mapped, live) << where << ": the board index holds pieces that are gone";
        EXPECT_EQ(GridPiece::Board().PieceCount(), live) << where;
        for (const auto& r : *saves_->data()->PlacedObjects)
            records.emplace(r->Name, static_cast<int>(std::lround(r->X)), static_cast<int>(std::lround(r->Y)));
        EXPECT_EQ(records, pieces) << where << ": the document and the board differ";
        EXPECT_EQ(saves_->recordCount(), live) << where;
    }

    std::vector<ItemDefinition*> items_;
    std::vector<engine::Ref<ItemDefinition>> copies_;
};

TEST_P(RandomEditsTest, BoardRecordsAndHistoryStayInStep) {
    std::mt19937 rng(GetParam());
    // history_[cur] is the board now; the steps before it can be undone, the ones after redone.
    std::vector<Standing> history{Board()};
    size_t cur = 0;
    std::uniform_int_distribution<int> action(0, 9), pick(0, static_cast<int>(items_.size()) - 1);
    for (int n = 0; n < 300; ++n) {
        const int a = action(rng);
        const std::string where = "action " + std::to_string(n);
        if (a <= 4) {
            tool_->SetSelectedItem(items_[static_cast<size_t>(pick(rng))]);
            Stroke(rng, a <= 2 ? 0 : 1);  // mostly painting, some erasing with the right button
            Step();
            const Standing now = Board();
            if (now != history[cur]) {
                history.resize(cur + 1);
                history.push_back(now);
                if (history.size() > 11) history.erase(history.begin());  // ten undo steps are kept
                cur = history.size() - 1;
            }
        } else if (a <= 7) {
            Chord(KeyCode::Z);
            Step();
            if (cur > 0) --cur;
            ASSERT_EQ(Board(), history[cur]) << where << ": undo";
        } else {
            Chord(KeyCode::Y);
            Step();
            if (cur + 1 < history.size()) ++cur;
            ASSERT_EQ(Board(), history[cur]) << where << ": redo";
        }
        ExpectAllAgree(where);
        if (HasFatalFailure()) return;
    }

    // Without history and pieces, every item copy made on the way is freed.
    undo_->Capacity = 0;
    undo_->TrimToCapacity();
    undo_->RedoSteps.clear();
    for (engine::Transform* t : controllerObject_->transform()->children()) engine::Object::Destroy(t->gameObject());
    Step();
    ExpectAllAgree("cleared");
    size_t alive = 0;
    for (const auto& c : copies_) alive += static_cast<bool>(c);
    EXPECT_EQ(alive, 0u) << "item copies outlived the board and its history";
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomEditsTest, testing::Values(1u, 2u, 3u, 4u, 5u, 6u),
                         [](const testing::TestParamInfo<unsigned>& info) { return "Seed" + std::to_string(info.param); });

} // namespace
} // namespace mireholt
