#pragma once
// Reading content that people write by hand (patterns, animations, effects,
// tuning, skin records, texts). Every field is checked for its type and range
// before the game uses it, and a problem becomes one line naming the file and
// the field: "easy/easy_03.json: objects[2].size: 40 is out of range 0.1..20".
// A loader then leaves out only the entry the problem is in (a pattern, an
// effect, a sound) and keeps the rest.
//
// nlohmann-json's get<T>(), value(), at() and operator[] on a const object
// throw, or assert, when a field has another type or is missing, and a double
// too large for a float is undefined behaviour when converted; loaders read
// through FieldReader instead, so nothing can leave them but a refusal.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "host/Math.h"

namespace host {

// A content document may be at most this large and nest this deep, so that a
// damaged file cannot make a loader allocate, loop or recurse without bound.
// The shipped files are under 20 KB and nest 8 deep.
constexpr size_t MAX_CONTENT_BYTES = 1 << 20;
constexpr int MAX_CONTENT_DEPTH = 32;

// Reads a content file, refusing one larger than `maxBytes` before reading it.
// false with `why` ("cannot be read", "is 5000000 bytes, more than ...").
bool ReadContentFile(const std::string& path, std::string& text, std::string& why,
                     size_t maxBytes = MAX_CONTENT_BYTES);

// Parses a document within the limits above; never throws. false with `why`
// ("not valid JSON (at line 3, column 7: ...)", "nests deeper than 32").
bool ParseContent(std::string_view text, nlohmann::json& out, std::string& why);

class FieldReader {
public:
    using Json = nlohmann::json;

    explicit FieldReader(std::string file) : file_(std::move(file)) {}

    const std::string& File() const { return file_; }
    // The first problem since the last Clear: "<file>: <field>: <why>", or
    // "<file>: <why>" for the document itself. Empty while all is well.
    const std::string& Error() const { return error_; }
    bool Ok() const { return error_.empty(); }
    void Clear() { error_.clear(); }
    // Keeps the first problem only (an entry is refused at its first fault);
    // always false, so a reader can `return Fail(...)`.
    bool Fail(const std::string& field, const std::string& why);

    // ParseContent, and the document must be an object.
    bool ParseObject(std::string_view text, Json& out);

    static std::string Join(const std::string& at, std::string_view key);  // "a", "b" -> "a.b"
    static std::string Item(const std::string& at, size_t index);          // "a", 3 -> "a[3]"
    // The member `key` of `obj`; nullptr when `obj` is not an object or has no such member.
    static const Json* Find(const Json& obj, std::string_view key);
    static std::string Show(double v);  // a number as a message shows it (%g)

    // The shape of a value found at `at`.
    bool IsObject(const Json& v, const std::string& at);
    bool IsList(const Json& v, const std::string& at, size_t maxItems);
    // Every member of `obj` is one of `known`; "about", a note for people, is
    // allowed everywhere. A misspelt field is an error, not a silent default.
    bool KnownFields(const Json& obj, const std::string& at, std::initializer_list<std::string_view> known);

    // Members of `obj` (the object found at `at`). An absent member leaves
    // `dst` as it is, its built-in value, unless `required`; a present one
    // must have the type and lie in lo..hi, or `dst` is left alone and the
    // problem kept.
    bool Number(const Json& obj, const std::string& at, const char* key, float& dst, float lo, float hi,
                bool required = false);
    bool Number(const Json& obj, const std::string& at, const char* key, double& dst, double lo, double hi,
                bool required = false);
    // A whole number (written 3 or 3.0).
    bool Whole(const Json& obj, const std::string& at, const char* key, int& dst, int lo, int hi,
               bool required = false);
    bool Bool(const Json& obj, const std::string& at, const char* key, bool& dst, bool required = false);
    // A non-empty string of at most `maxLength` bytes.
    bool String(const Json& obj, const std::string& at, const char* key, std::string& dst, size_t maxLength,
                bool required = false);
    // Any string of at most `maxLength` bytes, the empty one included.
    bool Text(const Json& obj, const std::string& at, const char* key, std::string& dst, size_t maxLength,
              bool required = false);
    // A string that is one of `names`.
    bool OneOf(const Json& obj, const std::string& at, const char* key, std::string& dst,
               std::initializer_list<std::string_view> names, bool required = false);
    // [x, y], both in lo..hi.
    bool Pair(const Json& obj, const std::string& at, const char* key, Vec2& dst, float lo, float hi,
              bool required = false);

    // A value on its own (a list item), named `field` in a message.
    bool NumberValue(const Json& v, const std::string& field, double& dst, double lo, double hi);

private:
    const Json* Member(const Json& obj, const std::string& at, const char* key, bool required);

    std::string file_;
    std::string error_;
};

}  // namespace host
