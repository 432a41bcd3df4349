#pragma once
// std::from_chars and std::to_chars for every number type the engine reads and writes. Integers go to the
// standard library everywhere; floating-point numbers too where it has them (libstdc++), else (the browser
// build's libc++) they are read by strtof or strtod with from_chars's rules (no leading space or plus
// sign, no hexadecimal, the same errors) and written as the shortest text that reads back the same.

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

namespace lp {

/// from_chars for float or double through strtof or strtod, for a standard library without it.
template <class T>
std::from_chars_result floatFromChars(const char* first, const char* last, T& value) {
  // strtod would read "0x10" as hexadecimal; from_chars reads the 0 and stops at the x.
  std::string text(first, last);
  text = text.substr(0, text.find_first_of("xX"));
  if (text.empty() || text[0] == '+' || std::isspace(static_cast<unsigned char>(text[0])))
    return {first, std::errc::invalid_argument};
  errno = 0;
  char* end = nullptr;
  T parsed;
  if constexpr (std::is_same_v<T, float>)
    parsed = std::strtof(text.c_str(), &end);
  else
    parsed = std::strtod(text.c_str(), &end);
  const auto used = end - text.c_str();
  if (used == 0) return {first, std::errc::invalid_argument};
  if (errno == ERANGE) return {first + used, std::errc::result_out_of_range};
  value = parsed;
  return {first + used, std::errc()};
}

template <class T>
std::from_chars_result fromChars(const char* first, const char* last, T& value) {
#if defined(__cpp_lib_to_chars)
  return std::from_chars(first, last, value);
#else
  if constexpr (std::is_integral_v<T>)
    return std::from_chars(first, last, value);
  else
    return floatFromChars(first, last, value);
#endif
}

/// The shortest text of `value` that reads back as the same float, fixed or scientific, whichever is shorter
/// (fixed on a tie), as to_chars writes it; for a standard library without floating-point to_chars.
inline std::to_chars_result floatToChars(char* first, char* last, float value) {
  char scientific[32], fixed[64];
  int digits = 1;
  for (; digits < 9; ++digits) {
    std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
    if (std::isnan(value) || std::strtof(scientific, nullptr) == value) break;
  }
  std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
  const char* text = scientific;
  if (std::isfinite(value)) {
    const int exponent = std::atoi(std::strchr(scientific, 'e') + 1);
    const int decimals = std::max(0, digits - 1 - exponent);
    std::snprintf(fixed, sizeof fixed, "%.*f", decimals, static_cast<double>(value));
    if (std::strlen(fixed) <= std::strlen(scientific)) text = fixed;
  }
  const auto length = static_cast<std::ptrdiff_t>(std::strlen(text));
  if (length > last - first) return {last, std::errc::value_too_large};
  std::char_traits<char>::copy(first, text, static_cast<size_t>(length));
  return {first + length, std::errc()};
}

inline std::to_chars_result toChars(char* first, char* last, float value) {
#if defined(__cpp_lib_to_chars)
  return std::to_chars(first, last, value);
#else
  return floatToChars(first, last, value);
#endif
}

/// A double's text that reads back as the same double (the shortest where the library has it).
inline std::to_chars_result toChars(char* first, char* last, double value) {
#if defined(__cpp_lib_to_chars)
  return std::to_chars(first, last, value);
#else
  const int n = std::snprintf(first, static_cast<size_t>(last - first), "%.17g", value);
  if (n < 0 || n >= last - first) return {last, std::errc::value_too_large};
  return {first + n, std::errc()};
#endif
}

} // namespace lp
