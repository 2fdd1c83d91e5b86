#pragma once
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "engine/io/XmlElement.h"

namespace engine {

// A parsed XML document, for reading older save documents. Documents with a DOCTYPE are
// refused outright, so no entity or external reference is ever looked at; only the five
// predefined entities and character references are decoded.
class XmlDocument {
public:
    // Replaces any earlier content. False, with a reason and byte offset in *error (never the
    // text itself), when the text is not well-formed, has a DOCTYPE or not exactly one root element;
    // the document is then empty.
    bool Parse(std::string_view text, std::string* error = nullptr);

    // The document element, or an empty view before a successful Parse.
    XmlElement root() const { return XmlElement(document_.document_element()); }

private:
    pugi::xml_document document_;
};

} // namespace engine
