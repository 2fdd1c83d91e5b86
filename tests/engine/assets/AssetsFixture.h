#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "engine/assets/Addressables.h"
#include "engine/assets/Resources.h"
#include "engine/core/CoreFixture.h"

namespace engine {

// The engine reset (CoreFixture), the resource store reading the content the build made, the
// absent addressable store, and a scratch folder for hand-made content folders.
class AssetsFixture : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        Resources::LoadIndex(BuiltContent());
    }

    static std::string BuiltContent() { return std::string(MIREHOLT_BINARY_DIR) + "/content"; }

    // A file below the test's own data folder, created with its folders.
    std::string WriteFile(const std::string& relative, const std::string& bytes) {
        std::filesystem::path path = std::filesystem::path(dataDir()) / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
};

} // namespace engine
