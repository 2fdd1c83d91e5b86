#pragma once
#include <string>
#include <vector>

namespace mireholt::content {

// A readable list of content: one entry a line, fields split by blanks, a field in double quotes
// may hold blanks; a line whose first field starts with '#' is a comment, and blank lines are
// skipped.
class ListFile {
public:
    struct Line {
        int number = 0;
        std::vector<std::string> fields;
    };

    // False, with the reason in error, when the file cannot be read or a quote is not closed.
    static bool Read(const std::string& path, std::vector<Line>& lines, std::string& error);
    static bool Parse(const std::string& text, std::vector<Line>& lines, std::string& error);
};

} // namespace mireholt::content
