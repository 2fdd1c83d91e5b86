/*
 * Turns JSON text into a checked root object and a finished tree back into text, for the record
 * templates of the header. Parser errors leave as JsonException, and since parsing ends before any
 * field is read, a failed read has not yet changed the record.
 */
#include "engine/io/JsonUtility.h"

#include "engine/log/Log.h"

namespace engine {

nlohmann::json JsonUtility::ParseObject(std::string_view text) {
    // Byte positions in error messages count from after the mark once it is cut off.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    // The callback sees every value as it opens; refusing there keeps deep input from ever
    // being built.
    auto limitDepth = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        // The root opens at depth 0, so 64 nested levels pass and the 65th throws.
        if ((event == nlohmann::json::parse_event_t::object_start ||
             event == nlohmann::json::parse_event_t::array_start) &&
            depth >= kMaxDepth) {
            throw JsonException("JSON nested deeper than " + std::to_string(kMaxDepth) + " levels");
        }
        return true;
    };
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text.begin(), text.end(), limitDepth);
    } catch (const nlohmann::json::parse_error& e) {
        throw JsonException("JSON syntax error at byte " + std::to_string(e.byte));
    } catch (const nlohmann::json::out_of_range&) {
        throw JsonException("JSON number beyond the range of double");
    }
    if (!root.is_object()) throw JsonException("JSON root is not an object");
    return root;
}

std::string JsonUtility::Dump(const nlohmann::ordered_json& tree, bool prettyPrint) {
    // An indent of -1 puts everything on one line. The replace handler keeps dump from throwing on
    // bad UTF-8.
    return tree.dump(prettyPrint ? 4 : -1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

namespace json_detail {

void WarnNonFinite(const char* field) {
    Log::Warning(std::string("JsonUtility: a non-finite number (field '") + field +
                      "') was written as 0");
}

} // namespace json_detail
} // namespace engine
