/*
 * Opens libcurl at run time, fills the function table and starts the library, once per process.
 * Get() triggers the work through a once flag; Load records either success or an error text in the
 * shared State. The table is handed out after all functions were found and global initialisation
 * succeeded, so callers need just one null check.
 */
#include "engine/net/CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>

#include "engine/log/Log.h"

#ifndef MIREHOLT_CURL_SONAME
#error "MIREHOLT_CURL_SONAME names the libcurl the headers belong to (set by engine/CMakeLists.txt)"
#endif

namespace engine {
namespace {

// Written by Load during the one guarded call and read afterwards; fileName is the one input and
// must be set before that.
struct State {
    std::once_flag once;
    std::string fileName = MIREHOLT_CURL_SONAME;
    CurlLibrary table{};
    bool loaded = false;
    std::string error;
};

// A local static is built on first use, safely across threads, so callers during static
// initialisation also find it ready.
State& S() {
    static State state;
    return state;
}

// Looks up one function and casts it to the type of its table slot. The first name not found is
// kept in missing, so the caller can resolve the whole list and check once at the end.
template <typename F>
bool Resolve(void* handle, const char* name, F& out, std::string& missing) {
    out = reinterpret_cast<F>(dlsym(handle, name));
    if (!out && missing.empty()) missing = name;
    return out != nullptr;
}

void Load(State& s) {
    // RTLD_NOW binds all symbols at once, so an unmet dependency fails here rather than in the
    // middle of a request. RTLD_LOCAL keeps curl's symbols from resolving references in libraries
    // loaded later.
    void* handle = dlopen(s.fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // Read straight after the failure, as dlerror reports the latest error and then clears it.
        // The log gets this detail; s.error keeps the plainer wording.
        const char* why = dlerror();
        s.error = "the web library " + s.fileName + " is missing or cannot be loaded";
        Log::Write(LogType::Error, "web requests and links are unavailable: " + (why ? std::string(why) : s.error));
        return;
    }
    CurlLibrary& t = s.table;
    std::string missing;
// Builds the exported name from the member: url_set looks up "curl_url_set". A new table member
// needs a line below, or it stays null.
#define MIREHOLT_CURL_RESOLVE(member) Resolve(handle, "curl_" #member, t.member, missing)
    MIREHOLT_CURL_RESOLVE(global_init);
    MIREHOLT_CURL_RESOLVE(free);
    MIREHOLT_CURL_RESOLVE(easy_init);
    MIREHOLT_CURL_RESOLVE(easy_setopt);
    MIREHOLT_CURL_RESOLVE(easy_getinfo);
    MIREHOLT_CURL_RESOLVE(easy_cleanup);
    MIREHOLT_CURL_RESOLVE(easy_strerror);
    MIREHOLT_CURL_RESOLVE(multi_init);
    MIREHOLT_CURL_RESOLVE(multi_add_handle);
    MIREHOLT_CURL_RESOLVE(multi_remove_handle);
    MIREHOLT_CURL_RESOLVE(multi_perform);
    MIREHOLT_CURL_RESOLVE(multi_info_read);
    MIREHOLT_CURL_RESOLVE(multi_strerror);
    MIREHOLT_CURL_RESOLVE(url);
    MIREHOLT_CURL_RESOLVE(url_set);
    MIREHOLT_CURL_RESOLVE(url_get);
    MIREHOLT_CURL_RESOLVE(url_cleanup);
#undef MIREHOLT_CURL_RESOLVE
    // Must come before the first call through the table, since any of its pointers may be null.
    if (!missing.empty()) {
        s.error = "the web library " + s.fileName + " lacks " + missing + " (it is older than this program needs)";
        Log::Write(LogType::Error, "web requests and links are unavailable: " + s.error);
        return;  // the handle stays open: nothing of it is called, and closing it gains nothing
    }
    // Runs inside the once guard, ahead of any other curl work through this table.
    CURLcode code = t.global_init(CURL_GLOBAL_DEFAULT);
    if (code != CURLE_OK) {
        s.error = "the web library " + s.fileName + " could not start (" + t.easy_strerror(code) + ")";
        Log::Write(LogType::Error, "web requests and links are unavailable: " + s.error);
        return;
    }
    // Set last, so each early return above leaves Get() returning null.
    s.loaded = true;
}

} // namespace

const CurlLibrary* CurlLibrary::Get() {
    State& s = S();
    // Threads arriving during the load wait for it to finish and then see its results. A failed
    // load returns normally and so counts as done: later calls return null without trying again or
    // logging again.
    std::call_once(s.once, [&s] { Load(s); });
    return s.loaded ? &s.table : nullptr;
}

// Does not load anything itself, so it is also empty before the first Get().
const std::string& CurlLibrary::Error() { return S().error; }

const char* CurlLibrary::DefaultFileName() { return MIREHOLT_CURL_SONAME; }

// Takes no lock, and after the load it changes the name without reopening anything.
void CurlLibrary::SetFileNameForTests(std::string fileName) { S().fileName = std::move(fileName); }

} // namespace engine
