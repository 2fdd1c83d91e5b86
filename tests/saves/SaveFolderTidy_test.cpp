// The menu's tidy of the save folders: leftovers of older versions go, nothing else is touched.
#include <gtest/gtest.h>

#include <filesystem>

#include "saves/SaveBrowserMenu.h"
#include "saves/SaveTestSupport.h"

namespace mireholt {
namespace {

namespace fs = std::filesystem;

class SaveFolderTidyTest : public savetest::SaveFolderTest {};

TEST_F(SaveFolderTidyTest, LeftoversGoAndEverythingElseStays) {
    WriteSlot("KEEP", 2);
    const std::string temp = SavePaths::TempFolder();
    savetest::WriteFile(temp + "/KEEP.tmp", std::string_view("half"));
    const std::string legacy = Root() + "/" + std::string(SaveBrowserMenu::LegacyFolderName);
    for (std::string_view name : SaveBrowserMenu::LegacyFileNames) savetest::WriteFile(legacy + "/" + std::string(name), std::string_view("x"));
    savetest::WriteFile(legacy + "/notes.txt", std::string_view("the user's"));
    const std::string second = Root() + "/" + std::string(SaveBrowserMenu::SecondLegacyFolderName);
    fs::create_directories(second + "/inner");

    SaveBrowserMenu::ResetSaveFolders();
    EXPECT_FALSE(fs::exists(temp)) << "emptied and removed";
    EXPECT_EQ(FilesIn(legacy), (std::vector<std::string>{"notes.txt"})) << "only the fixed names go";
    EXPECT_TRUE(fs::exists(second + "/inner")) << "a folder that holds a folder stays";
    EXPECT_EQ(LoadedPieces("KEEP"), 2);

    // A temporary folder with a folder in it is emptied of its files and kept.
    fs::create_directories(temp + "/sub");
    savetest::WriteFile(temp + "/a.tmp", std::string_view("x"));
    SaveBrowserMenu::ResetSaveFolders();
    EXPECT_EQ(FilesIn(temp), (std::vector<std::string>{"sub"}));
}

} // namespace
} // namespace mireholt
