/*
 * Answers questions about one XML element by scanning its children or attributes from the start on
 * each call, keeping no index. The typed readers chain the other methods: Child finds the element,
 * text() joins its character data, and Invariant or a comparison turns that into a value. An empty
 * view holds a null pugixml node, whose ranges have nothing in them, so the loops need no check of
 * their own.
 */
#include "engine/io/XmlElement.h"

#include "engine/io/Invariant.h"

namespace engine {
namespace {

// The result points into the caller's characters, so those must outlive it. Text of white space
// alone becomes empty.
std::string_view Trim(std::string_view text) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

} // namespace

std::string XmlElement::text() const {
    std::string joined;
    for (pugi::xml_node child : node_.children()) {
        // Comments and nested elements are passed over: <a>1<b>2</b>3</a> gives "13".
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) joined += child.value();
    }
    return joined;
}

XmlElement XmlElement::Child(std::string_view name) const {
    for (pugi::xml_node child : node_.children()) {
        if (child.type() == pugi::node_element && name == child.name()) return XmlElement(child);
    }
    // An empty view can be asked for children in turn, so a chain of Child calls needs one check
    // at its end.
    return {};
}

std::vector<XmlElement> XmlElement::Children(std::string_view name) const {
    std::vector<XmlElement> found;
    for (pugi::xml_node child : node_.children()) {
        if (child.type() == pugi::node_element && name == child.name()) found.emplace_back(child);
    }
    return found;
}

std::vector<XmlElement> XmlElement::Children() const {
    std::vector<XmlElement> found;
    for (pugi::xml_node child : node_.children()) {
        if (child.type() == pugi::node_element) found.emplace_back(child);
    }
    return found;
}

bool XmlElement::HasAttribute(std::string_view name) const {
    for (pugi::xml_attribute a : node_.attributes()) {
        if (name == a.name()) return true;
    }
    return false;
}

std::string XmlElement::Attribute(std::string_view name, std::string_view fallback) const {
    for (pugi::xml_attribute a : node_.attributes()) {
        if (name == a.name()) return a.value();
    }
    // A caller that must tell a missing attribute from one that holds the fallback text asks
    // HasAttribute.
    return std::string(fallback);
}

bool XmlElement::ReadChild(std::string_view name, std::string& out) const {
    XmlElement child = Child(name);
    if (!child) return false;
    // Text is taken as it stands, white space included, and an empty element succeeds with an
    // empty string.
    out = child.text();
    return true;
}

bool XmlElement::ReadChild(std::string_view name, int& out) const {
    XmlElement child = Child(name);
    // Only the first child of that name is tried, even when a later one would parse. The temporary
    // string from text() lives until ParseInt returns, so the view passed to it stays valid.
    return child && Invariant::ParseInt(child.text(), out);
}

bool XmlElement::ReadChild(std::string_view name, int64_t& out) const {
    XmlElement child = Child(name);
    return child && Invariant::ParseInt64(child.text(), out);
}

bool XmlElement::ReadChild(std::string_view name, float& out) const {
    XmlElement child = Child(name);
    return child && Invariant::ParseFloat(child.text(), out);
}

bool XmlElement::ReadChild(std::string_view name, double& out) const {
    XmlElement child = Child(name);
    return child && Invariant::ParseDouble(child.text(), out);
}

bool XmlElement::ReadChild(std::string_view name, bool& out) const {
    XmlElement child = Child(name);
    if (!child) return false;
    // Kept in a named variable because value is a view into it.
    std::string text = child.text();
    std::string_view value = Trim(text);
    // The comparison is exact after trimming: " true " is read, "True" is refused.
    if (value == "true" || value == "1") out = true;
    else if (value == "false" || value == "0") out = false;
    else return false;
    return true;
}

} // namespace engine
