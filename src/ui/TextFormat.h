#pragma once

#include <cstdint>

// Text formatting flags of Canvas::DrawText, with the platform's values so that views can keep the
// combinations they were designed with.
namespace quillan::text_format {

inline constexpr uint32_t kLeft = 0x0000;
inline constexpr uint32_t kCenter = 0x0001;
inline constexpr uint32_t kRight = 0x0002;
inline constexpr uint32_t kVerticalCenter = 0x0004;
inline constexpr uint32_t kBottom = 0x0008;
inline constexpr uint32_t kWordBreak = 0x0010;
inline constexpr uint32_t kSingleLine = 0x0020;
inline constexpr uint32_t kExpandTabs = 0x0040;
inline constexpr uint32_t kNoClip = 0x0100;
// Measure only: nothing is drawn; the used rectangle and height are computed.
inline constexpr uint32_t kCalculateRect = 0x0400;
// Accepted for compatibility: ampersands are always drawn as they stand.
inline constexpr uint32_t kNoPrefix = 0x0800;
inline constexpr uint32_t kEndEllipsis = 0x8000;

} // namespace quillan::text_format
