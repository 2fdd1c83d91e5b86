#include "engine/io/XmlDocument.h"

namespace engine {

bool XmlDocument::Parse(std::string_view text, std::string* error) {
    auto fail = [&](std::string reason) {
        document_.reset();
        if (error) *error = std::move(reason);
        return false;
    };
    // DOCTYPE nodes are kept so that they can be seen and refused.
    unsigned options = pugi::parse_default | pugi::parse_doctype;
    pugi::xml_parse_result result = document_.load_buffer(text.data(), text.size(), options, pugi::encoding_auto);
    if (!result)
        return fail(std::string("XML error: ") + result.description() + " at byte " + std::to_string(result.offset));
    int roots = 0;
    for (pugi::xml_node node : document_.children()) {
        if (node.type() == pugi::node_doctype) return fail("XML refused: documents with a DOCTYPE are not read");
        if (node.type() == pugi::node_element) ++roots;
    }
    // pugixml takes several top-level elements; a well-formed document has exactly one.
    if (roots != 1) return fail(roots ? "XML error: more than one root element" : "XML error: no root element");
    return true;
}

} // namespace engine
