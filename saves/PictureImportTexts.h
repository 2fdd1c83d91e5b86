#pragma once
#include <string_view>

// The picture importer's fixed texts and names. The folder, file and resource names say where
// users and the content tool put reference pictures, and the cell names are item names that end
// up in saved layouts: none of them is ever renamed.
namespace mireholt::picture_import {

// --- progress, in the order the import sends it
inline constexpr std::string_view kReading = "Reading the picture...";
inline constexpr std::string_view kSizeOk = "Checking the board's bands...";
inline constexpr std::string_view kBandsOk = "Loading the reference tiles...";
inline constexpr std::string_view kTilesReady = "Reading the board's cells...";
inline constexpr std::string_view kCellsRead = "Finding the background...";
inline constexpr std::string_view kPlacingPrefix = "Placing items: ";
inline constexpr std::string_view kPlacingSuffix = "%";

// --- failures
inline constexpr std::string_view kNoFile = "The picture file was not found.";
inline constexpr std::string_view kFileTooLarge = "That picture file is too large (more than 32 MB).";
inline constexpr std::string_view kReadFailedPrefix = "The picture file could not be read: ";
inline constexpr std::string_view kReadFailedFallback = "a read error occurred.";
inline constexpr std::string_view kNotAPicture = "That file is not a PNG or JPEG picture that can be read.";
inline constexpr std::string_view kNoTexture = "There is no picture to analyse.";
inline constexpr std::string_view kWrongSize = "The picture must be exactly 2560 x 1920 pixels, as a board export is.";
inline constexpr std::string_view kPixelsFailedPrefix = "The picture's pixels could not be read: ";
inline constexpr std::string_view kPixelsFailedFallback = "an unknown error occurred.";
inline constexpr std::string_view kNotABoard =
    "That picture does not show a board: the three coloured bands along its bottom are missing.";
inline constexpr std::string_view kNoTiles = "There are no reference tiles to recognise items with.";
// Any other error of a step.
inline constexpr std::string_view kStepFailedPrefix = "The picture import failed: ";
inline constexpr std::string_view kStepFailedFallback = "an unexpected error occurred.";

// The name a layout made from a picture is saved under (numbered when taken).
inline constexpr std::string_view kPictureSlotName = "Picture Layout";

// --- errors of the file read (for the log and the exceptions)
inline constexpr std::string_view kOverLimit = "The file is larger than 32 MiB.";
inline constexpr std::string_view kShortRead = "The file ended before all of it was read.";

// --- cells named by colour: category-3 items laid on green cells and on pond regions
inline constexpr std::string_view kGreenCellName = "Grass";
inline constexpr std::string_view kRegionCellName = "Pond";

// --- reference pictures: files below the data folder, else the built-in resources
inline constexpr std::string_view kReferenceFolder = "ImportReference";
// Tiles: <data>/ImportReference/Sprites/<source>/*.png, else the sprites below Sprites/<source>.
inline constexpr std::string_view kTileSubfolder = "Sprites";
inline constexpr std::string_view kTileFilePattern = ".png";
inline constexpr std::string_view kTileResourcePrefix = "Sprites/";
// Tile names that end so (an item's uncovered look) take the category of the name before it.
inline constexpr std::string_view kTileNameSuffix = "_Top";
// Backgrounds: <data>/ImportReference/Backgrounds/<name>.png, else the texture
// Textures/ImportReference/<name>.
inline constexpr std::string_view kBackgroundSubfolder = "Backgrounds";
inline constexpr std::string_view kBackgroundExtension = ".png";
inline constexpr std::string_view kBackgroundResourcePrefix = "Textures/ImportReference/";
inline constexpr std::string_view kGreenBackgroundName = "Plain Green";

} // namespace mireholt::picture_import
