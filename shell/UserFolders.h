#pragma once
#include <string>

namespace mireholt {

// The user's own folders as the desktop names them (the XDG user directories), for the file
// dialogs' first folder. Resolved afresh at each call; never empty while a home folder exists.
class UserFolders {
public:
    // XDG_DOCUMENTS_DIR, else ~/Documents when it exists, else the home folder.
    static std::string Documents();
    // XDG_PICTURES_DIR, else ~/Pictures when it exists, else the home folder.
    static std::string Pictures();
    // Where the program's exported pictures go: a folder named after the program in Pictures(),
    // or, when a data folder was given, its Pictures folder. Not created here.
    static std::string ProgramPictures();
    // $HOME, else the account's home folder; empty when neither is known.
    static std::string Home();
};

} // namespace mireholt
