/*
 * Exercises a pool of threads that writes files and runs tasks in the background. The tests queue
 * work, wait for it with WaitAll or the destructor, and compare the bytes on disk with generated
 * images. Failures come back in one of two ways: through PollErrors when a write has no
 * completion, or through the completion itself, which waits until BeginFrame and RunReady are
 * called. The TempDir is declared before the writer, so the folder outlives the threads.
 */
#include "engine/io/FileWriterThreads.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/core/MainThread.h"
#include "engine/io/TempDir.h"

using engine::FileWriterThreads;

namespace {

std::vector<uint8_t> Slurp(const std::string& path) {
    // A file that cannot be opened reads as an empty vector, so a missing file fails the
    // comparison instead of throwing.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Bytes follow from seed and index, so the expected contents can be rebuilt at check time.
// Image(2, 3) is 14, 27, 40.
std::vector<uint8_t> Image(int seed, size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(seed * 7 + i * 13);
    return bytes;
}

TEST(FileWriterThreads, WaitAllFindsEveryFileWhole) {
    TempDir dir;
    FileWriterThreads writer(3);
    // The header bytes come before the body: file 5 must hold 2 + 100005 = 100007 bytes.
    for (int i = 0; i < 40; ++i)
        writer.Write(dir.File("shot" + std::to_string(i) + ".png"), Image(i, 100000 + i), {'H', 'D'});
    writer.WaitAll();
    EXPECT_EQ(writer.pending(), 0u);
    for (int i = 0; i < 40; ++i) {
        std::vector<uint8_t> expected = {'H', 'D'};
        std::vector<uint8_t> body = Image(i, 100000 + i);
        expected.insert(expected.end(), body.begin(), body.end());
        EXPECT_EQ(Slurp(dir.File("shot" + std::to_string(i) + ".png")), expected) << i;
    }
    EXPECT_TRUE(writer.PollErrors().empty());
}

TEST(FileWriterThreads, WritesOfOnePathLandInQueueOrder) {
    TempDir dir;
    FileWriterThreads writer(4);
    std::string path = dir.File("thumb.png");
    // Sizes shrink from 49000 to 20000 bytes, so an earlier, longer write that lands last or
    // leaves its tail behind shows in the comparison.
    for (int i = 0; i < 30; ++i) writer.Write(path, Image(i, 20000 + (29 - i) * 1000));
    writer.WaitAll();
    EXPECT_EQ(Slurp(path), Image(29, 20000));
}

TEST(FileWriterThreads, ErrorsReachTheMainThreadAsWarnings) {
    TempDir dir;
    engine::LogCapture log;
    FileWriterThreads writer(2);
    std::string bad = dir.File("missing/folder/shot.png");
    writer.Write(bad, Image(1, 10));
    writer.Write(dir.File("good.png"), Image(2, 10));
    writer.WaitAll();
    std::vector<std::string> errors = writer.PollErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(bad), std::string::npos) << errors[0];
    EXPECT_EQ(log.Count(engine::LogType::Warning, bad), 1);
    // Polling hands the errors over, so a second poll finds none.
    EXPECT_TRUE(writer.PollErrors().empty());
    EXPECT_EQ(Slurp(dir.File("good.png")), Image(2, 10));
}

// Each write with a completion reports to it on the main thread, once, and its error does not also
// go to the polled list.
TEST(FileWriterThreads, CompletionsRunOnTheMainThreadWithTheOutcome) {
    TempDir dir;
    engine::MainThread::Clear();
    FileWriterThreads writer(2);
    // Both slots exist up front, so the two completions may arrive in either order.
    std::vector<std::pair<bool, std::string>> outcomes(2);
    int calls = 0;
    writer.Write(dir.File("good.png"), Image(3, 10), {}, [&](bool ok, const std::string& e) { outcomes[0] = {ok, e}, ++calls; });
    writer.Write(dir.File("none/bad.png"), Image(4, 10), {},
                 [&](bool ok, const std::string& e) { outcomes[1] = {ok, e}, ++calls; });
    writer.WaitAll();
    EXPECT_EQ(calls, 0) << "not on the writer's thread";
    // WaitAll ends the file work; the completions run in RunReady on this thread, so calls needs
    // no lock.
    engine::MainThread::BeginFrame();
    engine::MainThread::RunReady();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(outcomes[0].first);
    EXPECT_FALSE(outcomes[1].first);
    EXPECT_NE(outcomes[1].second.find("bad.png"), std::string::npos) << outcomes[1].second;
    EXPECT_TRUE(writer.PollErrors().empty());
    EXPECT_EQ(Slurp(dir.File("good.png")), Image(3, 10));
}

// A task runs after the writes queued before it for its path (it sees the file they left) and
// reports what it throws to its completion, on the main thread.
TEST(FileWriterThreads, TasksRunInOrderWithTheirPathsWritesAndReportWhatTheyThrow) {
    TempDir dir;
    engine::MainThread::Clear();
    FileWriterThreads writer(4);
    const std::string path = dir.File("slot");
    std::vector<uint8_t> seen;
    std::vector<std::pair<bool, std::string>> outcomes;
    writer.Write(path, Image(5, 400000));
    // The task fills seen on a worker thread, so it is read after WaitAll. The large write before
    // it gives a task that overtakes it a good chance of seeing a partial file.
    writer.Submit(path, [&] { seen = Slurp(path); }, [&](bool ok, const std::string& e) { outcomes.emplace_back(ok, e); });
    writer.Submit(path, [] { throw std::runtime_error("the disk is full"); },
                  [&](bool ok, const std::string& e) { outcomes.emplace_back(ok, e); });
    writer.WaitAll();
    EXPECT_EQ(seen, Image(5, 400000));
    EXPECT_TRUE(outcomes.empty()) << "not on the writer's thread";
    engine::MainThread::BeginFrame();
    engine::MainThread::RunReady();
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_TRUE(outcomes[0].first);
    EXPECT_FALSE(outcomes[1].first);
    EXPECT_EQ(outcomes[1].second, "the disk is full");
    EXPECT_TRUE(writer.PollErrors().empty());
}

TEST(FileWriterThreads, DestructionFinishesQueuedWritesAndLogsUnpolledErrors) {
    TempDir dir;
    engine::LogCapture log;
    {
        // The inner scope destroys the writer without WaitAll or PollErrors, so the checks below
        // depend on its destructor. The log sits outside to be capturing still.
        FileWriterThreads writer(1);
        for (int i = 0; i < 10; ++i) writer.Write(dir.File(std::to_string(i)), Image(i, 300000));
        writer.Write(dir.File("none/x"), Image(0, 1));
    }
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Slurp(dir.File(std::to_string(i))), Image(i, 300000)) << i;
    EXPECT_EQ(log.Count(engine::LogType::Warning, "none/x"), 1);
}

} // namespace
