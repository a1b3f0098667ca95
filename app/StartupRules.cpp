/*
 * Works out start-up choices and window text from plain strings and numbers, without opening a
 * file or a window. The functions share no state and depend only on their arguments, so they can
 * be called in any order.
 */
#include "app/StartupRules.h"

#include <cstdio>

#include "platform/Messages.h"

namespace tessaro {

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    bool options = true;
    bool havePath = false;
    for (const std::string& a : args) {
        // Tested before the general option check, which would otherwise swallow "--" as an unknown
        // option.
        if (options && a == "--") {
            options = false;
            continue;
        }
        // A lone "-" fails the size test and is therefore taken as the document path.
        if (options && a.size() > 1 && a[0] == '-') {
            if (a == "--smoke-test") cl.smokeTest = true;
            continue;
        }
        if (!havePath && !a.empty()) {
            cl.path = a;
            havePath = true;
        }
    }
    return cl;
}

std::string ScreenDepthPrefix(int bitsPerPixel) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "現在のモニタ色深度は、%dビットです\n", bitsPerPixel);
    return buf;
}

std::optional<std::string> DefaultPrinterFromLpoptions(std::string_view text) {
    std::optional<std::string> found;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // For a last line without a newline this lands one past the end, which stops the loop.
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        constexpr std::string_view kKey = "Default";
        if (line.size() <= kKey.size() || line.substr(0, kKey.size()) != kKey) continue;
        // A blank must follow the key, so a line starting "Defaults" is skipped.
        if (line[kKey.size()] != ' ' && line[kKey.size()] != '\t') continue;
        std::string_view rest = line.substr(kKey.size());
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
        // "Default lp/draft" yields "lp"; without a stop character, npos makes substr take the
        // whole rest.
        const std::size_t stop = rest.find_first_of(" \t/");
        std::string_view name = rest.substr(0, stop);
        // The last Default line wins, as in CUPS itself.
        if (!name.empty()) found = std::string(name);
    }
    return found;
}

std::string FrameTitle(std::string_view documentPath) {
    std::string_view name = documentPath;
    const std::size_t slash = name.find_last_of('/');
    if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
    // A path ending in '/' leaves an empty name and also gets the untitled text.
    std::string title = name.empty() ? std::string("無題") : std::string(name);
    title += " - ";
    title += kAppName;
    return title;
}

}  // namespace tessaro
