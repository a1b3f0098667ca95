/*
 * Reads and stores a name kept in a fixed 21-byte array.
 */
#include "app/PlusObjectDef.h"

#include <cstring>

#include "platform/ShiftJis.h"

namespace tessaro {

std::string PlusObjectDef::NameString() const {
    const void* nul = std::memchr(Name.data(), '\0', Name.size());
    // Without a zero in the array, all 21 bytes count as the name.
    const std::size_t len = nul ? static_cast<const char*>(nul) - Name.data() : Name.size();
    return std::string(Name.data(), len);
}

void PlusObjectDef::SetName(std::string_view name) {
    const std::string_view cut = sjis::CutBytes(name, Name.size() - 1);
    // Clears old bytes and guarantees the terminator.
    Name.fill('\0');
    std::memcpy(Name.data(), cut.data(), cut.size());
}

}  // namespace tessaro
