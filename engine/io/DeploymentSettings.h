#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The values fixed per deployment, shared by the content tool and the program: the keys of
// the sealed text tables, the save passphrases, the presence application id, the community
// feed address, the program's link addresses and the hosts feed entries may link to. Built-in defaults apply unless a settings file (JSON, keys named
// like the fields; byte values as hex) overrides them one by one. No value is ever logged or
// put into an error message; only key names are.
struct DeploymentSettings {
    std::vector<uint8_t> contentAesKey;   // 32 bytes: cipher key of sealed text tables
    std::vector<uint8_t> contentMacKey;   // 32 bytes: MAC key of sealed text tables
    std::vector<uint8_t> envelopeMagic;   // 4 bytes: signature of sealed text tables
    std::string saveKeyPassphrase;        // the save cipher key is derived from it
    std::string saveMacPassphrase;        // the save MAC key is derived from it
    int64_t presenceApplicationId = 0;    // 0: presence is off
    std::string feedUrl;                  // blank: the built-in feed document only
    // Web addresses the program links to, by the program's names for them; a name left out keeps
    // the program's own address. Every value is an https address.
    std::map<std::string, std::string> links;
    // The hosts feed entries may link to, replacing the program's own when not empty; "*." before
    // a host takes its subdomains too.
    std::vector<std::string> feedLinkHosts;

    static DeploymentSettings Defaults();
    // Defaults, overridden by the keys of json. Each key that is unknown, of the wrong type or
    // of the wrong length keeps its default and adds a line to *problems; a text that is not a
    // JSON object adds one line and gives the defaults.
    static DeploymentSettings FromJson(std::string_view json, std::vector<std::string>* problems);

    // The settings in force. On first use, unless Load ran before, they come from the file
    // named by the environment variable MIREHOLT_SETTINGS (unset: the defaults).
    static const DeploymentSettings& Get();
    // Makes the file at path the settings in force (defaults where it says nothing). Problems
    // are logged as warnings; false when the file cannot be read or parsed (then the defaults
    // are in force). Meant for start-up, before any reader takes values from Get.
    static bool Load(const std::string& path);
    // As Load, with the path from MIREHOLT_SETTINGS; true and the defaults when it is unset.
    static bool LoadFromEnvironment();
};

} // namespace engine
