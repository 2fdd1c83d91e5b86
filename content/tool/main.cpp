// The content tool: builds the content folder the program loads from the readable sources.
//   mireholt_content_tool --source DIR --out DIR [--settings FILE]
// The sealed tables use the deployment settings of FILE (or of MIREHOLT_SETTINGS, or the
// built-in ones), which must be those the program runs with.
#include <cstdio>
#include <string>

#include "content/tool/ContentBuilder.h"
#include "engine/io/DeploymentSettings.h"
#include "engine/io/EncryptedTextCodec.h"

int main(int argc, char** argv) {
    std::string source, out, settings;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto next = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        bool ok = (arg == "--source" && next(source)) || (arg == "--out" && next(out)) ||
                  (arg == "--settings" && next(settings));
        if (!ok) {
            std::fprintf(stderr, "usage: %s --source DIR --out DIR [--settings FILE]\n", argv[0]);
            return 2;
        }
    }
    if (source.empty() || out.empty()) {
        std::fprintf(stderr, "usage: %s --source DIR --out DIR [--settings FILE]\n", argv[0]);
        return 2;
    }
    bool settingsOk = settings.empty() ? engine::DeploymentSettings::LoadFromEnvironment()
                                       : engine::DeploymentSettings::Load(settings);
    if (!settingsOk) {
        std::fprintf(stderr, "content: the deployment settings cannot be read\n");
        return 1;
    }
    mireholt::content::ContentBuilder builder(source, out, engine::EncryptedTextCodec::DeploymentKeys());
    if (!builder.Run()) {
        for (const std::string& p : builder.problems()) std::fprintf(stderr, "content/%s\n", p.c_str());
        std::fprintf(stderr, "content: %zu problem(s); the content folder was not updated\n", builder.problems().size());
        return 1;
    }
    return 0;
}
