// Cabinet reading over arbitrary bytes, whole members and a member read as a stream: every
// input must give a status, never a crash, a hang or an allocation beyond the limit, and both
// ways must agree on the first member's bytes.
#include "platform/Cabinet.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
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

    // The first member as a stream, read in uneven pieces: where the whole read succeeded, the
    // stream gives the same bytes.
    tessaro::CabinetMemberStream stream;
    if (stream.OpenBytes(bytes, 1u << 24) != tessaro::CabinetStatus::Ok) return 0;
    std::vector<std::uint8_t> got;
    std::vector<std::uint8_t> piece(40000);
    for (std::size_t n = 1; stream.Remaining() > 0; n = n * 3 % 39989 + 1) {
        const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(n, stream.Remaining()));
        if (!stream.Read(piece.data(), take)) break;
        got.insert(got.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(take));
    }
    if (r.status == tessaro::CabinetStatus::Ok && !stream.Damaged()) {
        const auto& first = r.members.front().data;
        if (got.size() != first.size() || !std::equal(got.begin(), got.end(), first.begin())) __builtin_trap();
    }
    if (r.status == tessaro::CabinetStatus::Ok && stream.Damaged()) __builtin_trap();
    return 0;
}
