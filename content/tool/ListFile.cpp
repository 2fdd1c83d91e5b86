/*
 * Turns a text list into numbered lines of fields. Read loads the whole file and hands it to
 * Parse, which splits it in one pass. Numbers count skipped lines too, so messages match the file.
 */
#include "content/tool/ListFile.h"

#include <fstream>
#include <sstream>

namespace mireholt::content {

bool ListFile::Read(const std::string& path, std::vector<Line>& lines, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), lines, error);
}

bool ListFile::Parse(const std::string& text, std::vector<Line>& lines, std::string& error) {
    lines.clear();
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        // getline removes only the line feed, so a carriage return would otherwise stick to the
        // last field.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        Line line{number, {}};
        size_t i = 0;
        while (i < raw.size()) {
            char c = raw[i];
            if (c == ' ' || c == '\t') {
                ++i;
                continue;
            }
            // Past the first field '#' is ordinary text, so KEY #2C3446 gives two fields.
            if (c == '#' && line.fields.empty()) break;
            std::string field;
            if (c == '"') {
                // Quotes are dropped and "" gives an empty field; text right after the closing
                // quote starts another field.
                size_t close = raw.find('"', i + 1);
                if (close == std::string::npos) {
                    error = "line " + std::to_string(number) + ": a quote is not closed";
                    return false;
                }
                field = raw.substr(i + 1, close - i - 1);
                i = close + 1;
            } else {
                size_t end = raw.find_first_of(" \t", i);
                if (end == std::string::npos) end = raw.size();
                field = raw.substr(i, end - i);
                i = end;
            }
            line.fields.push_back(std::move(field));
        }
        if (!line.fields.empty()) lines.push_back(std::move(line));
    }
    return true;
}

} // namespace mireholt::content
