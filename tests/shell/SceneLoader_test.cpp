/*
 * Checks how a scene load is shown to the player and how values are handed to the next scene. Most
 * tests run the RunLoad coroutine over a fake AsyncOperation whose progress they set by hand, one
 * frame at a time, and collect the values sent to the bar. Order matters: the overlay and first
 * bar value come at once, the load starts a frame later, and a held load may activate its scene
 * only when the bar is full. The last two tests go through the real SceneManager.
 */
#include "shell/SceneLoader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "engine/core/Debug.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "shell/SceneHandoff.h"

namespace mireholt {
namespace {

using engine::AsyncOperation;
using engine::GameObject;

TEST(SceneHandoffTest, PendingValuesCountOnlyWhenNotEmpty) {
    // The pending values are static and outlast a test, so clearing first keeps another test's
    // leftovers out of the first check.
    SceneHandoff::ClearPendingSave();
    EXPECT_FALSE(SceneHandoff::HasPendingSave());
    SceneHandoff::SetPendingSave("");
    EXPECT_FALSE(SceneHandoff::HasPendingSave());
    SceneHandoff::PendingSave = "Slot 1";
    EXPECT_TRUE(SceneHandoff::HasPendingSave());
    SceneHandoff::ClearPendingSave();
    EXPECT_FALSE(SceneHandoff::PendingSave.has_value());

    SceneHandoff::SetPendingStartOption(std::nullopt);
    EXPECT_FALSE(SceneHandoff::HasPendingStartOption());
    SceneHandoff::SetPendingStartOption("Browse");
    EXPECT_TRUE(SceneHandoff::HasPendingStartOption());
    SceneHandoff::ClearPendingStartOption();
    EXPECT_FALSE(SceneHandoff::HasPendingStartOption());
}

// An engine progress of 0.9 already counts as fully loaded, so the value is divided by 0.9, capped
// at 1 and then spread over the range. For 0.2 to 0.6 at 0.45 that is half the way: 0.2 + 0.4 *
// 0.5 = 0.4.
struct ProgressCase {
    float from, to, engineProgress, shown;
};

TEST(SceneLoaderTest, ShownProgressMapsTheEngineProgressOntoTheRange) {
    const ProgressCase cases[] = {
        {0.0f, 1.0f, 0.0f, 0.0f},   {0.0f, 1.0f, 0.45f, 0.5f},  {0.0f, 1.0f, 0.9f, 1.0f},
        {0.0f, 1.0f, 1.0f, 1.0f},   {0.0f, 0.85f, 0.9f, 0.85f}, {0.2f, 0.6f, 0.45f, 0.4f},
        {0.5f, 0.5f, 0.45f, 0.5f},
    };
    for (const ProgressCase& c : cases)
        EXPECT_FLOAT_EQ(SceneLoader::ShownProgress(c.from, c.to, c.engineProgress), c.shown)
            << c.from << ".." << c.to << " at " << c.engineProgress;
}

class SceneLoaderRunTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        host_ = GameObject::New("Loader")->AddComponent<CoroutineHost>();
        // The host runs the coroutine, so it must not be destroyed along with the scene being
        // replaced.
        engine::Object::DontDestroyOnLoad(host_->gameObject());
        root_ = GameObject::New("LoadingRoot");
        root_->SetActive(false);
    }

    // Starts RunLoad over the fake operation; the bar's values collect in bar_.
    void Start(bool hold, float from, float to) {
        // The callback holds its own copy of the pointer, so a test can put a new operation into
        // operation_ without changing a load that is already running.
        auto op = operation_;
        int* starts = &starts_;
        host_->StartCoroutine(SceneLoader::RunLoad(
            [op, starts] {
                ++*starts;
                return op;
            },
            root_, [this](float v) { bar_.push_back(v); }, hold, {}, from, to));
    }
    // One frame with the engine at this progress; the bar's last value afterwards.
    float FrameAt(float engineProgress) {
        operation_->SetProgress(engineProgress);
        Step(1);
        return bar_.back();
    }

    CoroutineHost* host_ = nullptr;
    GameObject* root_ = nullptr;
    std::shared_ptr<AsyncOperation> operation_ = std::make_shared<AsyncOperation>();
    std::vector<float> bar_;
    int starts_ = 0;
};

// StartCoroutine runs up to the first wait at once, which is why the overlay and the first bar
// value are there before any step while starts_ is still 0. The delay lets the overlay appear
// before loading begins.
TEST_F(SceneLoaderRunTest, TheFirstStepShowsTheOverlayAndTheLoadStartsOneFrameLater) {
    Start(false, 0.25f, 1.0f);
    EXPECT_TRUE(root_->activeSelf());
    EXPECT_EQ(bar_, std::vector<float>{0.25f});
    EXPECT_EQ(starts_, 0);
    Step(1);
    EXPECT_EQ(starts_, 1);
    EXPECT_TRUE(operation_->allowSceneActivation());
    EXPECT_EQ(bar_, (std::vector<float>{0.25f, 0.25f}));  // progress is mapped in the same frame
}

struct RangeCase {
    const char* name;
    float from, to;
    float shownAtStart, shownAtHalf, shownAtLoaded;
};

// from is limited to 0..1 and to may not fall below it: 0.8 with 0.3 becomes 0.8 to 0.8, and the
// bar stands still. The preview row reaches 0.85 * 0.5 = 0.425 at half.
TEST_F(SceneLoaderRunTest, TheRangeIsClampedAndTheBarFollowsTheEngine) {
    const RangeCase cases[] = {
        {"whole bar", 0.0f, 1.0f, 0.0f, 0.5f, 1.0f},
        {"out of range is clamped", -0.5f, 2.0f, 0.0f, 0.5f, 1.0f},
        {"to below from is raised to from", 0.8f, 0.3f, 0.8f, 0.8f, 0.8f},
        {"preview launch", 0.0f, 0.85f, 0.0f, 0.425f, 0.85f},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one host, bar_ and operation_, so each starts with a new operation and
        // an empty record. The Complete call at the end of a case finishes its coroutine, which
        // would otherwise go on adding values to the next one's record.
        operation_ = std::make_shared<AsyncOperation>();
        bar_.clear();
        Start(true, c.from, c.to);
        EXPECT_FLOAT_EQ(bar_.back(), c.shownAtStart);
        EXPECT_FLOAT_EQ(FrameAt(0.0f), c.shownAtStart);
        EXPECT_FLOAT_EQ(FrameAt(0.45f), c.shownAtHalf);
        // Halfway the scene is still held back; activation is allowed only in the step that
        // reports 0.9.
        EXPECT_FALSE(operation_->allowSceneActivation());
        EXPECT_FLOAT_EQ(FrameAt(0.9f), c.shownAtLoaded);
        EXPECT_TRUE(operation_->allowSceneActivation()) << "allowed in the frame the bar is full";
        operation_->Complete();
        size_t shown = bar_.size();
        Step(2);
        EXPECT_EQ(bar_.size(), shown) << "a finished load stops driving the bar";
    }
}

TEST_F(SceneLoaderRunTest, ARefusedLoadLogsAnErrorAndLeavesTheOverlayAtFrom) {
    engine::LogCapture capture;
    // Start copies the null pointer, so the load is asked for once and returns nothing. FrameAt
    // can't be used here because it writes to the operation.
    operation_ = nullptr;
    Start(true, 0.3f, 1.0f);
    Step(3);
    EXPECT_EQ(starts_, 1);
    EXPECT_EQ(capture.Count(engine::LogType::Error), 1);
    EXPECT_TRUE(root_->activeSelf());
    EXPECT_EQ(bar_, std::vector<float>{0.3f});
}

// A null overlay and a null bar are valid arguments: the load still runs to activation and logs
// nothing.
TEST_F(SceneLoaderRunTest, MissingOverlayAndBarAreSkipped) {
    engine::LogCapture capture;
    host_->StartCoroutine(
        SceneLoader::RunLoad([op = operation_] { return op; }, nullptr, nullptr, true, {}, 0.0f, 1.0f));
    Step(1);
    operation_->SetProgress(0.9f);
    Step(1);
    EXPECT_TRUE(operation_->allowSceneActivation());
    EXPECT_TRUE(capture.entries().empty());
}

TEST_F(SceneLoaderRunTest, ASliderShowsTheProgressWhileItLives) {
    GameObject* barObject = GameObject::NewWith<engine::RectTransform>("ProgressBar");
    engine::Slider* slider = barObject->AddComponent<engine::Slider>();
    // A value other than 0 shows that the load itself sets the bar to its starting point.
    slider->SetValue(0.7f);
    host_->StartCoroutine(
        SceneLoader::RunLoad([op = operation_] { return op; }, root_, slider, true, {}, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    operation_->SetProgress(0.45f);
    Step(1);
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    // Removes the slider at once, in the middle of the load, so the next step has progress to show
    // and no bar to show it on.
    engine::Object::DestroyImmediate(barObject);
    operation_->SetProgress(0.9f);
    engine::LogCapture capture;
    Step(1);
    EXPECT_TRUE(operation_->allowSceneActivation()) << "the load goes on without its bar";
    EXPECT_TRUE(capture.entries().empty());
}

// The editor's launch: held activation, so the new scene shows only once the bar is full.
TEST_F(ShellFixture, AHeldLoadActivatesTheSceneOnlyAfterTheBarIsFull) {
    engine::SceneManager::RegisterScene(0, "Menu", [] {});
    engine::SceneManager::RegisterScene(1, "Editor", [] {});
    runtime().Boot(0);
    Step(1);
    auto* host = GameObject::New("Loader")->AddComponent<CoroutineHost>();
    engine::Object::DontDestroyOnLoad(host->gameObject());
    std::vector<std::string> seen;  // bar value and the active scene when it was set
    host->StartCoroutine(SceneLoader::LoadSceneByIndex(
        1, nullptr,
        [&](float v) { seen.push_back(std::to_string(v).substr(0, 3) + " " + engine::SceneManager::GetActiveScene().name()); },
        engine::LoadSceneMode::Single, true, 0.0f, 1.0f));
    Step(4);
    // The first value is set when the coroutine starts, the second when the load begins, and the
    // third when it is ready. All three are set under Menu, so the scene changes only after the
    // full bar.
    EXPECT_EQ(seen, (std::vector<std::string>{"0.0 Menu", "0.0 Menu", "1.0 Menu"}));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Editor");
}

TEST_F(ShellFixture, LoadingAnUnknownSceneByNameEndsWithErrorsAndTheOverlayShown) {
    auto* host = GameObject::New("Loader")->AddComponent<CoroutineHost>();
    GameObject* root = GameObject::New("LoadingRoot");
    root->SetActive(false);
    engine::LogCapture capture;
    host->StartCoroutine(SceneLoader::LoadSceneByName("Nowhere", root, nullptr, engine::LoadSceneMode::Single,
                                                      false, 0.0f, 0.85f));
    Step(2);
    EXPECT_TRUE(root->activeSelf());
    // The number of messages is left open; what matters is that the failure is reported and the
    // overlay stays up.
    EXPECT_GE(capture.Count(engine::LogType::Error), 1);
}

} // namespace
} // namespace mireholt
