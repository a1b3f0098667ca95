// Feeds arbitrary link texts (as documents store them) to the link decision. Whatever it lets
// through must be safe to hand to the desktop: a web address of printable ASCII starting with
// http:// or https://, or an absolute path of an existing, non-executable regular file outside
// /proc and /dev.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "view/LinkFollowing.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

bool StartsWith(const std::string& s, std::string_view p) { return s.compare(0, p.size(), p) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view link(reinterpret_cast<const char*>(data), size);
    const tessaro::LinkDecision d = tessaro::DecideLink(link, "/tmp");
    using Kind = tessaro::LinkDecision::Kind;
    if (d.kind == Kind::Web) {
        std::string lower;
        for (char c : d.target) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        Check(StartsWith(lower, "http://") || StartsWith(lower, "https://"));
        for (unsigned char c : d.target) Check(c > 0x20 && c < 0x7F);
    } else if (d.kind == Kind::File) {
        Check(!d.target.empty() && d.target[0] == '/');
        Check(!StartsWith(d.target, "/proc/") && !StartsWith(d.target, "/dev/"));
        struct stat st {};
        Check(::stat(d.target.c_str(), &st) == 0 && S_ISREG(st.st_mode));
        Check((st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) == 0);
    } else {
        Check(d.target.empty() || d.kind == Kind::Missing);
    }
    return 0;
}
