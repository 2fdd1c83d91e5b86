#pragma once
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/io/JsonException.h"
#include "engine/io/JsonFields.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector3Int.h"

namespace engine {

// Records (types declared with MIREHOLT_JSON_FIELDS) to JSON text and back.
//
// Writing: fields in declaration order; bool, integers, enums (as their number), float and
// double, std::string, nested records, std::vector of any of these (a std::vector<uint8_t> is
// an array of numbers 0-255) and std::shared_ptr to a record (a null one is written as a
// default record). Non-finite numbers are written as 0, with a warning in the log, so the
// text stays valid JSON. Strings that are not valid UTF-8 get U+FFFD for the bad bytes.
//
// Reading: the root must be an object; a leading UTF-8 byte order mark is skipped; unknown keys
// are ignored; a field whose key is missing, null, of the wrong type or out of range keeps the
// value it had. An integer field takes a number only when its value is whole and fits. An array
// replaces a vector field whole; each element is read by the same rules starting from a
// default element. A nested record is read into the existing one, key by key. Throws
// JsonException on bad syntax, a non-object root, or nesting deeper than kMaxDepth; a number
// beyond the range of double (1e400) counts as bad syntax, as the parser cannot skip it.
class JsonUtility {
public:
    static constexpr int kMaxDepth = 64;

    template <class T>
    static std::string ToJson(const T& obj, bool prettyPrint = false);
    template <class T>
    static T FromJson(std::string_view json);
    // Reads json into obj; obj is untouched when this throws.
    template <class T>
    static void FromJsonOverwrite(std::string_view json, T& obj);

    // The parsed root object of text, under the reading rules above (throws JsonException).
    static nlohmann::json ParseObject(std::string_view text);
    // Serializes a tree as JSON text: indented by four spaces when pretty.
    static std::string Dump(const nlohmann::ordered_json& tree, bool prettyPrint);
};

MIREHOLT_JSON_FIELDS_OF(Vector2, x, y)
MIREHOLT_JSON_FIELDS_OF(Vector2Int, x, y)
MIREHOLT_JSON_FIELDS_OF(Vector3, x, y, z)
MIREHOLT_JSON_FIELDS_OF(Vector3Int, x, y, z)
MIREHOLT_JSON_FIELDS_OF(Quaternion, x, y, z, w)
MIREHOLT_JSON_FIELDS_OF(Color, r, g, b, a)
MIREHOLT_JSON_FIELDS_OF(Color32, r, g, b, a)
MIREHOLT_JSON_FIELDS_OF(Rect, x, y, width, height)

namespace json_detail {

struct AnyField {
    template <class F>
    void operator()(const char*, F&) const {}
};

template <class T>
concept MemberRecord = requires(T& t, AnyField v) { T::VisitJsonFields(t, v); };
template <class T>
concept FreeRecord = requires(T& t, AnyField v) { VisitJsonFields(t, v); };
template <class T>
concept Record = MemberRecord<T> || FreeRecord<T>;

template <class T, class V>
void VisitFields(T& record, V&& visit) {
    if constexpr (MemberRecord<std::remove_const_t<T>>)
        std::remove_const_t<T>::VisitJsonFields(record, visit);
    else
        VisitJsonFields(record, visit);
}

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class E>
struct IsSharedPtr<std::shared_ptr<E>> : std::true_type {};

template <class T>
constexpr bool kSupported = std::is_same_v<T, bool> || std::is_arithmetic_v<T> || std::is_enum_v<T> ||
                            std::is_same_v<T, std::string> || Record<T> || IsVector<T>::value ||
                            IsSharedPtr<T>::value;

// Tells the log that a document had a non-finite number, written as 0.
void WarnNonFinite(const char* field);

struct Writer {
    const char* field = "";
    const char* firstNonFinite = nullptr;

    template <class T>
    nlohmann::ordered_json Value(const T& v) {
        static_assert(kSupported<T>, "this field type cannot be serialized");
        if constexpr (std::is_same_v<T, bool>) {
            return v;
        } else if constexpr (std::is_enum_v<T>) {
            return static_cast<std::underlying_type_t<T>>(v);
        } else if constexpr (std::is_integral_v<T>) {
            if constexpr (std::is_signed_v<T>) return static_cast<int64_t>(v);
            else return static_cast<uint64_t>(v);
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!std::isfinite(v)) {
                if (!firstNonFinite) firstNonFinite = field;
                return 0;
            }
            if constexpr (std::is_same_v<T, float>) {
                // The double nearest the float's shortest text, so 0.1f is written "0.1".
                char buf[32];
                auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
                double d = 0.0;
                std::from_chars(buf, end, d);
                return d;
            } else {
                return static_cast<double>(v);
            }
        } else if constexpr (std::is_same_v<T, std::string>) {
            return v;
        } else if constexpr (IsVector<T>::value) {
            nlohmann::ordered_json array = nlohmann::ordered_json::array();
            for (const auto& element : v) array.push_back(Value<typename T::value_type>(element));
            return array;
        } else if constexpr (IsSharedPtr<T>::value) {
            using E = typename T::element_type;
            static_assert(Record<E>, "shared pointers are serialized only to records");
            if (!v) return Value(E{});
            return Value(*v);
        } else {
            nlohmann::ordered_json object = nlohmann::ordered_json::object();
            VisitFields(v, [&](const char* name, const auto& member) {
                const char* outer = field;
                field = name;
                object[name] = Value(member);
                field = outer;
            });
            return object;
        }
    }
};

template <class T>
bool WholeNumberFits(double d) {
    return std::isfinite(d) && std::trunc(d) == d &&
           d >= static_cast<double>(std::numeric_limits<T>::min()) &&
           d < static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
}

template <class T>
void ReadInteger(const nlohmann::json& j, T& out) {
    if (j.is_number_unsigned()) {
        uint64_t u = j.get<uint64_t>();
        if (u <= static_cast<uint64_t>(std::numeric_limits<T>::max())) out = static_cast<T>(u);
    } else if (j.is_number_integer()) {
        int64_t i = j.get<int64_t>();
        if (std::in_range<T>(i)) out = static_cast<T>(i);
    } else if (j.is_number_float()) {
        double d = j.get<double>();
        if (WholeNumberFits<T>(d)) out = static_cast<T>(d);
    }
}

template <class T>
void Read(const nlohmann::json& j, T& out) {
    static_assert(kSupported<T>, "this field type cannot be serialized");
    if constexpr (std::is_same_v<T, bool>) {
        if (j.is_boolean()) out = j.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        auto raw = static_cast<std::underlying_type_t<T>>(out);
        ReadInteger(j, raw);
        out = static_cast<T>(raw);
    } else if constexpr (std::is_integral_v<T>) {
        ReadInteger(j, out);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) return;
        double d = j.get<double>();
        if (!std::isfinite(d)) return;
        if constexpr (std::is_same_v<T, float>) {
            // Beyond FLT_MAX plus half a step the value would round to infinity.
            if (std::fabs(d) >= 0x1.ffffffp+127) return;
        }
        out = static_cast<T>(d);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (j.is_string()) out = j.get_ref<const std::string&>();
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) return;
        using E = typename T::value_type;
        T items;
        items.reserve(j.size());
        for (const auto& element : j) {
            E item{};
            if constexpr (IsSharedPtr<E>::value) item = std::make_shared<typename E::element_type>();
            Read(element, item);
            items.push_back(std::move(item));
        }
        out = std::move(items);
    } else if constexpr (IsSharedPtr<T>::value) {
        static_assert(Record<typename T::element_type>, "shared pointers are serialized only to records");
        if (!j.is_object()) return;
        if (!out) out = std::make_shared<typename T::element_type>();
        Read(j, *out);
    } else {
        if (!j.is_object()) return;
        VisitFields(out, [&](const char* name, auto& member) {
            auto it = j.find(name);
            if (it != j.end()) Read(*it, member);
        });
    }
}

} // namespace json_detail

template <class T>
std::string JsonUtility::ToJson(const T& obj, bool prettyPrint) {
    static_assert(json_detail::Record<T>, "only records (MIREHOLT_JSON_FIELDS) become JSON documents");
    json_detail::Writer writer;
    std::string text = Dump(writer.Value(obj), prettyPrint);
    if (writer.firstNonFinite) json_detail::WarnNonFinite(writer.firstNonFinite);
    return text;
}

template <class T>
T JsonUtility::FromJson(std::string_view json) {
    T obj{};
    FromJsonOverwrite(json, obj);
    return obj;
}

template <class T>
void JsonUtility::FromJsonOverwrite(std::string_view json, T& obj) {
    static_assert(json_detail::Record<T>, "only records (MIREHOLT_JSON_FIELDS) are read from JSON");
    nlohmann::json root = ParseObject(json);
    json_detail::Read(root, obj);
}

} // namespace engine
