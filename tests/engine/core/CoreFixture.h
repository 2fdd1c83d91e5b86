#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <deque>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/MainThread.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

// Every test starts from an empty world at frame 0: no scenes registered, nothing queued, no quit
// requested, preferences unloaded and kept in a fresh data folder of its own. The runtime's clock
// is driven by hand: 1/60 s a frame unless the test sets another length or queues one-off ones.
class CoreFixture : public testing::Test {
protected:
    void SetUp() override {
        dataDir_ = MakeTempDir();
        ResetGlobals();
        Application::ConfigurePaths(dataDir_);
        runtime_ = std::make_unique<Runtime>();
        runtime_->SetDeltaSource([this] { return NextDelta(); });
    }

    void TearDown() override {
        runtime_.reset();
        ResetGlobals();
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

    // Everything kept in statics goes back to its start (each registers its own reset).
    static void ResetGlobals() { StaticReset::ResetAll(); }

    Runtime& runtime() { return *runtime_; }
    // Runs `frames` frames.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime_->Step();
    }
    // The real length of every later frame, in seconds.
    void SetFrameDelta(double seconds) { delta_ = seconds; }
    // One-off frame lengths, used up one a frame before the steady length applies again.
    void QueueFrameDeltas(std::initializer_list<double> seconds) { queued_.insert(queued_.end(), seconds); }

    const std::string& dataDir() const { return dataDir_; }
    std::string DataFile(const std::string& name) const { return dataDir_ + "/" + name; }

private:
    static std::string MakeTempDir() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/mireholt-core-XXXXXX";
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        return pattern;
    }
    double NextDelta() {
        if (queued_.empty()) return delta_;
        double d = queued_.front();
        queued_.pop_front();
        return d;
    }

    std::unique_ptr<Runtime> runtime_;
    std::string dataDir_;
    double delta_ = 1.0 / 60.0;
    std::deque<double> queued_;
};

} // namespace engine
