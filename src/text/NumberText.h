#pragma once

#include <cstdint>
#include <string_view>

// Numbers read from text the way the stored files and feeds write them: leading blanks skipped, the
// digits read up to the first other character, nothing read giving 0. A leading minus wraps as
// unsigned arithmetic does; values past the type's range saturate.
namespace quillan {

uint32_t ReadUnsigned32(std::u16string_view text);
uint64_t ReadUnsigned64(std::u16string_view text);
float ReadFloat(std::u16string_view text);

} // namespace quillan
