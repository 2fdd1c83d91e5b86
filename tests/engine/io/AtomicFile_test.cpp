/*
 * Tries out AtomicFile on a real file system, each test in a temporary folder of its own. Writing
 * must either put the whole new content in place or leave the old state alone, and must not leave
 * temporaries behind; reading must refuse what is too large or not a regular file. One test kills
 * a writing process again and again to show that the target stays whole. Temporaries of killed
 * writers are cleared by RemoveStaleTemporaries, which must tell them from those of running
 * processes and from other files.
 */
#include "engine/io/AtomicFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/io/TempDir.h"

namespace fs = std::filesystem;
using engine::AtomicFile;

namespace {

// Reads the bytes unchanged, zero bytes included. A file that cannot be opened gives an empty
// string, so an empty result alone does not show that the file exists.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary and closes at the end of the statement, so the text is in the file
// when the function returns.
void Spit(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Names in the folder other than the given ones: temporaries left behind would show up here.
std::vector<std::string> OtherEntries(const TempDir& dir, std::initializer_list<std::string> keep) {
    // Looks at this one folder only, not into those below it.
    std::vector<std::string> others;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        std::string name = entry.path().filename();
        if (std::find(keep.begin(), keep.end(), name) == keep.end()) others.push_back(name);
    }
    return others;
}

TEST(AtomicFileWrite, CreatesAndReplacesWithoutLeavingTemporaries) {
    TempDir dir;
    std::string path = dir.File("slot.json");
    std::string error;
    ASSERT_TRUE(AtomicFile::Write(path, std::string_view("first"), &error)) << error;
    EXPECT_EQ(Slurp(path), "first");
    std::vector<uint8_t> second = {'s', 0, 'c', 0xff};
    ASSERT_TRUE(AtomicFile::Write(path, second, &error)) << error;
    // The length is given because a plain C string would stop at the zero byte after "s".
    EXPECT_EQ(Slurp(path), std::string("s\0c\xff", 4));
    // Empty content is valid and must replace the old bytes. file_size also fails if the file is
    // missing, which Slurp would not show.
    ASSERT_TRUE(AtomicFile::Write(path, std::string_view(), &error)) << error;
    EXPECT_EQ(fs::file_size(path), 0u);
    EXPECT_TRUE(OtherEntries(dir, {"slot.json"}).empty());
}

// A target name as long as the folder takes (255 bytes) still leaves room for the temporary.
TEST(AtomicFileWrite, TakesTheLongestNamesAFolderAllows) {
    TempDir dir;
    // 255 bytes is the longest name, so a temporary named after the target plus a suffix would no
    // longer fit.
    for (size_t length : {200u, 233u, 255u}) {
        std::string path = dir.File(std::string(length, 'n'));
        std::string error;
        EXPECT_TRUE(AtomicFile::Write(path, std::string_view("long"), &error)) << length << ": " << error;
        EXPECT_EQ(Slurp(path), "long");
    }
    EXPECT_EQ(OtherEntries(dir, {std::string(200, 'n'), std::string(233, 'n'), std::string(255, 'n')}),
              std::vector<std::string>{});
}

// A link the user made (a settings file kept elsewhere) stays a link; its target gets the bytes,
// through a chain of links and a relative one too, and a dangling link gets its target made.
TEST(AtomicFileWrite, WritesThroughSymbolicLinks) {
    TempDir dir;
    fs::create_directory(dir.File("real"));
    Spit(dir.File("real/prefs.json"), "old");
    // A relative link counts from the folder it lies in, not from the working directory. The chain
    // is prefs.json to hop to real/prefs.json.
    fs::create_symlink("real/prefs.json", dir.File("hop"));
    fs::create_symlink(dir.File("hop"), dir.File("prefs.json"));
    std::string error;
    ASSERT_TRUE(AtomicFile::Write(dir.File("prefs.json"), std::string_view("new"), &error)) << error;
    EXPECT_TRUE(fs::is_symlink(dir.File("prefs.json")));
    EXPECT_TRUE(fs::is_symlink(dir.File("hop")));
    EXPECT_EQ(Slurp(dir.File("real/prefs.json")), "new");
    EXPECT_EQ(OtherEntries(dir, {"real", "hop", "prefs.json"}), std::vector<std::string>{});

    fs::create_symlink("real/later.json", dir.File("dangling"));
    ASSERT_TRUE(AtomicFile::Write(dir.File("dangling"), std::string_view("made"), &error)) << error;
    EXPECT_TRUE(fs::is_symlink(dir.File("dangling")));
    EXPECT_EQ(Slurp(dir.File("real/later.json")), "made");
}

TEST(AtomicFileWrite, HeaderGoesInFrontOfBody) {
    TempDir dir;
    std::string path = dir.File("image.png");
    const char body[] = {'b', 'o', 'd', 'y'};
    // The body has no terminating zero, so sizeof gives exactly its four bytes.
    ASSERT_TRUE(AtomicFile::WriteWithHeader(path, "HEAD", body, sizeof body));
    EXPECT_EQ(Slurp(path), "HEADbody");
}

TEST(AtomicFileWrite, KeepsPermissionsOfTheFileItReplaces) {
    TempDir dir;
    std::string path = dir.File("prefs.json");
    Spit(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(AtomicFile::Write(path, std::string_view("new")));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type from st_mode and keeps the permission bits with setuid, setgid
    // and sticky.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(AtomicFileWrite, FailureLeavesOldStateAndNoTemporary) {
    TempDir dir;
    fs::create_directory(dir.File("folder"));
    Spit(dir.File("folder/inside"), "kept");
    struct Case {
        const char* what;
        std::string path;
    } cases[] = {
        {"missing folder", dir.File("missing/file.json")},
        {"target is a folder", dir.File("folder")},
        {"empty path", ""},
        {"trailing slash", dir.File("folder/")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(AtomicFile::Write(c.path, std::string_view("data"), &error));
        EXPECT_FALSE(error.empty());
        // The message has to name the path. For the empty path this holds for any text, so there
        // the check above is the one that counts.
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
    }
    EXPECT_TRUE(fs::is_directory(dir.File("folder")));
    EXPECT_EQ(Slurp(dir.File("folder/inside")), "kept");
    EXPECT_TRUE(OtherEntries(dir, {"folder"}).empty());
    EXPECT_EQ(fs::directory_iterator(dir.File("folder"))->path().filename(), "inside");
}

TEST(AtomicFileRead, ReadsRegularFilesWithinTheLimit) {
    TempDir dir;
    std::string path = dir.File("data.bin");
    std::string text(10000, 'x');
    text[1234] = '\0';
    Spit(path, text);
    std::vector<uint8_t> out;
    std::string error;
    // The limit is inclusive: a file of exactly 10000 bytes may be read with a limit of 10000. The
    // zero byte in the middle must not cut it short.
    ASSERT_TRUE(AtomicFile::ReadAll(path, out, text.size(), &error)) << error;
    EXPECT_EQ(std::string(out.begin(), out.end()), text);

    Spit(path, "");
    // Old content in the vector shows that a read replaces it instead of appending to it.
    out.assign(3, 7);
    ASSERT_TRUE(AtomicFile::ReadAll(path, out, 0, &error)) << error;
    EXPECT_TRUE(out.empty());
}

TEST(AtomicFileRead, RefusesWhatIsNotASmallRegularFile) {
    TempDir dir;
    Spit(dir.File("big"), std::string(101, 'b'));
    fs::create_directory(dir.File("folder"));
    // Opening a pipe for reading normally waits for a writer, and /dev/zero never ends. ReadAll
    // has to turn both down without hanging or reading on and on.
    ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0600), 0);
    struct Case {
        const char* what;
        std::string path;
        const char* errorMentions;
    } cases[] = {
        {"one byte over the limit", dir.File("big"), "larger than 100"},
        {"folder", dir.File("folder"), "not a regular file"},
        {"pipe without writer", dir.File("pipe"), "not a regular file"},
        {"character device", "/dev/zero", "not a regular file"},
        {"missing", dir.File("nothing"), "nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Filled beforehand, so the test can see that a failed read leaves the vector empty and
        // not with old bytes.
        std::vector<uint8_t> out(5, 1);
        std::string error;
        EXPECT_FALSE(AtomicFile::ReadAll(c.path, out, 100, &error));
        EXPECT_TRUE(out.empty());
        EXPECT_NE(error.find(c.errorMentions), std::string::npos) << error;
    }
}

// Content that proves itself whole: its generation and length in front, a pattern after.
std::vector<uint8_t> Generation(uint64_t gen) {
    // The length changes with the generation, from 49152 to 98340 bytes, so a new version written
    // over an old one would often leave a wrong length. Generation 1 has 48 * 1024 + 4099 = 53251
    // bytes.
    uint64_t size = 48 * 1024 + (gen % 13) * 4099;
    std::vector<uint8_t> data(size);
    std::memcpy(data.data(), &gen, 8);
    std::memcpy(data.data() + 8, &size, 8);
    for (size_t i = 16; i < size; ++i) data[i] = static_cast<uint8_t>(gen * 31 + i);
    return data;
}

bool IsWholeGeneration(const std::vector<uint8_t>& data, uint64_t* gen) {
    // Shorter data cannot hold the two numbers in front, and copying them out would read past its
    // end.
    if (data.size() < 16) return false;
    std::memcpy(gen, data.data(), 8);
    // Builds the content again from the number found in front and compares all of it, so the
    // length and the pattern are both checked.
    return data == Generation(*gen);
}

// A writer process rewrites the file as fast as it can and is killed at random moments; the
// file must always hold one whole version, never a mixture, a truncation or nothing.
TEST(AtomicFileWrite, SurvivesTheWriterBeingKilledAtAnyMoment) {
    TempDir dir;
    std::string path = dir.File("slot.dat");
    // A whole version is there before the first kill, so a round whose writer gets nothing done
    // still finds a valid file.
    ASSERT_TRUE(AtomicFile::Write(path, Generation(0)));
    // The fixed seed repeats the same waits on each run, though where a kill lands still depends
    // on scheduling.
    std::mt19937 random(12345);
    uint64_t last = 0;
    int changes = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    for (int round = 1; round <= 200 && std::chrono::steady_clock::now() < deadline; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child writes until it is killed and does not return into the test framework. It also
        // asks the kernel to kill it if the parent dies, so that no writer is left running.
        if (child == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            // Each round counts from its own base, such as 1048576 for round 1, so versions from
            // different rounds can be told apart by their number.
            for (uint64_t gen = uint64_t(round) << 20;; ++gen) AtomicFile::Write(path, Generation(gen));
        }
        ::usleep(std::uniform_int_distribution<int>(0, 4000)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        // Waiting makes sure the writer is really gone before the file is read, and that its
        // process id is free when temporaries are cleared at the end.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        std::vector<uint8_t> data;
        std::string error;
        ASSERT_TRUE(AtomicFile::ReadAll(path, data, 1 << 20, &error)) << error;
        uint64_t gen = 0;
        ASSERT_TRUE(IsWholeGeneration(data, &gen)) << "round " << round << ", " << data.size() << " bytes";
        // Counts the rounds in which the file has moved on to another version.
        if (gen != last) ++changes;
        last = gen;
    }
    // Otherwise the kills all came before the first write and nothing was tested.
    EXPECT_GT(changes, 0);
    AtomicFile::RemoveStaleTemporaries(dir.path());
    EXPECT_EQ(OtherEntries(dir, {"slot.dat"}), std::vector<std::string>{}) << "the killed writers' temporaries went";
}

TEST(AtomicFileTidy, RemovesOnlyTemporariesOfWritersThatAreGone) {
    TempDir dir;
    pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    // _exit ends the child at once, without running exit handlers or flushing buffers copied from
    // the parent.
    if (gone == 0) ::_exit(0);
    // Until it is waited for, an ended child still occupies its process id and would look alive.
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const std::string dead = std::to_string(gone);
    const std::string stale1 = AtomicFile::TemporaryFileName(gone, 77), stale2 = AtomicFile::TemporaryFileName(gone, ~0ull);
    // The largest number gives the name its greatest length. It has to stay short because the
    // target may itself have a name of 255 bytes.
    ASSERT_LT(stale2.size(), 40u) << "short whatever the target";
    const std::vector<std::string> stale = {stale1, stale2};
    // A name counts as ours only if its whole form fits: leading dot, separators, the full width
    // of hexadecimal digits and the ending. Each lookalike here breaks one of these, although most
    // of them carry the dead process's id.
    const std::vector<std::string> kept = {
        AtomicFile::TemporaryFileName(::getpid(), 5),  // this process may be writing it now
        AtomicFile::TemporaryFileName(1, 5),           // pid 1 always runs
        // Other programs' temporaries look alike but are theirs to remove.
        ".slot.dat." + dead + ".77.tmp", ".mireholt." + dead + ".5.tmp", ".mireholt-" + dead + "-5.tmp",
        ".mireholt-" + dead + "-00000000000000zz.tmp", "mireholt-" + dead + "-0000000000000005.tmp",
        stale1 + ".bak", "slot.dat"};
    for (const auto& name : stale) Spit(dir.File(name), "half");
    for (const auto& name : kept) Spit(dir.File(name), "keep");
    // The name fits and its process is gone, so only the check for a regular file keeps this
    // folder.
    fs::create_directory(dir.File(AtomicFile::TemporaryFileName(gone, 3)));

    // Returns how many files it removed: the two stale ones, without the folder or the kept names.
    EXPECT_EQ(AtomicFile::RemoveStaleTemporaries(dir.path()), stale.size());
    for (const auto& name : stale) EXPECT_FALSE(fs::exists(dir.File(name))) << name;
    for (const auto& name : kept) EXPECT_TRUE(fs::exists(dir.File(name))) << name;
    EXPECT_TRUE(fs::is_directory(dir.File(AtomicFile::TemporaryFileName(gone, 3)))) << "only files are removed";
    // A folder that does not exist counts as nothing to remove.
    EXPECT_EQ(AtomicFile::RemoveStaleTemporaries(dir.File("missing")), 0u);
}

} // namespace
