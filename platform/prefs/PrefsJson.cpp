#include "platform/prefs/PrefsJson.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace lp {
namespace {

using nlohmann::json;

constexpr int kFormat = 1;

// JSON has no NaN or infinity; these stand in for them in the float section.
constexpr const char* kNaN = "nan";
constexpr const char* kInf = "inf";
constexpr const char* kNegInf = "-inf";

json encodeFloat(float f) {
  if (std::isnan(f)) return kNaN;
  if (std::isinf(f)) return f > 0 ? kInf : kNegInf;
  // A float widens to double exactly, and the double is printed with enough digits to read back the same.
  return static_cast<double>(f);
}

std::optional<float> decodeFloat(const json& v) {
  if (v.is_string()) {
    const auto& s = v.get_ref<const std::string&>();
    if (s == kNaN) return std::numeric_limits<float>::quiet_NaN();
    if (s == kInf) return std::numeric_limits<float>::infinity();
    if (s == kNegInf) return -std::numeric_limits<float>::infinity();
    return std::nullopt;
  }
  if (!v.is_number()) return std::nullopt;
  double d = v.get<double>();
  // Narrowing a double beyond the float range is undefined, and a hand-edited file may hold one.
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(FLT_MAX)) return std::nullopt;
  return static_cast<float>(d);
}

std::optional<int> decodeInt(const json& v) {
  if (v.is_number_unsigned()) {
    auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(u);
  }
  if (v.is_number_integer()) {
    auto i = v.get<std::int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(i);
  }
  return std::nullopt;
}

// Reads one section into `out`; false with `problem` set on the first bad entry.
template <class Decode>
bool decodeSection(const json& doc, const char* name, Decode decode, PrefsValues& out, std::string& problem) {
  auto section = doc.find(name);
  if (section == doc.end()) return true;
  if (!section->is_object()) {
    problem = std::string("\"") + name + "\" is not an object";
    return false;
  }
  for (const auto& [key, raw] : section->items()) {
    auto value = decode(raw);
    if (!value) {
      problem = std::string("bad value for \"") + key + "\" in \"" + name + "\"";
      return false;
    }
    if (!out.emplace(key, *value).second) {
      problem = "key \"" + key + "\" is stored under two types";
      return false;
    }
  }
  return true;
}

} // namespace

std::string encodePrefs(const PrefsValues& values, bool& replacedInvalidText) {
  json ints = json::object();
  json floats = json::object();
  json strings = json::object();
  for (const auto& [key, value] : values) {
    if (const int* i = std::get_if<int>(&value))
      ints[key] = *i;
    else if (const float* f = std::get_if<float>(&value))
      floats[key] = encodeFloat(*f);
    else
      strings[key] = std::get<std::string>(value);
  }
  json doc = json::object();
  doc["format"] = kFormat;
  doc["ints"] = std::move(ints);
  doc["floats"] = std::move(floats);
  doc["strings"] = std::move(strings);

  replacedInvalidText = false;
  try {
    return doc.dump(2) + "\n";
  } catch (const json::type_error&) {
    // Only invalid UTF-8 makes dump throw; saving the rest beats losing everything.
    replacedInvalidText = true;
    return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
  }
}

std::optional<PrefsValues> decodePrefs(std::string_view text, std::string& problem) {
  if (text.empty()) {
    problem = "the file is empty";
    return std::nullopt;
  }
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::exception& e) {
    std::string what = e.what();
    // Drop the library's "[json.exception.parse_error.101] " tag; the rest says where and what.
    auto tagEnd = what.find("] ");
    problem = tagEnd == std::string::npos ? what : what.substr(tagEnd + 2);
    return std::nullopt;
  }
  if (!doc.is_object()) {
    problem = "the top level is not a JSON object";
    return std::nullopt;
  }
  auto format = doc.find("format");
  if (format == doc.end() || !format->is_number_integer() || format->get<std::int64_t>() != kFormat) {
    problem = "missing or unknown \"format\"";
    return std::nullopt;
  }

  PrefsValues out;
  auto asString = [](const json& v) -> std::optional<std::string> {
    if (!v.is_string()) return std::nullopt;
    return v.get<std::string>();
  };
  if (!decodeSection(doc, "ints", decodeInt, out, problem) ||
      !decodeSection(doc, "floats", decodeFloat, out, problem) ||
      !decodeSection(doc, "strings", asString, out, problem))
    return std::nullopt;
  return out;
}

} // namespace lp
