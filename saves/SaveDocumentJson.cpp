/*
 * Turns a layout document into compact JSON text and back. Writing appends the fields in one fixed
 * order to a string. Reading first tries a strict pass that expects that same layout; when it
 * declines, the text is read again from the start through the JSON library's event parser, which
 * tolerates unknown keys, other orders and values of the wrong kind. Both passes fill the same
 * result object, which is reset before each attempt, and both enforce the same limit on records.
 * Neither pass judges the version number or normalises the document.
 */
#include "saves/SaveDocumentJson.h"

#include <charconv>
#include <cstring>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/io/JsonUtility.h"
#include "saves/SaveFormat.h"
#include "engine/text/Utf8.h"

namespace mireholt {
namespace {

// ---------------------------------------------------------------------------------------------
// Writing

class Writer {
public:
    // Appends to the caller's string without clearing it; the string must outlive the writer.
    explicit Writer(std::string& out) : out_(out) {}

    // CanonicalReader::Read matches this key order and the absence of spaces literally. If the
    // order changes on one side only, files still load, but through the slower general reader.
    void Document(const SaveData& d, int32_t version) {
        out_ += "{\"version\":";
        Int(version);
        out_ += ",\"data\":{\"Thumbnail\":";
        Bytes(d.Thumbnail);
        out_ += ",\"BackgroundTab\":";
        Int(d.BackgroundTab);
        out_ += ",\"ReservedData\":";
        Bytes(d.ReservedData);
        out_ += ",\"CustomImages\":";
        List(d.CustomImages, [this](const CustomImageEntry& e) { CustomImage(e); });
        out_ += ",\"PlacedObjects\":";
        List(d.PlacedObjects, [this](const PlacedObjectData& p) { Placed(p); });
        out_ += ",\"HotbarEntries\":";
        List(d.HotbarEntries, [this](const HotbarEntry& h) { Hotbar(h); });
        out_ += "}}";
    }

    // The field name of the first value replaced by 0, or null when there was none. It points at a
    // string literal, so nobody has to own it.
    const char* firstNonFinite() const { return firstNonFinite_; }

private:
    template <class T, class F>
    void List(const SaveData::List<T>& list, F&& record) {
        // An absent list comes out as [], so after a round trip it is present and empty.
        out_ += '[';
        if (list) {
            bool first = true;
            for (const auto& element : *list) {
                if (!first) out_ += ',';
                first = false;
                // An absent entry is written as a default record, as the engine's writer does.
                if (element) record(*element);
                else record(T{});
            }
        }
        out_ += ']';
    }

    void CustomImage(const CustomImageEntry& e) {
        out_ += "{\"Name\":";
        String(e.Name);
        out_ += ",\"Category\":";
        Int(e.Category);
        out_ += ",\"Png\":";
        Bytes(e.Png);
        out_ += ",\"VariantPng\":";
        Bytes(e.VariantPng);
        out_ += '}';
    }

    void Placed(const PlacedObjectData& p) {
        out_ += "{\"Name\":";
        String(p.Name);
        out_ += ",\"SpriteId\":";
        String(p.SpriteId);
        out_ += ",\"Category\":";
        Int(p.Category);
        out_ += ",\"Layer\":";
        Int(p.Layer);
        out_ += ",\"X\":";
        Float(p.X, "X");
        out_ += ",\"Y\":";
        Float(p.Y, "Y");
        out_ += ",\"Z\":";
        Float(p.Z, "Z");
        out_ += '}';
    }

    void Hotbar(const HotbarEntry& h) {
        out_ += "{\"Name\":";
        String(h.Name);
        out_ += ",\"SpriteId\":";
        String(h.SpriteId);
        out_ += ",\"Category\":";
        Int(h.Category);
        out_ += ",\"Layer\":";
        Int(h.Layer);
        out_ += '}';
    }

    void Int(int64_t v) {
        // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out
        // of room.
        char buf[24];
        auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
        out_.append(buf, end);
    }

    // The engine's rule for floats: the double nearest the float's shortest text, written the
    // way the JSON library writes doubles (so 0.1f is "0.1" and 2.0f is "2.0").
    void Float(float v, const char* field) {
        // JSON has no token for NaN or infinity, and a bare one would make the whole text
        // unparseable. Only the first field is remembered, which lets Write log one warning for a
        // document instead of one for each bad value.
        if (!std::isfinite(v)) {
            if (!firstNonFinite_) firstNonFinite_ = field;
            out_ += '0';
            return;
        }
        // Widening 0.1f straight to double would print 0.10000000149011612. Going through the
        // shortest text "0.1" gives the double 0.1, which prints as 0.1 and still reads back as
        // the same float.
        char buf[64];
        auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
        double d = 0.0;
        std::from_chars(buf, end, d);
        // buf can be reused because d has already been parsed from it. The result is not
        // null-terminated, so the append needs the returned end pointer.
        char* last = nlohmann::detail::to_chars(buf, buf + sizeof buf, d);
        out_.append(buf, last);
    }

    void Bytes(const SharedBytes& bytes) {
        out_ += '[';
        if (bytes) {
            const std::vector<uint8_t>& b = *bytes;
            // A byte takes at most three digits and a comma, so this one reservation covers the
            // whole array and its closing bracket.
            out_.reserve(out_.size() + b.size() * 4 + 1);
            for (size_t i = 0; i < b.size(); ++i) {
                if (i) out_ += ',';
                unsigned v = b[i];
                // The size of v decides which digits appear, not the digits themselves, so inner
                // zeros survive: 205 gives 2, 0, 5, while 40 gives 4, 0 and 7 gives just 7.
                if (v >= 100) out_ += static_cast<char>('0' + v / 100);
                if (v >= 10) out_ += static_cast<char>('0' + v / 10 % 10);
                out_ += static_cast<char>('0' + v % 10);
            }
        }
        out_ += ']';
    }

    void String(const std::string& s) {
        if (!engine::Utf8::IsValid(s)) {
            // Bad bytes become U+FFFD exactly as the JSON library replaces them.
            out_ += nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            return;
        }
        out_ += '"';
        size_t run = 0;  // start of the stretch that needs no escaping
        for (size_t i = 0; i < s.size(); ++i) {
            unsigned char c = static_cast<unsigned char>(s[i]);
            // Bytes from 0x80 up pass through unescaped, which is valid JSON because the string
            // was checked as UTF-8 above.
            if (c >= 0x20 && c != '"' && c != '\\') continue;
            // The clean stretch before the special character is copied in one go, and the next one
            // starts behind it. For a"b this appends a, then the escaped quote, and the b follows
            // after the loop.
            out_.append(s, run, i - run);
            run = i + 1;
            switch (c) {
            case '"': out_ += "\\\""; break;
            case '\\': out_ += "\\\\"; break;
            case '\b': out_ += "\\b"; break;
            case '\f': out_ += "\\f"; break;
            case '\n': out_ += "\\n"; break;
            case '\r': out_ += "\\r"; break;
            case '\t': out_ += "\\t"; break;
            default: {
                static const char kHex[] = "0123456789abcdef";
                out_ += "\\u00";
                out_ += kHex[c >> 4];
                out_ += kHex[c & 15];
            }
            }
        }
        // The tail after the last escape. It is empty when the string ends in an escaped
        // character, since run then equals the size, which append accepts as a start.
        out_.append(s, run, s.size() - run);
        out_ += '"';
    }

    std::string& out_;
    const char* firstNonFinite_ = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Reading

enum class Ctx : uint8_t {
    // The context of an open object or array says what its contents are read into. Together with
    // the last key seen, it decides where a value goes.
    Root,
    Data,
    CustomImage,
    Placed,
    Hotbar,
    ByteArray,
    CustomImageList,
    PlacedList,
    HotbarList,
    Skip,  // a value nobody reads: unknown keys, wrong kinds
};

// Field ids, one enumeration for all records; Unknown for keys no record has.
enum class Field : uint8_t {
    Unknown,
    Version,
    DataField,
    Thumbnail,
    BackgroundTab,
    ReservedData,
    CustomImages,
    PlacedObjects,
    HotbarEntries,
    Name,
    SpriteId,
    Category,
    Layer,
    X,
    Y,
    Z,
    Png,
    VariantPng,
};

// Maps a key to a field, by exact spelling and case, within one kind of object. The context
// matters: "Layer" is a field of placed and hotbar records but unknown in a custom image. Lists,
// byte arrays and skipped values fall to the default.
Field FieldOf(Ctx ctx, std::string_view key) {
    switch (ctx) {
    case Ctx::Root:
        if (key == "version") return Field::Version;
        if (key == "data") return Field::DataField;
        return Field::Unknown;
    case Ctx::Data:
        if (key == "Thumbnail") return Field::Thumbnail;
        if (key == "BackgroundTab") return Field::BackgroundTab;
        if (key == "ReservedData") return Field::ReservedData;
        if (key == "CustomImages") return Field::CustomImages;
        if (key == "PlacedObjects") return Field::PlacedObjects;
        if (key == "HotbarEntries") return Field::HotbarEntries;
        return Field::Unknown;
    case Ctx::Placed:
    case Ctx::Hotbar:
    case Ctx::CustomImage:
        // One-letter keys exist only in placed records, so the length settles them before the
        // string comparisons below.
        if (key.size() == 1) {
            if (ctx != Ctx::Placed) return Field::Unknown;
            if (key[0] == 'X') return Field::X;
            if (key[0] == 'Y') return Field::Y;
            if (key[0] == 'Z') return Field::Z;
            return Field::Unknown;
        }
        if (key == "Name") return Field::Name;
        if (key == "Category") return Field::Category;
        if (ctx == Ctx::CustomImage) {
            if (key == "Png") return Field::Png;
            if (key == "VariantPng") return Field::VariantPng;
            return Field::Unknown;
        }
        if (key == "SpriteId") return Field::SpriteId;
        if (key == "Layer") return Field::Layer;
        return Field::Unknown;
    default:
        return Field::Unknown;
    }
}

// One JSON number as the parser hands it over.
struct Number {
    // kind tells which of i, u and d holds the value; the other two stay zero.
    enum Kind { Signed, Unsigned, Floating } kind;
    int64_t i = 0;
    uint64_t u = 0;
    double d = 0.0;
};

// Stores the number only when T can hold it; otherwise out keeps what it had, which for a new
// record is the field's default.
template <class T>
void ReadInteger(const Number& n, T& out) {
    switch (n.kind) {
    case Number::Signed:
        if (std::in_range<T>(n.i)) out = static_cast<T>(n.i);
        break;
    case Number::Unsigned:
        // The parser delivers integers without a minus sign as unsigned, so this is the usual
        // branch. For int32_t, 2147483647 is taken and 2147483648 is ignored.
        if (n.u <= static_cast<uint64_t>(std::numeric_limits<T>::max())) out = static_cast<T>(n.u);
        break;
    case Number::Floating:
        // The check has to come before the cast, because converting a double outside T's range is
        // undefined behaviour.
        if (engine::json_detail::WholeNumberFits<T>(n.d)) out = static_cast<T>(n.d);
        break;
    }
}

void ReadFloat(const Number& n, float& out) {
    // The bound 0x1.ffffffp+127 used below lies halfway between the largest float,
    // 0x1.fffffep+127, and 2^128. A double under it rounds to a finite float; from the bound on,
    // rounding would leave the float range.
    double d = n.kind == Number::Signed ? static_cast<double>(n.i)
             : n.kind == Number::Unsigned ? static_cast<double>(n.u)
                                          : n.d;
    // Only finite positions within float range; anything else keeps the value it had.
    if (!std::isfinite(d) || std::fabs(d) >= 0x1.ffffffp+127) return;
    out = static_cast<float>(d);
}

// Builds the document from parser events, with a stack holding one frame for each open object or
// array. key() notes the field in the top frame, and the value that follows is routed by that
// frame's context and field. List elements become records as soon as they start, so closing one
// has nothing to store; only byte arrays are collected and handed over at their end. An event that
// returns false stops the parse.
class Reader final : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit Reader(SaveFileJson& out) : out_(out) {}

    bool rootSeen() const { return rootSeen_; }

    // null and booleans carry no text, so on a record's field they change nothing. As a list
    // element they still make a default record, and in a byte array a 0, so the elements after
    // them keep their positions.
    bool null() override { return Scalar(nullptr); }
    bool boolean(bool) override { return Scalar(nullptr); }
    bool number_integer(number_integer_t v) override { return NumberValue({Number::Signed, v, 0, 0.0}); }
    bool number_unsigned(number_unsigned_t v) override { return NumberValue({Number::Unsigned, 0, v, 0.0}); }
    bool number_float(number_float_t v, const string_t&) override { return NumberValue({Number::Floating, 0, 0, v}); }
    bool string(string_t& v) override { return Scalar(&v); }
    bool binary(binary_t&) override { return Scalar(nullptr); }

    // The field stays set until the next key of the same object. A repeated key is simply matched
    // again, so the later value wins if it is of a usable kind.
    bool key(string_t& k) override {
        Frame& f = stack_.back();
        f.field = f.ctx == Ctx::Skip ? Field::Unknown : FieldOf(f.ctx, k);
        return true;
    }

    bool start_object(std::size_t) override {
        if (!Enter()) return false;
        if (stack_.empty()) {
            rootSeen_ = true;
            Push(Ctx::Root);
            return true;
        }
        // A reference into stack_: it must be read before Push, which may reallocate the frames
        // and leave it dangling.
        Frame& parent = stack_.back();
        if (IsList(parent.ctx)) {
            Push(AppendRecord(parent.ctx));
            return !tooMany_;
        }
        if (parent.ctx == Ctx::ByteArray) {
            // An object among the bytes counts as a single 0, which keeps the array's length, and
            // its contents are skipped.
            bytes_.push_back(0);
            Push(Ctx::Skip);
            return true;
        }
        Push(ObjectFor(parent));
        return true;
    }

    bool end_object() override {
        stack_.pop_back();
        return true;
    }

    bool start_array(std::size_t) override {
        if (!Enter()) return false;
        if (stack_.empty()) return false;  // the root must be an object
        Frame& parent = stack_.back();
        if (IsList(parent.ctx)) {
            AppendRecord(parent.ctx);  // an array is no record: a default one stands in
            Push(Ctx::Skip);
            return !tooMany_;
        }
        if (parent.ctx == Ctx::ByteArray) {
            bytes_.push_back(0);
            Push(Ctx::Skip);
            return true;
        }
        Push(ArrayFor(parent));
        return true;
    }

    bool end_array() override {
        // The context is copied before the pop, and the pop has to precede CommitBytes, which
        // takes the new top frame as the owner of the bytes.
        Ctx ctx = stack_.back().ctx;
        stack_.pop_back();
        if (ctx == Ctx::ByteArray) CommitBytes();
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        // Returning false makes sax_parse report failure by its result instead of by an exception.
        return false;
    }

private:
    // field is the last key read in an object. In an array it stays Unknown, as no keys arrive
    // there.
    struct Frame {
        Ctx ctx;
        Field field = Field::Unknown;
    };

    static bool IsList(Ctx c) { return c == Ctx::CustomImageList || c == Ctx::PlacedList || c == Ctx::HotbarList; }

    // Asked before an object or array opens, so no more than kMaxDepth are open at once. Skipped
    // values count too, since they also get frames.
    bool Enter() { return stack_.size() < static_cast<size_t>(engine::JsonUtility::kMaxDepth); }

    void Push(Ctx c) { stack_.push_back({c, Field::Unknown}); }

    // A record object as the value of the parent's current key: the document or nothing.
    Ctx ObjectFor(const Frame& parent) {
        if (parent.ctx == Ctx::Root && parent.field == Field::DataField) {
            // A repeated "data" object replaces the earlier one whole. A new SaveData starts with
            // empty lists; resetting them keeps a list the text never mentions absent, distinct
            // from one written as [].
            auto data = std::make_shared<SaveData>();
            data->CustomImages.reset();
            data->PlacedObjects.reset();
            data->HotbarEntries.reset();
            out_.data = std::move(data);
            return Ctx::Data;
        }
        return Ctx::Skip;
    }

    // An array as the value of the parent's current key: a list, a byte array or nothing. An
    // array replaces the field whole.
    Ctx ArrayFor(const Frame& parent) {
        if (parent.ctx == Ctx::Data) {
            SaveData& d = *out_.data;
            switch (parent.field) {
            case Field::CustomImages: d.CustomImages.emplace(); return Ctx::CustomImageList;
            case Field::PlacedObjects: d.PlacedObjects.emplace(); return Ctx::PlacedList;
            case Field::HotbarEntries: d.HotbarEntries.emplace(); return Ctx::HotbarList;
            case Field::Thumbnail:
            // One buffer is enough for all byte arrays: an array nested in a byte array is
            // skipped, so two are never collected at the same time.
            case Field::ReservedData: bytes_.clear(); return Ctx::ByteArray;
            default: return Ctx::Skip;
            }
        }
        if (parent.ctx == Ctx::CustomImage && (parent.field == Field::Png || parent.field == Field::VariantPng)) {
            bytes_.clear();
            return Ctx::ByteArray;
        }
        return Ctx::Skip;
    }

    // A new default record at the end of the list being read; the frame that fills it. One
    // record too many is not built: tooMany_ ends the reading.
    Ctx AppendRecord(Ctx list) {
        // One count covers all three lists together, and it goes on counting records that a
        // repeated list key has dropped. The limit itself is allowed; only the record after it
        // stops the parse.
        if (++records_ > save_format::kMaxDocumentRecords) {
            tooMany_ = true;
            return Ctx::Skip;
        }
        SaveData& d = *out_.data;
        switch (list) {
        case Ctx::CustomImageList:
            // The plain pointer survives growth of the list, because the vector moves only the
            // shared pointers and the record stays where it is.
            customImage_ = d.CustomImages->emplace_back(std::make_shared<CustomImageEntry>()).get();
            return Ctx::CustomImage;
        case Ctx::PlacedList:
            placed_ = d.PlacedObjects->emplace_back(std::make_shared<PlacedObjectData>()).get();
            return Ctx::Placed;
        default:
            hotbar_ = d.HotbarEntries->emplace_back(std::make_shared<HotbarEntry>()).get();
            return Ctx::Hotbar;
        }
    }

    // The byte array just closed goes to the field of the frame below it.
    void CommitBytes() {
        // The owner's field is still the key that opened the array, as keys inside skipped
        // elements went to their own frames. ArrayFor opens byte arrays for just four fields, so
        // the two else branches can only mean ReservedData and VariantPng.
        const Frame& owner = stack_.back();
        SharedBytes bytes = MakeBytes(std::move(bytes_));
        bytes_ = {};
        if (owner.ctx == Ctx::Data) {
            if (owner.field == Field::Thumbnail) out_.data->Thumbnail = std::move(bytes);
            else out_.data->ReservedData = std::move(bytes);
        } else if (owner.field == Field::Png) {
            customImage_->Png = std::move(bytes);
        } else {
            customImage_->VariantPng = std::move(bytes);
        }
    }

    // A scalar that is not a number (string, bool or null; text is the string or none).
    bool Scalar(string_t* text) {
        if (stack_.empty()) return false;  // the root must be an object
        Frame& f = stack_.back();
        switch (f.ctx) {
        case Ctx::ByteArray: bytes_.push_back(0); break;
        case Ctx::CustomImageList:
        case Ctx::PlacedList:
        case Ctx::HotbarList:
            // No frame is pushed for the default record, since a scalar has no closing event that
            // would pop it.
            AppendRecord(f.ctx);
            if (tooMany_) return false;
            break;
        case Ctx::CustomImage:
            // The parser lets a handler move from the string it passes, which saves a copy.
            if (text && f.field == Field::Name) customImage_->Name = std::move(*text);
            break;
        case Ctx::Placed:
            if (text && f.field == Field::Name) placed_->Name = std::move(*text);
            else if (text && f.field == Field::SpriteId) placed_->SpriteId = std::move(*text);
            break;
        case Ctx::Hotbar:
            if (text && f.field == Field::Name) hotbar_->Name = std::move(*text);
            else if (text && f.field == Field::SpriteId) hotbar_->SpriteId = std::move(*text);
            break;
        default: break;
        }
        return true;
    }

    bool NumberValue(const Number& n) {
        if (stack_.empty()) return false;  // the root must be an object
        Frame& f = stack_.back();
        switch (f.ctx) {
        case Ctx::Root:
            if (f.field == Field::Version) ReadInteger(n, out_.version);
            break;
        case Ctx::Data:
            if (f.field == Field::BackgroundTab) ReadInteger(n, out_.data->BackgroundTab);
            break;
        case Ctx::ByteArray: {
            // Starts at 0 so that a number a byte cannot hold, such as 300 or -1, is stored as 0
            // instead of being left out.
            uint8_t b = 0;
            ReadInteger(n, b);
            bytes_.push_back(b);
            break;
        }
        case Ctx::CustomImageList:
        case Ctx::PlacedList:
        case Ctx::HotbarList:
            AppendRecord(f.ctx);
            if (tooMany_) return false;
            break;
        case Ctx::CustomImage:
            if (f.field == Field::Category) ReadInteger(n, customImage_->Category);
            break;
        case Ctx::Placed:
            switch (f.field) {
            case Field::Category: ReadInteger(n, placed_->Category); break;
            case Field::Layer: ReadInteger(n, placed_->Layer); break;
            case Field::X: ReadFloat(n, placed_->X); break;
            case Field::Y: ReadFloat(n, placed_->Y); break;
            case Field::Z: ReadFloat(n, placed_->Z); break;
            default: break;
            }
            break;
        case Ctx::Hotbar:
            if (f.field == Field::Category) ReadInteger(n, hotbar_->Category);
            else if (f.field == Field::Layer) ReadInteger(n, hotbar_->Layer);
            break;
        default: break;
        }
        return true;
    }

    SaveFileJson& out_;
    // The root object is at the bottom and the innermost open container at the back. An empty
    // stack means the root has not started yet.
    std::vector<Frame> stack_;
    std::vector<uint8_t> bytes_;
    // The records being filled; the document owns them. AppendRecord sets the matching pointer
    // before a frame of that kind is pushed, so the value handlers use it without a null check.
    CustomImageEntry* customImage_ = nullptr;
    PlacedObjectData* placed_ = nullptr;
    HotbarEntry* hotbar_ = nullptr;
    size_t records_ = 0;
    bool tooMany_ = false;
    bool rootSeen_ = false;
};


// ---------------------------------------------------------------------------------------------
// The canonical form: exactly what Write produces (compact, fields in order, numbers and
// escapes as written). It is read directly, many times faster than through the general
// parser; anything else (other spacing, order, escapes or number forms) is handed to the
// general reader, which decides. What this reader accepts, the general one reads the same.

class CanonicalReader {
public:
    // The cursor points into text, which must stay alive during Read. Nothing rewinds it, so an
    // instance serves for one call.
    CanonicalReader(std::string_view text, SaveFileJson& out) : p_(text.data()), end_(text.data() + text.size()), out_(out) {}

    bool Read() {
        // Filled apart from out_ and handed over only when the whole text has matched. The version
        // goes straight into out_, which is why ReadCanonical resets the result after a failure.
        auto data = std::make_shared<SaveData>();
        SaveData& d = *data;
        // The chain is the grammar: each step moves p_ past what it matched, and the first
        // mismatch ends it. The final comparison with end_ refuses anything after the closing
        // braces, even a line break.
        if (!Lit("{\"version\":") || !Int(out_.version) || !Lit(",\"data\":{\"Thumbnail\":") || !Bytes(d.Thumbnail) ||
            !Lit(",\"BackgroundTab\":") || !Int(d.BackgroundTab) || !Lit(",\"ReservedData\":") ||
            !Bytes(d.ReservedData) || !Lit(",\"CustomImages\":") ||
            !List(d.CustomImages, [this](CustomImageEntry& e) { return CustomImage(e); }) ||
            !Lit(",\"PlacedObjects\":") || !List(d.PlacedObjects, [this](PlacedObjectData& r) { return Placed(r); }) ||
            !Lit(",\"HotbarEntries\":") || !List(d.HotbarEntries, [this](HotbarEntry& h) { return Hotbar(h); }) ||
            !Lit("}}") || p_ != end_)
            return false;
        out_.data = std::move(data);
        return true;
    }

private:
    // Moves p_ only on a match, so a failed call doubles as a plain test, as List and Bytes use
    // it. The length is compared first to keep memcmp inside the text.
    bool Lit(std::string_view s) {
        if (static_cast<size_t>(end_ - p_) < s.size() || std::memcmp(p_, s.data(), s.size()) != 0) return false;
        p_ += s.size();
        return true;
    }

    bool Peek(char c) const { return p_ < end_ && *p_ == c; }

    template <class T, class F>
    bool List(SaveData::List<T>& list, F&& record) {
        if (!Lit("[")) return false;
        list.emplace();
        // The empty list is handled apart because the loop demands a record before a comma or
        // bracket. A trailing comma therefore fails, as the record after it is missing.
        if (Lit("]")) return true;
        do {
            // Giving up here leads to the second pass, which counts in the same way and refuses
            // the text as well.
            if (++records_ > save_format::kMaxDocumentRecords) return false;
            auto element = std::make_shared<T>();
            if (!record(*element)) return false;
            list->push_back(std::move(element));
        } while (Lit(","));
        return Lit("]");
    }

    // Mirrors Writer::CustomImage. A field added to a record needs a place in the Writer, in
    // FieldOf and the Reader's handlers, and here; if only this side lacks it, texts with such a
    // record fall to the general reader.
    bool CustomImage(CustomImageEntry& e) {
        return Lit("{\"Name\":") && String(e.Name) && Lit(",\"Category\":") && Int(e.Category) && Lit(",\"Png\":") &&
               Bytes(e.Png) && Lit(",\"VariantPng\":") && Bytes(e.VariantPng) && Lit("}");
    }

    bool Placed(PlacedObjectData& r) {
        return Lit("{\"Name\":") && String(r.Name) && Lit(",\"SpriteId\":") && String(r.SpriteId) &&
               Lit(",\"Category\":") && Int(r.Category) && Lit(",\"Layer\":") && Int(r.Layer) && Lit(",\"X\":") &&
               Float(r.X) && Lit(",\"Y\":") && Float(r.Y) && Lit(",\"Z\":") && Float(r.Z) && Lit("}");
    }

    bool Hotbar(HotbarEntry& h) {
        return Lit("{\"Name\":") && String(h.Name) && Lit(",\"SpriteId\":") && String(h.SpriteId) &&
               Lit(",\"Category\":") && Int(h.Category) && Lit(",\"Layer\":") && Int(h.Layer) && Lit("}");
    }

    // A JSON integer token (no fraction, no exponent) of at most 18 digits.
    bool IntegerToken(int64_t& value) {
        const char* start = p_;
        if (Peek('-')) ++p_;
        const char* digits = p_;
        while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
        size_t count = static_cast<size_t>(p_ - digits);
        // Eighteen digits stay below the int64_t maximum of about 9.2e18, so the conversion cannot
        // overflow. A leading zero, as in 07, is not JSON.
        if (count == 0 || count > 18 || (count > 1 && *digits == '0')) return false;
        // 12.0 or 1e3 is declined here instead of being read as 12 or 1 with the rest left over.
        if (Peek('.') || Peek('e') || Peek('E')) return false;
        std::from_chars(start, p_, value);
        return true;
    }

    bool Int(int32_t& out) {
        int64_t v = 0;
        // An out-of-range number declines the whole text, because the general reader would keep
        // the field's default, a result this pass does not imitate.
        if (!IntegerToken(v) || !std::in_range<int32_t>(v)) return false;
        out = static_cast<int32_t>(v);
        return true;
    }

    bool Bytes(SharedBytes& out) {
        if (!Lit("[")) return false;
        std::vector<uint8_t> bytes;
        if (!Lit("]")) {
            // Assumes four characters for a byte. Shorter numbers can exceed this estimate, and
            // the vector then grows as usual.
            bytes.reserve(static_cast<size_t>(end_ - p_) / 4);
            do {
                // Up to three digits, no leading zero, at most 255.
                const char* start = p_;
                // Up to four digits are taken so that a number too long is noticed: 1234 gives
                // count 4 and fails, while 256 has three digits and fails on its value. The cap
                // also keeps v from overflowing.
                unsigned v = 0;
                while (p_ < end_ && *p_ >= '0' && *p_ <= '9' && p_ - start < 4) v = v * 10 + static_cast<unsigned>(*p_++ - '0');
                size_t count = static_cast<size_t>(p_ - start);
                if (count == 0 || count > 3 || (count > 1 && *start == '0') || v > 255) return false;
                bytes.push_back(static_cast<uint8_t>(v));
            } while (Lit(","));
            if (!Lit("]")) return false;
        }
        out = MakeBytes(std::move(bytes));
        return true;
    }

    // A JSON number token, read as the general reader reads a position: finite and within float
    // range, or the text is left to the general reader.
    bool Float(float& out) {
        const char* start = p_;
        if (Peek('-')) ++p_;
        const char* digits = p_;
        while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
        size_t count = static_cast<size_t>(p_ - digits);
        if (count == 0 || (count > 1 && *digits == '0')) return false;
        // Stays true for a token without point or exponent. The Writer's finite floats have one or
        // the other; its plain 0 for a non-finite value is the exception.
        bool integral = true;
        if (Peek('.')) {
            integral = false;
            ++p_;
            const char* fraction = p_;
            while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
            // JSON wants a digit after the point, so "1." fails here, as "1e" does at the exponent
            // below.
            if (p_ == fraction) return false;
        }
        if (Peek('e') || Peek('E')) {
            integral = false;
            ++p_;
            if (Peek('+') || Peek('-')) ++p_;
            const char* exponent = p_;
            while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
            if (p_ == exponent) return false;
        }
        double d = 0.0;
        if (integral) {
            // The general parser reads integer tokens as integers (so "-0" is 0); longer ones
            // take another road there.
            if (count > 18) return false;
            int64_t i = 0;
            std::from_chars(start, p_, i);
            d = static_cast<double>(i);
        } else {
            auto result = std::from_chars(start, p_, d);
            // An exponent too large for a double, such as 1e999, comes back as an error code. The
            // pointer check makes sure the whole token was converted.
            if (result.ec != std::errc() || result.ptr != p_) return false;
        }
        if (!std::isfinite(d) || std::fabs(d) >= 0x1.ffffffp+127) return false;
        out = static_cast<float>(d);
        return true;
    }

    // The value of a hex digit or -1. Upper case is accepted although the Writer emits lower case.
    static int Hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    bool String(std::string& out) {
        if (!Lit("\"")) return false;
        out.clear();
        const char* run = p_;
        bool wide = false;  // the current run has bytes above ASCII
        // Appends the raw bytes from run up to p_. UTF-8 is checked only when the run has a byte
        // of 0x80 or more. Each run can be checked alone, because a backslash or quote never falls
        // inside a valid multi-byte character.
        auto flush = [&]() {
            std::string_view raw(run, static_cast<size_t>(p_ - run));
            if (wide && !engine::Utf8::IsValid(raw)) return false;
            out.append(raw);
            wide = false;
            return true;
        };
        while (p_ < end_) {
            unsigned char c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                if (!flush()) return false;
                ++p_;
                return true;
            }
            // A raw control character is not allowed in a JSON string; it has to be escaped.
            if (c < 0x20) return false;
            if (c >= 0x80) wide = true;
            if (c != '\\') {
                ++p_;
                continue;
            }
            // The flush has to come before p_ moves, since it copies up to the backslash. The
            // second test catches a backslash that is the last character of the text.
            if (!flush() || end_ - p_ < 2) return false;
            char e = p_[1];
            p_ += 2;
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                if (end_ - p_ < 4) return false;
                int cp = 0;
                for (int k = 0; k < 4; ++k) {
                    int h = Hex(p_[k]);
                    if (h < 0) return false;
                    cp = cp * 16 + h;
                }
                if (cp >= 0xD800 && cp <= 0xDFFF) return false;  // pairs are the general reader's
                p_ += 4;
                engine::Utf8::Append(out, static_cast<char32_t>(cp));
                break;
            }
            default: return false;
            }
            // The next run starts behind the escape; otherwise its raw text would be copied in
            // addition to the decoded character.
            run = p_;
        }
        // The text ended before a closing quote.
        return false;
    }

    const char* p_;
    const char* end_;
    SaveFileJson& out_;
    // Runs on across the three lists, like the count in Reader.
    size_t records_ = 0;
};

} // namespace

std::string SaveDocumentJson::Write(const SaveData& document, int32_t version) {
    std::string text;
    size_t records = document.PlacedObjects ? document.PlacedObjects->size() : 0;
    // Only an estimate to limit reallocation; the string still grows when it falls short. For 100
    // pieces and a thumbnail of 1000 bytes it reserves 256 + 9600 + 4000 = 13856 characters.
    text.reserve(256 + records * 96 + (document.Thumbnail ? document.Thumbnail->size() * 4 : 0));
    Writer writer(text);
    writer.Document(document, version);
    if (writer.firstNonFinite()) {
        engine::Debug::LogWarning(std::string("Save document: a non-finite position (field '") +
                                  writer.firstNonFinite() + "') was written as 0");
    }
    return text;
}

// True means that the text was readable, not that it holds a document: {} passes the general
// reader with version and data as a new SaveFileJson has them. Callers have to check both.
bool SaveDocumentJson::Read(std::string_view text, SaveFileJson& out) {
    return ReadCanonical(text, out) || ReadGeneral(text, out);
}

bool SaveDocumentJson::ReadCanonical(std::string_view text, SaveFileJson& out) {
    out = SaveFileJson{};
    try {
        if (CanonicalReader(text, out).Read()) return true;
    } catch (...) {
        // Allocation failures: the general reader has its own try.
    }
    // The failed pass may already have stored a version, so the result is cleared again.
    out = SaveFileJson{};
    return false;
}

bool SaveDocumentJson::ReadGeneral(std::string_view text, SaveFileJson& out) {
    out = SaveFileJson{};
    // Drops a UTF-8 byte order mark. Such a text gets here because the strict pass wants an
    // opening brace as its first character.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    try {
        Reader reader(out);
        // The library's default is strict, so text after the root object makes the parse fail.
        bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &reader);
        if (ok && reader.rootSeen()) return true;
    } catch (...) {
        // Only allocation failures can get here; the text counts as unreadable.
    }
    // The reader writes into out as it goes, so an abandoned parse leaves a partial document that
    // must not reach the caller.
    out = SaveFileJson{};
    return false;
}

} // namespace mireholt
