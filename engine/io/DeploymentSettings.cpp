/*
 * Turns a JSON settings file, or the lack of one, into the one DeploymentSettings object that Get
 * hands out. A load starts from Defaults, lets ParseSettings replace fields key by key through the
 * Read helpers, and ends in Install, which logs the collected problems and stores the result in
 * the State behind TheState. Get does this lazily once, unless a Load has already marked the state
 * as loaded. The store itself takes no lock, so Load belongs before other threads start reading.
 */
#include "engine/io/DeploymentSettings.h"

#include <cstdlib>
#include <mutex>

#include "engine/log/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Crypto.h"
#include "engine/io/JsonUtility.h"

namespace engine {
namespace {

// Generated once for this program; a deployment replaces them through its settings file.
constexpr char kContentAesKey[] = "86dd41208e24c5d4f98d45acb05d119e1ca4e6e62a87a53049b1228c9d634358";
constexpr char kContentMacKey[] = "d0f4fd7a4226336232bb1d34dc7178967d2afa537f6d5ec48bda8eb1311cdfd2";
// Eight hex digits, thus the 4 bytes that ParseSettings also demands of an "envelopeMagic"
// override.
constexpr char kEnvelopeMagic[] = "83993af5";
// Both passphrases are kept as text: Defaults copies the characters as they stand and does not
// decode them from hex, unlike the keys above.
constexpr char kSaveKeyPassphrase[] = "cc5a94a8715fa0cd1d825478c4f2da5771aff98d3d861236e3fa504d530e76ec";
constexpr char kSaveMacPassphrase[] = "b980d8c7e5245df3b9dcd1e4859ff9f5a98ee7f9a4c4a39230294327899c1df9";

// The limit passed to AtomicFile::ReadAll, 65536 bytes; when that call fails, Load falls back to
// the defaults.
constexpr size_t kMaxFileBytes = 64 * 1024;
constexpr char kEnvironmentVariable[] = "MIREHOLT_SETTINGS";

// The result of FromHex can be ignored because it leaves bytes empty on failure, so a malformed
// constant would give an empty key, not a partial one.
std::vector<uint8_t> FromHexOrEmpty(std::string_view hex) {
    std::vector<uint8_t> bytes;
    Crypto::FromHex(hex, bytes);
    return bytes;
}

// settings holds the defaults from construction on, so loaded is what tells a real load from that
// initial state. once guards only the lazy load in Get; Load and Install do not go through it.
struct State {
    std::once_flag once;
    bool loaded = false;
    DeploymentSettings settings = DeploymentSettings::Defaults();
};

// A function-local static is built on first use, so Get also works when called during the start-up
// of other static objects.
State& TheState() {
    static State state;
    return state;
}

// Decodes into a local first and moves it to out only after type, digits and length have passed,
// so a bad value leaves the default whole. With size 32 the text must have 64 digits; 62 valid
// digits decode to 31 bytes and are refused. The message names the key and the expected length,
// never the value.
void ReadHex(const nlohmann::json& value, const char* key, size_t size, std::vector<uint8_t>& out,
             std::vector<std::string>& problems) {
    std::vector<uint8_t> bytes;
    if (!value.is_string() || !Crypto::FromHex(value.get_ref<const std::string&>(), bytes) || bytes.size() != size) {
        problems.push_back(std::string("'") + key + "' must be " + std::to_string(size * 2) +
                           " hex digits; the built-in value is used");
        return;
    }
    out = std::move(bytes);
}

// mayBeEmpty separates feedUrl, where a blank text has a meaning of its own, from the passphrases,
// where it would leave nothing to derive a key from.
void ReadText(const nlohmann::json& value, const char* key, bool mayBeEmpty, std::string& out,
              std::vector<std::string>& problems) {
    if (!value.is_string() || (!mayBeEmpty && value.get_ref<const std::string&>().empty())) {
        problems.push_back(std::string("'") + key + "' must be a" + (mayBeEmpty ? "" : " non-empty") +
                           " text; the built-in value is used");
        return;
    }
    out = value.get<std::string>();
}

// An object of name → https address; a value that is no such address keeps the program's own.
void ReadLinks(const nlohmann::json& value, std::map<std::string, std::string>& out, std::vector<std::string>& problems) {
    // Entries are judged one by one: a bad address costs only its own name, while the good ones
    // beside it are still stored.
    if (!value.is_object()) {
        problems.push_back("'links' must be an object of addresses; the built-in ones are used");
        return;
    }
    for (const auto& [name, address] : value.items()) {
        // rfind with position 0 matches only at the start, so this is a prefix test, and it is
        // case-sensitive. A blank, tab or line break anywhere in the address refuses it too.
        const bool https = address.is_string() && address.get_ref<const std::string&>().rfind("https://", 0) == 0 &&
                           address.get_ref<const std::string&>().find_first_of(" \t\r\n") == std::string::npos;
        if (https) out[name] = address.get<std::string>();
        else problems.push_back("'links." + name + "' must be an https address; the built-in one is used");
    }
}

// A list of host names (lower-case letters, digits, '-' and '.'), each optionally after "*."
// (the host and its subdomains).
void ReadHosts(const nlohmann::json& value, std::vector<std::string>& out, std::vector<std::string>& problems) {
    // Unlike links, the list is all or nothing: one bad entry stops the loop and out keeps its
    // former content, so a typing error cannot leave a half-replaced list in force. An empty array
    // is refused as well.
    std::vector<std::string> hosts;
    bool ok = value.is_array() && !value.empty();
    for (size_t i = 0; ok && i < value.size(); ++i) {
        ok = value[i].is_string();
        std::string_view host = ok ? std::string_view(value[i].get_ref<const std::string&>()) : std::string_view();
        // Only the part after "*." is checked, but the entry is stored with it: "*.a.b" is tested
        // as "a.b" and kept as "*.a.b". A bare "*." leaves an empty host and fails.
        if (host.rfind("*.", 0) == 0) host.remove_prefix(2);
        ok = ok && !host.empty();
        for (char c : host) ok = ok && ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.');
        if (ok) hosts.push_back(value[i].get<std::string>());
    }
    if (!ok) {
        problems.push_back("'feedLinkHosts' must be a list of lower-case host names (\"*.\" before one takes its "
                           "subdomains too); the built-in ones are used");
        return;
    }
    out = std::move(hosts);
}

// Every load path ends here, failed ones included, so a failed Load also replaces earlier settings
// with defaults. ok is passed through as the caller's return value. The object is overwritten in
// place: a reference from Get then shows the new values, but pointers into its old strings or
// vectors no longer hold.
bool Install(DeploymentSettings settings, const std::vector<std::string>& problems, bool ok) {
    for (const std::string& p : problems) Log::Warning("DeploymentSettings: " + p);
    State& state = TheState();
    state.settings = std::move(settings);
    state.loaded = true;
    return ok;
}

} // namespace

DeploymentSettings DeploymentSettings::Defaults() {
    DeploymentSettings s;
    s.contentAesKey = FromHexOrEmpty(kContentAesKey);
    s.contentMacKey = FromHexOrEmpty(kContentMacKey);
    s.envelopeMagic = FromHexOrEmpty(kEnvelopeMagic);
    s.saveKeyPassphrase = kSaveKeyPassphrase;
    s.saveMacPassphrase = kSaveMacPassphrase;
    return s;
}

// readable is only ever set to false, so the caller must pass it in as true. It reports whether
// the text parsed, not whether the values were good: {"feedUrl": 5} adds one problem, keeps the
// default and leaves readable true.
static DeploymentSettings ParseSettings(std::string_view json, std::vector<std::string>* problems, bool& readable) {
    std::vector<std::string> found;
    DeploymentSettings s = DeploymentSettings::Defaults();
    nlohmann::json root;
    try {
        root = JsonUtility::ParseObject(json);
    } catch (const JsonException& e) {
        // The exception names a byte position only, never the text.
        found.push_back(std::string("not readable: ") + e.what() + "; the built-in values are used");
        readable = false;
    }
    // After a failed parse root is still null, which has no items, so the loop is skipped and s
    // stays at the defaults.
    for (const auto& [key, value] : root.items()) {
        if (key == "contentAesKey") ReadHex(value, "contentAesKey", 32, s.contentAesKey, found);
        else if (key == "contentMacKey") ReadHex(value, "contentMacKey", 32, s.contentMacKey, found);
        else if (key == "envelopeMagic") ReadHex(value, "envelopeMagic", 4, s.envelopeMagic, found);
        else if (key == "saveKeyPassphrase") ReadText(value, "saveKeyPassphrase", false, s.saveKeyPassphrase, found);
        else if (key == "saveMacPassphrase") ReadText(value, "saveMacPassphrase", false, s.saveMacPassphrase, found);
        else if (key == "feedUrl") ReadText(value, "feedUrl", true, s.feedUrl, found);
        else if (key == "links") ReadLinks(value, s.links, found);
        else if (key == "feedLinkHosts") ReadHosts(value, s.feedLinkHosts, found);
        else if (key == "presenceApplicationId") {
            // The JSON library counts unsigned numbers as integers too, so those above INT64_MAX
            // are refused here; 9223372036854775808 would otherwise turn negative in the
            // conversion. Fractions such as 1.0 are refused because they are not integer values.
            if (value.is_number_integer() && !(value.is_number_unsigned() && value.get<uint64_t>() > INT64_MAX))
                s.presenceApplicationId = value.get<int64_t>();
            else
                found.push_back("'presenceApplicationId' must be a whole number; the built-in value is used");
        } else {
            found.push_back("unknown key '" + key + "' is ignored");
        }
    }
    if (problems) problems->insert(problems->end(), found.begin(), found.end());
    return s;
}

DeploymentSettings DeploymentSettings::FromJson(std::string_view json, std::vector<std::string>* problems) {
    bool readable = true;
    return ParseSettings(json, problems, readable);
}

const DeploymentSettings& DeploymentSettings::Get() {
    State& state = TheState();
    // Concurrent first callers wait here until one of them has finished loading.
    // LoadFromEnvironment must not call Get, since re-entering the same once_flag would deadlock.
    std::call_once(state.once, [&] {
        if (!state.loaded) LoadFromEnvironment();
    });
    return state.settings;
}

bool DeploymentSettings::Load(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!AtomicFile::ReadAll(path, bytes, kMaxFileBytes, &error))
        return Install(Defaults(), {"settings file not read (" + error + "); the built-in values are used"}, false);
    std::vector<std::string> problems;
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    bool readable = true;
    DeploymentSettings settings = ParseSettings(text, &problems, readable);
    // The parser does not know the file, so its path is put in front of each line before logging.
    for (std::string& p : problems) p = path + ": " + p;
    return Install(std::move(settings), problems, readable);
}

bool DeploymentSettings::LoadFromEnvironment() {
    const char* path = std::getenv(kEnvironmentVariable);
    // An unset and an empty variable count alike as "no file wanted", which is success, not a
    // failed load.
    if (!path || !*path) return Install(Defaults(), {}, true);
    return Load(path);
}

} // namespace engine
