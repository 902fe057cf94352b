/*
 * Turns hand-written JSON into checked values, or into one line saying what is wrong.
 * ReadContentFile brings in the bytes, ParseObject runs them through ParseContent and insists on
 * an object, and the typed readers look a key up through Member, check the value and write the
 * caller's variable last. The readers report through Fail, which keeps the first problem in error_
 * until Clear. That state is shared: after one failure an absent optional field returns false too,
 * so a loader that goes on to another entry must call Clear first.
 */
#include "host/FieldReader.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace host {

bool ReadContentFile(const std::string& path, std::string& text, std::string& why, size_t maxBytes) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        why = "cannot be read";
        return false;
    }
    auto size = std::filesystem::file_size(path, ec);
    // On failure file_size returns the largest uintmax_t, so ec is looked at before size;
    // otherwise the refusal below would quote that number as the file's length.
    if (ec) {
        why = "cannot be read";
        return false;
    }
    if (size > maxBytes) {
        why = "is " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) +
              " a content file may have";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot be read";
        return false;
    }
    text.assign(static_cast<size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    // The file may have shrunk since it was measured, so the text is cut to what was really read.
    // If it grew, only the first `size` bytes are taken and the limit still holds.
    text.resize(static_cast<size_t>(in.gcount()));
    return true;
}

bool ParseContent(std::string_view text, nlohmann::json& out, std::string& why) {
    if (text.size() > MAX_CONTENT_BYTES) {
        why = "is " + std::to_string(text.size()) + " bytes, more than the " + std::to_string(MAX_CONTENT_BYTES) +
              " a content file may have";
        return false;
    }
    // Counted before parsing: copying, comparing and printing a document
    // recurse once per level, so depth is what must be bounded.
    int depth = 0;
    // Brackets inside a string are not nesting: {"a": "[["} reaches depth 1. A backslash skips the
    // character after it, so an escaped quote does not end the string.
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > MAX_CONTENT_DEPTH) {
                why = "nests deeper than " + std::to_string(MAX_CONTENT_DEPTH) + " levels";
                return false;
            }
        } else if (c == ']' || c == '}') {
            // Surplus closing brackets can take depth below zero, but the parser stops at the
            // first of them and never reaches what is nested after it.
            --depth;
        }
    }
    try {
        // A throw leaves `out` as it was, since the assignment comes after the parse.
        out = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." -> "at line 1, column 2: ..."
        std::string detail = e.what();
        if (detail.rfind("[json.exception.", 0) == 0)
            if (auto p = detail.find("] "); p != std::string::npos) detail = detail.substr(p + 2);
        if (detail.rfind("parse error ", 0) == 0) detail = detail.substr(12);
        why = "not valid JSON (" + detail + ")";
        return false;
    }
    return true;
}

bool FieldReader::Fail(const std::string& field, const std::string& why) {
    if (error_.empty()) error_ = file_ + ": " + (field.empty() ? "" : field + ": ") + why;
    return false;
}

bool FieldReader::ParseObject(std::string_view text, Json& out) {
    std::string why;
    if (!ParseContent(text, out, why)) return Fail("", why);
    if (!out.is_object()) return Fail("", std::string("must be a JSON object, not ") + out.type_name());
    return true;
}

std::string FieldReader::Join(const std::string& at, std::string_view key) {
    return at.empty() ? std::string(key) : at + "." + std::string(key);
}

std::string FieldReader::Item(const std::string& at, size_t index) {
    return at + "[" + std::to_string(index) + "]";
}

// The pointer leads into `obj` and is good only while `obj` lives and is not changed.
const FieldReader::Json* FieldReader::Find(const Json& obj, std::string_view key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

// %g keeps six significant digits, so 1234567 shows as 1.23457e+06. Even -1.23457e-308 takes 13
// characters, well within the buffer.
std::string FieldReader::Show(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", v);
    return b;
}

bool FieldReader::IsObject(const Json& v, const std::string& at) {
    if (!v.is_object()) return Fail(at, std::string("must be an object {...}, not ") + v.type_name());
    return true;
}

bool FieldReader::IsList(const Json& v, const std::string& at, size_t maxItems) {
    if (!v.is_array()) return Fail(at, std::string("must be a list [...], not ") + v.type_name());
    if (v.size() > maxItems) return Fail(at, "has " + std::to_string(v.size()) + " items, more than " + std::to_string(maxItems));
    return true;
}

// Json keeps an object's members sorted by key, so of several unknown fields the first in that
// order is reported, wherever it stands in the file.
bool FieldReader::KnownFields(const Json& obj, const std::string& at, std::initializer_list<std::string_view> known) {
    if (!IsObject(obj, at)) return false;
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        if (it.key() == "about") continue;
        bool ok = false;
        for (std::string_view k : known) ok = ok || it.key() == k;
        if (!ok) return Fail(Join(at, it.key()), "unknown field");
    }
    return true;
}

// Null means either a problem already given to Fail or an optional member that is absent. Callers
// tell the two apart by returning Ok().
const FieldReader::Json* FieldReader::Member(const Json& obj, const std::string& at, const char* key, bool required) {
    if (!obj.is_object()) {
        Fail(at, std::string("must be an object {...}, not ") + obj.type_name());
        return nullptr;
    }
    const Json* v = Find(obj, key);
    if (!v && required) Fail(Join(at, key), "is missing");
    return v;
}

bool FieldReader::NumberValue(const Json& v, const std::string& field, double& dst, double lo, double hi) {
    if (!v.is_number()) return Fail(field, std::string("must be a number, not ") + v.type_name());
    double d = v.get<double>();
    // NaN fails both comparisons; a literal like 1e400 reads as infinity.
    if (!(d >= lo && d <= hi)) return Fail(field, Show(d) + " is out of range " + Show(lo) + ".." + Show(hi));
    dst = d;
    return true;
}

bool FieldReader::Number(const Json& obj, const std::string& at, const char* key, double& dst, double lo, double hi,
                         bool required) {
    const Json* v = Member(obj, at, key, required);
    if (!v) return Ok();
    return NumberValue(*v, Join(at, key), dst, lo, hi);
}

bool FieldReader::Number(const Json& obj, const std::string& at, const char* key, float& dst, float lo, float hi,
                         bool required) {
    // Starting from dst makes an absent member write the same value back, as a float survives the
    // trip through double exactly. Being a double, d also selects the other overload below instead
    // of calling this one again.
    double d = dst;
    // Checked as a double first: only a value already in lo..hi is narrowed to a float.
    if (!Number(obj, at, key, d, lo, hi, required)) return false;
    dst = static_cast<float>(d);
    return true;
}

bool FieldReader::Whole(const Json& obj, const std::string& at, const char* key, int& dst, int lo, int hi,
                        bool required) {
    const Json* v = Member(obj, at, key, required);
    if (!v) return Ok();
    double d = 0;
    if (!NumberValue(*v, Join(at, key), d, lo, hi)) return false;
    // The range check has already put d between two ints, so the cast below cannot overflow: 3.0
    // gives 3, 3.5 is refused here, and 1e400 was refused before.
    if (d != std::floor(d)) return Fail(Join(at, key), Show(d) + " is not a whole number");
    dst = static_cast<int>(d);
    return true;
}

bool FieldReader::Bool(const Json& obj, const std::string& at, const char* key, bool& dst, bool required) {
    const Json* v = Member(obj, at, key, required);
    if (!v) return Ok();
    if (!v->is_boolean()) return Fail(Join(at, key), std::string("must be true or false, not ") + v->type_name());
    dst = v->get<bool>();
    return true;
}

bool FieldReader::Text(const Json& obj, const std::string& at, const char* key, std::string& dst, size_t maxLength,
                       bool required) {
    const Json* v = Member(obj, at, key, required);
    if (!v) return Ok();
    if (!v->is_string()) return Fail(Join(at, key), std::string("must be a string, not ") + v->type_name());
    const std::string& s = v->get_ref<const std::string&>();
    // The length is in UTF-8 bytes, not characters: a limit of 64 holds 21 characters of three
    // bytes each. Since s is a reference, an overlong string is refused without being copied.
    if (s.size() > maxLength) return Fail(Join(at, key), "is longer than " + std::to_string(maxLength) + " bytes");
    dst = s;
    return true;
}

bool FieldReader::String(const Json& obj, const std::string& at, const char* key, std::string& dst, size_t maxLength,
                         bool required) {
    std::string s;
    if (!Text(obj, at, key, s, maxLength, required)) return false;
    // An absent member and an empty string both leave s empty. Looking the key up again separates
    // them: the first keeps dst, the second is refused.
    if (!Find(obj, key)) return true;
    if (s.empty()) return Fail(Join(at, key), "must not be empty");
    dst = std::move(s);
    return true;
}

bool FieldReader::OneOf(const Json& obj, const std::string& at, const char* key, std::string& dst,
                        std::initializer_list<std::string_view> names, bool required) {
    std::string s;
    // The 64 byte limit applies before the comparison, so a longer entry in `names` could never
    // match.
    if (!String(obj, at, key, s, 64, required)) return false;
    if (!Find(obj, key)) return true;
    std::string list;
    for (std::string_view n : names) {
        if (n == s) {
            dst = s;
            return true;
        }
        list += (list.empty() ? "" : ", ") + std::string(n);
    }
    return Fail(Join(at, key), "unknown '" + s + "' (" + list + ")");
}

bool FieldReader::Pair(const Json& obj, const std::string& at, const char* key, Vec2& dst, float lo, float hi,
                       bool required) {
    const Json* v = Member(obj, at, key, required);
    if (!v) return Ok();
    std::string field = Join(at, key);
    if (!v->is_array() || v->size() != 2) return Fail(field, "[x, y] is required");
    double a = 0, b = 0;
    // Both numbers go into locals first, so a bad second one does not leave dst half written. The
    // message names the element, as in pos[1].
    if (!NumberValue((*v)[0], field + "[0]", a, lo, hi) || !NumberValue((*v)[1], field + "[1]", b, lo, hi))
        return false;
    dst = {static_cast<float>(a), static_cast<float>(b)};
    return true;
}

}  // namespace host
