// Cabinet reading over arbitrary bytes: every input must give a status, never a crash, a
// hang or an allocation beyond the limit.
#include "platform/Cabinet.h"

#include <glib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {
void Quiet(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        // libgcab warns on every damaged block; the status is what counts here.
        g_log_set_handler("GCab", static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE), Quiet,
                          nullptr);
        return true;
    }();
    (void)quiet;
    const std::vector<std::uint8_t> bytes(data, data + size);
    const tessaro::CabinetReadResult r = tessaro::cabinet::ReadBytes(bytes, 1u << 24);
    if (r.status == tessaro::CabinetStatus::Ok) {
        if (r.members.empty()) __builtin_trap();
        std::uint64_t total = 0;
        for (const auto& m : r.members) total += m.data.size();
        if (total > (1u << 24)) __builtin_trap();
    } else if (!r.members.empty()) {
        __builtin_trap();
    }
    return 0;
}
