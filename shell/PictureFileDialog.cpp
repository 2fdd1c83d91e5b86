/*
 * Supplies the title, filter and folder for pictures and leaves the dialog to NativeFileDialog.
 */
#include "shell/PictureFileDialog.h"

#include "shell/NativeFileDialog.h"
#include "shell/UserFolders.h"

namespace mireholt {

std::string PictureFileDialog::PictureFilter() {
    using namespace std::string_literals;
    // The s suffix keeps the literal's full length, past the NULs inside.
    return "Pictures (*.png, *.jpg, *.jpeg)\0*.png;*.jpg;*.jpeg\0All files\0*\0"s;
}

engine::FileDialogResult PictureFileDialog::OpenPicture() {
    return NativeFileDialog::ShowIn(false, BoardPictureTitle, PictureFilter(), PictureExtension, UserFolders::Pictures(),
                                    "");
}

} // namespace mireholt
