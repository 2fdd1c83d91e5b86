#pragma once
#include <string>

namespace engine {

// The system clipboard. Without a window system (headless runs) SDL's clipboard is not there;
// the text then stays inside the process, so copy and paste still meet.
class GUIUtility {
public:
    static std::string systemCopyBuffer();
    static void SetSystemCopyBuffer(const std::string& text);
};

} // namespace engine
