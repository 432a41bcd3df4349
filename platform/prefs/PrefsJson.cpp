#include "platform/prefs/PrefsJson.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

namespace lp {
namespace {

using nlohmann::json;

constexpr int kFormat = 1;
constexpr const char* kChecksumKey = "checksum";

// JSON has no NaN or infinity; these stand in for them in the float section.
constexpr const char* kNaN = "nan";
constexpr const char* kInf = "inf";
constexpr const char* kNegInf = "-inf";

// ---- values -------------------------------------------------------------------------------------------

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

std::optional<std::string> decodeString(const json& v) {
  if (!v.is_string()) return std::nullopt;
  return v.get<std::string>();
}

// ---- checksum -----------------------------------------------------------------------------------------

constexpr std::array<std::uint32_t, 256> makeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}

std::uint32_t crc32(std::string_view bytes) {
  static constexpr std::array<std::uint32_t, 256> kTable = makeCrcTable();
  std::uint32_t c = 0xFFFFFFFFu;
  for (char ch : bytes) c = kTable[(c ^ static_cast<unsigned char>(ch)) & 0xFFu] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

json bodyOf(const PrefsValues& values) {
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
  return doc;
}

// Over the values, not the bytes: the compact form of the body, whose keys the library keeps sorted, is
// the same whatever the layout of the file. Invalid UTF-8 is replaced exactly as the saved file has it.
std::string checksumOf(const json& body) {
  const std::uint32_t c = crc32(body.dump(-1, ' ', false, json::error_handler_t::replace));
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out(8, '0');
  for (int i = 0; i < 8; ++i) out[static_cast<size_t>(7 - i)] = kHex[(c >> (4 * i)) & 0xFu];
  return out;
}

// ---- reading ------------------------------------------------------------------------------------------

std::string named(std::string_view s) {
  // Keys in log lines are cut, so a huge key cannot flood the log.
  constexpr size_t kMax = 60;
  std::string out = "\"";
  out += s.size() > kMax ? std::string(s.substr(0, kMax)) + "..." : std::string(s);
  return out + "\"";
}

std::string shown(const json& v) {
  std::string text = v.dump(-1, ' ', false, json::error_handler_t::replace);
  constexpr size_t kMax = 40;
  return text.size() > kMax ? text.substr(0, kMax) + "..." : text;
}

enum class Section { None, Ints, Floats, Strings };

Section sectionNamed(std::string_view name) {
  if (name == "ints") return Section::Ints;
  if (name == "floats") return Section::Floats;
  if (name == "strings") return Section::Strings;
  return Section::None;
}

// Walks the text as it is parsed, so everything read before a break in it is kept. A value counts only
// once the text goes on past it (the next key or the end of its section): a number cut short by the end
// of the file ("volume": 0.2 of 0.25) is never taken for the real one.
class Reader {
public:
  explicit Reader(PrefsDecoded& out) : m_out(out) {}

  // The parser's callbacks; returning false stops it.
  bool null() { return scalar(json(nullptr)); }
  bool boolean(bool v) { return scalar(json(v)); }
  bool number_integer(json::number_integer_t v) { return scalar(json(v)); }
  bool number_unsigned(json::number_unsigned_t v) { return scalar(json(v)); }
  bool number_float(json::number_float_t v, const json::string_t&) { return scalar(json(v)); }
  bool string(json::string_t& v) { return scalar(json(std::move(v))); }
  bool binary(json::binary_t&) { return scalar(json()); }
  bool start_object(std::size_t) { return open(true); }
  bool end_object() { return close(); }
  bool start_array(std::size_t) { return open(false); }
  bool end_array() { return close(); }
  bool key(json::string_t& k) {
    if (m_skip > 0) return true;
    if (m_depth == 1) {
      m_topKey = std::move(k);
    } else {
      commit();
      m_entryKey = std::move(k);
    }
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    std::string what = e.what();
    // Drop the library's "[json.exception.parse_error.101] " tag; the rest says where and what.
    if (auto tagEnd = what.find("] "); tagEnd != std::string::npos) what = what.substr(tagEnd + 2);
    std::string line = m_done
                           ? "extra text after the end (" + what + ")"
                           : "the text breaks off or is malformed (" + what + "); nothing after it was read";
    if (m_pending) line += "; " + named(m_pending->first) + " right before it is dropped";
    m_pending.reset();
    m_out.problems.push_back(std::move(line));
    return false;
  }

  /// What the text said about itself, checked once the parse is over.
  void finish() {
    if (!m_sawObject) return;
    if (!m_format)
      m_out.problems.emplace_back("no \"format\"; read as format 1");
    else if (*m_format != kFormat)
      m_out.problems.push_back("unknown \"format\" " + shown(*m_format) + "; read as format 1");
    if (m_checksum) {
      m_out.checksumMatches = *m_checksum == checksumOf(bodyOf(m_out.values));
      if (!m_out.checksumMatches)
        m_out.problems.emplace_back("the checksum does not match the values: something in the file changed");
    }
  }

private:
  void problem(std::string line) { m_out.problems.push_back(std::move(line)); }

  bool scalar(json v) {
    if (m_skip > 0) return true;
    if (m_depth == 0) {
      problem("the top level is not a JSON object");
      return false;
    }
    if (m_depth == 1) {
      topLevel(std::move(v));
      return true;
    }
    entry(v);
    return true;
  }

  bool open(bool isObject) {
    if (m_skip > 0) {
      ++m_skip;
      return true;
    }
    if (m_depth == 0) {
      if (!isObject) {
        problem("the top level is not a JSON object");
        return false;
      }
      m_sawObject = true;
      m_depth = 1;
      return true;
    }
    if (m_depth == 1) {
      Section s = sectionNamed(m_topKey);
      if (isObject && s != Section::None) {
        m_section = s;
        m_depth = 2;
        return true;
      }
      if (s != Section::None)
        problem(named(m_topKey) + " is not an object; its values are lost");
      else
        problem("unknown section " + named(m_topKey) + " dropped with everything in it");
    } else {
      problem(named(m_entryKey) + " in " + sectionName() + " is not a single value; dropped");
    }
    m_skip = 1;
    return true;
  }

  bool close() {
    if (m_skip > 0) {
      --m_skip;
      return true;
    }
    if (m_depth == 2) {
      commit();
      m_section = Section::None;
      m_depth = 1;
    } else {
      m_depth = 0;
      m_done = true;
    }
    return true;
  }

  void topLevel(json v) {
    if (m_topKey == "format") {
      m_format = std::move(v);
    } else if (m_topKey == kChecksumKey) {
      if (v.is_string())
        m_checksum = v.get<std::string>();
      else
        problem("the checksum " + shown(v) + " is not text");
    } else if (sectionNamed(m_topKey) != Section::None) {
      problem(named(m_topKey) + " is not an object; its values are lost");
    } else {
      problem("unknown entry " + named(m_topKey) + " dropped");
    }
  }

  void entry(const json& v) {
    std::optional<PrefsValue> value;
    const char* wanted = "";
    switch (m_section) {
    case Section::Ints:
      if (auto i = decodeInt(v)) value = *i;
      wanted = "a whole number in the int range";
      break;
    case Section::Floats:
      if (auto f = decodeFloat(v)) value = *f;
      wanted = "a number in the float range";
      break;
    case Section::Strings:
      if (auto s = decodeString(v)) value = std::move(*s);
      wanted = "text";
      break;
    case Section::None:
      break;
    }
    if (!value) {
      problem(named(m_entryKey) + " in " + sectionName() + " is " + shown(v) + ", not " + wanted +
              "; dropped");
      return;
    }
    m_pending.emplace(m_entryKey, std::move(*value));
  }

  void commit() {
    if (!m_pending) return;
    if (!m_out.values.emplace(m_pending->first, std::move(m_pending->second)).second)
      problem(named(m_pending->first) + " is stored twice; the first one is kept");
    m_pending.reset();
  }

  [[nodiscard]] std::string sectionName() const {
    switch (m_section) {
    case Section::Ints:
      return "\"ints\"";
    case Section::Floats:
      return "\"floats\"";
    case Section::Strings:
      return "\"strings\"";
    case Section::None:
      break;
    }
    return "\"\"";
  }

  PrefsDecoded& m_out;
  int m_depth = 0; // 0 outside everything, 1 in the top-level object, 2 in a section
  int m_skip = 0;  // nesting depth of a value being skipped
  bool m_sawObject = false;
  bool m_done = false;
  Section m_section = Section::None;
  std::string m_topKey;
  std::string m_entryKey;
  std::optional<std::pair<std::string, PrefsValue>> m_pending;
  std::optional<json> m_format;
  std::optional<std::string> m_checksum;
};

} // namespace

std::string encodePrefs(const PrefsValues& values, bool& replacedInvalidText) {
  json doc = bodyOf(values);
  std::string checksum = checksumOf(doc);
  doc[kChecksumKey] = std::move(checksum);
  replacedInvalidText = false;
  try {
    return doc.dump(2) + "\n";
  } catch (const json::type_error&) {
    // Only invalid UTF-8 makes dump throw; saving the rest beats losing everything.
    replacedInvalidText = true;
    return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
  }
}

PrefsDecoded decodePrefs(std::string_view text) {
  PrefsDecoded out;
  if (text.empty()) {
    out.problems.emplace_back("the file is empty");
    return out;
  }
  Reader reader(out);
  try {
    (void)json::sax_parse(text.begin(), text.end(), &reader);
  } catch (const std::exception& e) {
    // The parser reports its errors through the reader; this is only a guard for the unforeseen.
    out.problems.push_back(std::string("the text could not be read (") + e.what() + ")");
  }
  reader.finish();
  return out;
}

} // namespace lp
