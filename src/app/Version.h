// The program's version, as shown in the about window and written to the settings file.
#pragma once

#include <cstdint>

inline constexpr const char* kProductName = "Orvex Browser";
inline constexpr const char* kVersionText = "8.02 build 001";
inline constexpr std::int64_t kVersionNumber = 800200001;
