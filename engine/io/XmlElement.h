#pragma once
#include <cstdint>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A read-only view of one element of an XmlDocument; valid while the document lives.
// Children are found by name wherever they stand, as older save documents did not keep an
// order. An empty view (no such element) answers every question with "absent".
class XmlElement {
public:
    XmlElement() = default;
    explicit XmlElement(pugi::xml_node node) : node_(node.type() == pugi::node_element ? node : pugi::xml_node()) {}

    bool valid() const { return !node_.empty(); }
    explicit operator bool() const { return valid(); }
    std::string_view name() const { return node_.name(); }
    // The element's own text: all its direct text and CDATA parts, joined.
    std::string text() const;

    // The first child element of that name, or an empty view.
    XmlElement Child(std::string_view name) const;
    // All child elements of that name, in document order.
    std::vector<XmlElement> Children(std::string_view name) const;
    // All child elements, in document order.
    std::vector<XmlElement> Children() const;

    bool HasAttribute(std::string_view name) const;
    std::string Attribute(std::string_view name, std::string_view fallback = {}) const;

    // The text of child `name`, read as the type. True when the child exists and its text is
    // a valid value (numbers in invariant form, booleans "true"/"false"/"1"/"0", white space
    // around them allowed); otherwise false and out untouched.
    bool ReadChild(std::string_view name, std::string& out) const;
    bool ReadChild(std::string_view name, int& out) const;
    bool ReadChild(std::string_view name, int64_t& out) const;
    bool ReadChild(std::string_view name, float& out) const;
    bool ReadChild(std::string_view name, double& out) const;
    bool ReadChild(std::string_view name, bool& out) const;

    pugi::xml_node node() const { return node_; }

private:
    pugi::xml_node node_;
};

} // namespace engine
