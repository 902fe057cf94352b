// Reading a save: every record of the object graph is parsed and checked
// before anything of it is believed, and the first fault is reported with its
// byte offset. Any conforming encoding of our graph is accepted.

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <unordered_map>
#include <utility>

#include "progression/SaveFile.h"
#include "progression/SaveFormat.h"

namespace plimo {
namespace {

using namespace save_format;

// Written in place, our graph nests two deep (a TempSkinData inside the array
// with its name inside it, the List inside PlayerData); this leaves room and
// no more.
constexpr int MAX_NESTING = 8;

// The table is indexed by the record number itself. Numbers 18 to 20 hold nullptr and anything
// above 22 is past its end, so those come out as the bare number. 9 gives "record type 9
// (MemberReference)", 20 gives just "record type 20".
std::string RecordName(uint8_t t) {
    static constexpr const char* names[] = {
        "SerializationHeader", "ClassWithId", "SystemClassWithMembers", "ClassWithMembers",
        "SystemClassWithMembersAndTypes", "ClassWithMembersAndTypes", "BinaryObjectString", "BinaryArray",
        "MemberPrimitiveTyped", "MemberReference", "ObjectNull", "MessageEnd", "BinaryLibrary",
        "ObjectNullMultiple256", "ObjectNullMultiple", "ArraySinglePrimitive", "ArraySingleObject",
        "ArraySingleString", nullptr, nullptr, nullptr, "MethodCall", "MethodReturn"};
    std::string s = "record type " + std::to_string(t);
    if (t < std::size(names) && names[t]) s += std::string(" (") + names[t] + ")";
    return s;
}

// "Assembly-CSharp, Version=..." names the library "Assembly-CSharp"; like
// the .NET reader by default, we do not hold a save to a version number.
bool LibraryIs(std::string_view full, std::string_view simple) {
    // Without a comma, find returns npos and substr keeps the whole string, so a bare
    // "Assembly-CSharp" matches as well.
    return full.substr(0, full.find(',')) == simple;
}

// The list's name with any version of our library as the generic argument.
bool IsListClassName(std::string_view name) {
    // The name is peeled from both ends: the fixed head goes first, then the closing "]]", and
    // what is left must be the full name of our library. The size test keeps the second substr
    // from starting before the string when little or nothing follows the head.
    if (name.substr(0, LIST_CLASS_HEAD.size()) != LIST_CLASS_HEAD) return false;
    name.remove_prefix(LIST_CLASS_HEAD.size());
    if (name.size() < 2 || name.substr(name.size() - 2) != "]]") return false;
    name.remove_suffix(2);
    return LibraryIs(name, LIBRARY_SIMPLE_NAME);
}

// Walks the text one character at a time: the lead byte tells how many continuation bytes follow,
// each of those adds six bits to cp, and the finished code point is checked for range. An empty
// string is valid.
bool ValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<uint8_t>(s[i]);
        int extra;
        uint32_t cp;
        if (c < 0x80) { ++i; continue; }
        // The lead ranges already refuse some bad forms. C0 and C1 could only start overlong
        // two-byte characters, F5 and above would pass U+10FFFF, and 80 to BF are continuation
        // bytes with no lead.
        if (c >= 0xC2 && c <= 0xDF) { extra = 1; cp = c & 0x1F; }
        else if (c >= 0xE0 && c <= 0xEF) { extra = 2; cp = c & 0x0F; }
        else if (c >= 0xF0 && c <= 0xF4) { extra = 3; cp = c & 0x07; }
        else return false;
        // s.size() - i counts the lead byte too, so it must be greater than extra. For a text
        // ending in E2 82, extra is 2 and 2 bytes are left, so the cut-off character is refused
        // before s[i + k] could read past the end.
        if (s.size() - i <= static_cast<size_t>(extra)) return false;
        for (int k = 1; k <= extra; ++k) {
            auto cc = static_cast<uint8_t>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            // For E2 82 AC, cp starts as 2, becomes 2 * 64 + 2 = 130, then 130 * 64 + 44 = 8364,
            // which is U+20AC.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, UTF-16 surrogates and code points past U+10FFFF.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

// One member or array slot as read. An object written in place is also stored as a REF to its id,
// so the later passes handle in-place and referenced objects the same way.
struct Value {
    enum Kind : uint8_t { NUL, REF, NUMBER } kind = NUL;
    int32_t v = 0;  // the number, the boolean (0 or 1) or the referenced id
    size_t at = 0;  // where it was read, for errors found later
};

// One parsed record of any of the three types; only the fields of its own type are filled in. The
// unused values keep kind NUL, which lets CheckReferences walk every object without looking at its
// type.
struct Object {
    enum Type : uint8_t { CLASS, STRING, ARRAY } type = CLASS;
    size_t at = 0;
    int32_t id = 0;
    // CLASS: which class, and for each member in file order its slot in the
    // ClassLayout (a later ClassWithId record copies this layout).
    ClassKind kind = ClassKind::PLAYER_DATA;
    // order[i] is the ClassLayout slot of the i-th member in the file. It starts as the writer's
    // own order and ParseMembers overwrites it.
    uint8_t order[3] = {0, 1, 2};
    Value values[3];  // in ClassLayout order
    // STRING
    std::string_view text;
    // ARRAY: its length and the slots that are not null, in index order.
    int32_t length = 0;
    // Pairs of array index and value. ParseArray appends them with a rising index, and Build
    // depends on that order to notice gaps.
    std::vector<std::pair<int32_t, Value>> items;
};

// Wording for error messages only; a class is named by its layout, as in "a TempSkinData".
std::string Describe(const Object& o) {
    switch (o.type) {
        case Object::STRING: return "a string";
        case Object::ARRAY: return "an array";
        case Object::CLASS: return std::string("a ") + std::string(Layout(o.kind).name);
    }
    return "an object";
}

// Works in three passes over one buffer: ParseRecords turns bytes into objects_, CheckReferences
// makes sure every reference has a target, and Build walks from the root to fill the result.
// References may point forward in the file, which is why none is followed until all records are
// in. An instance serves one read, since nothing resets its position or tables.
class SaveReader {
public:
    // The bytes are not copied. Library names and string texts are views into this buffer, so it
    // must outlive the reader.
    SaveReader(const uint8_t* data, size_t size) : d_(data), n_(size) {}

    // The && chain stops at the first pass that fails, leaving its message in error. Build assigns
    // out only when it succeeds, so a failed parse does not touch the caller's data.
    bool Read(PlayerData& out) { return ParseRecords() && CheckReferences() && Build(out); }
    std::string error;

private:
    const uint8_t* d_;
    size_t n_;
    // Never goes beyond n_: it moves forward only after Need or the length test in Str has shown
    // that the bytes are there. The subtractions n_ - pos_ rely on this.
    size_t pos_ = 0;
    // Taken from the header, long before the object it names has been read; Build looks it up at
    // the end.
    int32_t rootId_ = 0;
    // Library ids have a table of their own, so a library and an object with the same number do
    // not clash here.
    std::unordered_map<int32_t, std::string_view> libraries_;
    // Objects in the order their records start. The vector grows while a class or array is still
    // being read, so parsing code must hold an index into it across nested reads, not a reference.
    // Build can use pointers because nothing is added by then.
    std::vector<Object> objects_;
    // Object id to index in objects_; indices stay right when the vector reallocates.
    std::unordered_map<int32_t, size_t> byId_;
    std::vector<int32_t> resolving_;  // ids on the way from the root, for cycles

    // Returns false so that a caller can write "return Fail(...)". Each call overwrites error, so
    // callers must stop at once for the first fault to be the one reported.
    bool Fail(size_t at, const std::string& what) {
        error = "at byte " + std::to_string(at) + ": " + what;
        return false;
    }

    bool Need(size_t k, const char* what) {
        // Compares with the bytes left instead of adding k to pos_, so a large k cannot wrap
        // around.
        if (n_ - pos_ >= k) return true;
        return Fail(pos_, std::string("the file ends inside ") + what + " (" + std::to_string(k) + " bytes needed, " +
                              std::to_string(n_ - pos_) + " left)");
    }
    bool U8(uint8_t& v, const char* what) {
        if (!Need(1, what)) return false;
        v = d_[pos_++];
        return true;
    }
    bool I32(int32_t& v, const char* what) {
        if (!Need(4, what)) return false;
        uint32_t u = 0;
        // Puts the bytes together lowest first, whatever the machine's own byte order: 2C 01 00 00
        // gives 0x2C + (1 << 8) = 300. Unsigned arithmetic keeps the shift into the top bit well
        // defined.
        for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(d_[pos_ + i]) << (8 * i);
        pos_ += 4;
        v = static_cast<int32_t>(u);
        return true;
    }
    // Reads a string with a variable-length size in front: seven bits per byte, lowest group
    // first, the high bit meaning that another byte follows. The result is a view into the input,
    // not a copy.
    bool Str(std::string_view& s, const char* what) {
        size_t at = pos_;
        uint32_t len = 0;
        for (int shift = 0;; shift += 7) {
            uint8_t b;
            if (!U8(b, what)) return false;
            // Five groups at most, and the fifth may only carry 3 bits (2^31 - 1).
            if (shift == 28 && b > 0x07) return Fail(at, std::string("bad length prefix of ") + what);
            // For the prefix AC 02 the first byte gives 44 and the second 2 << 7 = 256, so the
            // length is 300. The loop cannot pass shift 28, because a fifth byte with its high bit
            // set is already above 0x07.
            len |= static_cast<uint32_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) break;
        }
        // The length is tested before the view is made, so a false length can neither move pos_
        // past the end nor expose bytes outside the buffer.
        if (len > n_ - pos_)
            return Fail(at, std::string("the length of ") + what + " (" + std::to_string(len) +
                                ") is more than the bytes left (" + std::to_string(n_ - pos_) + ")");
        s = std::string_view(reinterpret_cast<const char*>(d_ + pos_), len);
        pos_ += len;
        if (!ValidUtf8(s)) return Fail(at, std::string(what) + " is not valid UTF-8");
        return true;
    }

    // The one place where objects enter objects_ and byId_, which keeps the two in step. It takes
    // the object over, so callers must save whatever they still need from it beforehand.
    bool Register(Object&& o) {
        if (o.id == 0) return Fail(o.at, "object id 0 is not a valid id");
        // The current size is the index the object will have after the push_back below. On a
        // duplicate id nothing is inserted, and the index found leads to the earlier object for
        // the message.
        auto [it, fresh] = byId_.try_emplace(o.id, objects_.size());
        if (!fresh)
            return Fail(o.at, "object id " + std::to_string(o.id) + " is used twice (first at byte " +
                                  std::to_string(objects_[it->second].at) + ")");
        objects_.push_back(std::move(o));
        return true;
    }

    bool ParseLibrary(size_t at) {
        int32_t id;
        std::string_view name;
        if (!I32(id, "a library id") || !Str(name, "a library name")) return false;
        if (!libraries_.try_emplace(id, name).second)
            return Fail(at, "library id " + std::to_string(id) + " is used twice");
        return true;
    }

    // Checks that a library id was declared earlier in the file and names the expected library.
    // The position passed in is that of the id or record to blame, not the current one.
    bool Library(int32_t id, size_t at, std::string_view simpleName, std::string_view forWhat) {
        auto it = libraries_.find(id);
        if (it == libraries_.end())
            return Fail(at, "library id " + std::to_string(id) + " has no BinaryLibrary record before it");
        if (!LibraryIs(it->second, simpleName))
            return Fail(at, std::string(forWhat) + " comes from library '" + std::string(it->second) + "', not " +
                                std::string(simpleName));
        return true;
    }

    bool ParseHeader() {
        size_t at = pos_;
        uint8_t type;
        if (!U8(type, "the serialization header")) return false;
        if (type != RT_HEADER) return Fail(at, "a save starts with a SerializationHeader, not " + RecordName(type));
        int32_t headerId, major, minor;
        if (!I32(rootId_, "the serialization header") || !I32(headerId, "the serialization header") ||
            !I32(major, "the serialization header") || !I32(minor, "the serialization header"))
            return false;
        // The version is looked at only after all four numbers are read, so a short header is
        // reported as a file that ends too early. headerId is read just to step over it.
        if (major != 1 || minor != 0)
            return Fail(at, "format version " + std::to_string(major) + "." + std::to_string(minor) + ", expected 1.0");
        return true;
    }

    // Reads top-level records until MessageEnd, which is the only successful way out; running out
    // of bytes first is an error.
    bool ParseRecords() {
        if (!ParseHeader()) return false;
        for (;;) {
            size_t at = pos_;
            uint8_t type;
            if (!U8(type, "the record list (no MessageEnd)")) return false;
            if (type == RT_MESSAGE_END) return true;  // what follows is left over from an older, longer save
            if (type == RT_LIBRARY) {
                if (!ParseLibrary(at)) return false;
                continue;
            }
            int32_t id;
            // The id is of no use at this level: the object is already in objects_ and is reached
            // through references or the root id.
            if (!ParseObject(type, at, 0, id)) return false;
        }
    }

    // One value in a member or array slot: a reference, a null (or, in an
    // array, a run of nulls), or an object written in place.
    bool ParseValue(int depth, bool inArray, Value& v, int32_t& nulls) {
        // Tells ParseArray how many slots were used up by nulls. 0 means that v is a real
        // reference filling one slot; a single ObjectNull counts as 1.
        nulls = 0;
        for (;;) {
            size_t at = pos_;
            uint8_t type;
            if (!U8(type, "a member value")) return false;
            // Set again on each round, so after a library record it points at the value's own
            // record, not at the library.
            v.at = at;
            switch (type) {
                case RT_LIBRARY:  // a library may be declared just before the object that needs it
                    if (!ParseLibrary(at)) return false;
                    // This continues the for loop, not the switch: a library record fills no slot,
                    // so the value itself is still to come.
                    continue;
                case RT_MEMBER_REFERENCE:
                    v.kind = Value::REF;
                    return I32(v.v, "a MemberReference");
                case RT_OBJECT_NULL:
                    v.kind = Value::NUL;
                    nulls = 1;
                    return true;
                case RT_OBJECT_NULL_MULTIPLE_256:
                case RT_OBJECT_NULL_MULTIPLE: {
                    // A class member is exactly one slot, so a run of nulls has no meaning there.
                    if (!inArray) return Fail(at, RecordName(type) + " outside an array");
                    if (type == RT_OBJECT_NULL_MULTIPLE_256) {
                        uint8_t n;
                        if (!U8(n, "ObjectNullMultiple256")) return false;
                        nulls = n;
                    } else if (!I32(nulls, "ObjectNullMultiple")) {
                        return false;
                    }
                    // A run of 0 must be refused because ParseArray reads nulls == 0 as "a
                    // reference was found" and would store an empty value as a filled slot.
                    if (nulls <= 0) return Fail(at, "a run of " + std::to_string(nulls) + " nulls");
                    v.kind = Value::NUL;
                    return true;
                }
                case RT_MESSAGE_END: return Fail(at, "MessageEnd where a member value belongs");
                case RT_BINARY_ARRAY:
                case RT_ARRAY_SINGLE_OBJECT:
                    // The format lets a class or a string stand in a member's
                    // place, but an array is always a record of its own (the
                    // .NET reader would leave such a member null).
                    return Fail(at, RecordName(type) + " inside a member value");
                default: {
                    int32_t id;
                    // Nesting goes up by one here and nowhere else. For a top-level array at depth
                    // 0, a TempSkinData in it is at depth 1 and its name at depth 2.
                    if (!ParseObject(type, at, depth + 1, id)) return false;
                    v.kind = Value::REF;
                    v.v = id;
                    return true;
                }
            }
        }
    }

    // Reads the rest of a record whose type byte has been consumed; `at` is the position of that
    // byte. When it returns true, id holds the object's id and the object has been registered.
    bool ParseObject(uint8_t type, size_t at, int depth, int32_t& id) {
        // ParseValue and ParseObject call each other, so without this bound the depth of the call
        // stack would be up to the file.
        if (depth > MAX_NESTING) return Fail(at, "objects nested more than " + std::to_string(MAX_NESTING) + " deep");
        switch (type) {
            case RT_CLASS_WITH_MEMBERS_AND_TYPES:
            case RT_SYSTEM_CLASS_WITH_MEMBERS_AND_TYPES: return ParseClass(type, at, depth, id);
            case RT_CLASS_WITH_ID: return ParseClassWithId(at, depth, id);
            case RT_OBJECT_STRING: {
                Object o;
                o.type = Object::STRING;
                o.at = at;
                if (!I32(o.id, "a BinaryObjectString") || !Str(o.text, "a string")) return false;
                id = o.id;
                return Register(std::move(o));
            }
            // Arrays arrive here only from ParseRecords, since ParseValue turns them away before
            // calling this method.
            case RT_BINARY_ARRAY:
            case RT_ARRAY_SINGLE_OBJECT: return ParseArray(type, at, depth, id);
            default: return Fail(at, RecordName(type) + " cannot be part of a player save");
        }
    }

    // The members' names, types and extra type information of a class record,
    // checked against the class it names.
    bool ParseMembers(Object& o, size_t at) {
        const ClassLayout& layout = Layout(o.kind);
        int32_t count;
        if (!I32(count, "a member count")) return false;
        // Together with the checks below for unknown and repeated names, a count of 3 means that
        // every member of the layout is present exactly once.
        if (count != 3)
            return Fail(at, "class " + std::string(layout.name) + " has " + std::to_string(count) +
                                " members, expected 3");
        bool seen[3] = {false, false, false};
        for (int i = 0; i < 3; ++i) {
            size_t nameAt = pos_;
            std::string_view name;
            if (!Str(name, "a member name")) return false;
            int slot = -1;
            for (int s = 0; s < 3; ++s)
                if (layout.members[s] == name) slot = s;
            if (slot < 0)
                return Fail(nameAt, "class " + std::string(layout.name) + " has no member '" + std::string(name) + "'");
            if (seen[slot]) return Fail(nameAt, "member '" + std::string(name) + "' appears twice");
            seen[slot] = true;
            // If the file lists currCoin first, order[0] becomes 1, and the first value read later
            // goes to values[1].
            o.order[i] = static_cast<uint8_t>(slot);
        }
        uint8_t types[3];
        size_t typesAt = pos_;
        // All three type bytes come first and the extra information for them follows, again in
        // file order. They have to be read as a group before CheckMemberType can consume any of
        // the extra information.
        for (auto& t : types)
            if (!U8(t, "the member types")) return false;
        for (int i = 0; i < 3; ++i) {
            if (!CheckMemberType(o.kind, o.order[i], types[i], typesAt + i)) return false;
        }
        return true;
    }

    // What each of our members may be declared as, with its extra information.
    bool CheckMemberType(ClassKind kind, int slot, uint8_t type, size_t at) {
        const ClassLayout& layout = Layout(kind);
        std::string member = std::string(layout.name) + "." + std::string(layout.members[slot]);
        auto wrong = [&] { return Fail(at, member + " has the wrong type (member type " + std::to_string(type) + ")"); };
        switch (layout.slots[slot]) {
            case Slot::INT32:
            case Slot::BOOLEAN: {
                if (type != BT_PRIMITIVE) return wrong();
                size_t infoAt = pos_;
                uint8_t prim;
                if (!U8(prim, "a primitive type")) return false;
                uint8_t want = layout.slots[slot] == Slot::INT32 ? PT_INT32 : PT_BOOLEAN;
                if (prim != want)
                    return Fail(infoAt, member + " is primitive type " + std::to_string(prim) + ", expected " +
                                            std::to_string(want));
                return true;
            }
            case Slot::RECORD: break;
        }
        // From here on the slot is a RECORD, and each class has just one of those, so the kind
        // alone tells which member it is.
        if (kind == ClassKind::SKIN) return type == BT_STRING ? true : wrong();
        if (kind == ClassKind::LIST) {
            // The backing array: declared as TempSkinData[] (or as object[]).
            if (type == BT_OBJECT_ARRAY) return true;
            if (type != BT_CLASS) return wrong();
            size_t infoAt = pos_;
            std::string_view name;
            int32_t lib;
            if (!Str(name, "a class name") || !I32(lib, "a library id")) return false;
            if (name != SKIN_ARRAY_CLASS)
                return Fail(infoAt, member + " is declared as '" + std::string(name) + "', expected TempSkinData[]");
            // The library id was the last thing read and takes four bytes, so pos_ - 4 is where it
            // starts.
            return Library(lib, pos_ - 4, LIBRARY_SIMPLE_NAME, SKIN_ARRAY_CLASS);
        }
        // PlayerData.currSkinData: a List of TempSkinData, a class of the core library.
        size_t infoAt = pos_;
        std::string_view name;
        if (type == BT_SYSTEM_CLASS) {
            if (!Str(name, "a class name")) return false;
        } else if (type == BT_CLASS) {
            int32_t lib;
            if (!Str(name, "a class name") || !I32(lib, "a library id")) return false;
            if (!Library(lib, pos_ - 4, CORE_LIBRARY_SIMPLE_NAME, "the List")) return false;
        } else {
            return wrong();
        }
        if (!IsListClassName(name))
            return Fail(infoAt, member + " is declared as '" + std::string(name) + "', expected a List of TempSkinData");
        return true;
    }

    // Follows the order of the record: id, name, members, then a library id for the non-system
    // form, then the values. The object is registered only after the description has passed its
    // checks.
    bool ParseClass(uint8_t type, size_t at, int depth, int32_t& id) {
        Object o;
        o.at = at;
        std::string_view name;
        if (!I32(o.id, "a class record") || !Str(name, "a class name")) return false;
        if (name == PLAYER_DATA_CLASS) o.kind = ClassKind::PLAYER_DATA;
        else if (name == SKIN_CLASS) o.kind = ClassKind::SKIN;
        else if (IsListClassName(name)) o.kind = ClassKind::LIST;
        else return Fail(at, "class '" + std::string(name) + "' is not part of a player save");
        // Our own classes come with our library; the List is a system class,
        // written either without a library or with the core library's.
        if (type == RT_SYSTEM_CLASS_WITH_MEMBERS_AND_TYPES && o.kind != ClassKind::LIST)
            return Fail(at, "class " + std::string(name) + " written as a system class");
        if (!ParseMembers(o, at)) return false;
        if (type == RT_CLASS_WITH_MEMBERS_AND_TYPES) {
            size_t libAt = pos_;
            int32_t lib;
            if (!I32(lib, "a library id")) return false;
            // The list is expected from the core library, the other two classes from the game's
            // own.
            std::string_view want = o.kind == ClassKind::LIST ? CORE_LIBRARY_SIMPLE_NAME : LIBRARY_SIMPLE_NAME;
            if (!Library(lib, libAt, want, "class " + std::string(Layout(o.kind).name))) return false;
        }
        return RegisterAndParseValues(std::move(o), depth, id);
    }

    bool ParseClassWithId(size_t at, int depth, int32_t& id) {
        Object o;
        o.at = at;
        int32_t metadataId;
        if (!I32(o.id, "a ClassWithId record") || !I32(metadataId, "a ClassWithId record")) return false;
        // Only classes already registered can be copied from, which is what "earlier" means in the
        // message. The source may itself be a ClassWithId object, as its order was copied in full.
        auto it = byId_.find(metadataId);
        if (it == byId_.end() || objects_[it->second].type != Object::CLASS)
            return Fail(at, "ClassWithId " + std::to_string(o.id) + " takes its members from object " +
                                std::to_string(metadataId) + ", which is not an earlier class record");
        // This reference is used up before RegisterAndParseValues adds to objects_, which could
        // move the vector's elements.
        const Object& meta = objects_[it->second];
        o.kind = meta.kind;
        std::copy(std::begin(meta.order), std::end(meta.order), o.order);
        return RegisterAndParseValues(std::move(o), depth, id);
    }

    // The object is known by its id before its values are read, so that a
    // ClassWithId written inside it can already take its members.
    bool RegisterAndParseValues(Object&& o, int depth, int32_t& id) {
        // id, kind and order are copied out first because Register moves the object away.
        id = o.id;
        ClassKind kind = o.kind;
        uint8_t order[3];
        std::copy(std::begin(o.order), std::end(o.order), order);
        if (!Register(std::move(o))) return false;
        // The index is taken right after registering, while the object is still the last one;
        // objects nested in its values will be added behind it.
        size_t index = objects_.size() - 1;
        const ClassLayout& layout = Layout(kind);
        for (int i = 0; i < 3; ++i) {
            Value v;
            v.at = pos_;
            switch (layout.slots[order[i]]) {
                case Slot::INT32:
                    v.kind = Value::NUMBER;
                    if (!I32(v.v, "a member value")) return false;
                    break;
                case Slot::BOOLEAN: {
                    uint8_t b;
                    if (!U8(b, "a member value")) return false;
                    // Only 0 and 1 are accepted, so a misplaced read is likely to be noticed here
                    // instead of turning into "true".
                    if (b > 1) return Fail(v.at, "boolean value " + std::to_string(b));
                    v.kind = Value::NUMBER;
                    v.v = b;
                    break;
                }
                case Slot::RECORD: {
                    int32_t nulls;
                    // Passing false refuses runs of nulls, so nulls can only be 0 or 1 here and
                    // v.kind alone tells them apart.
                    if (!ParseValue(depth, false, v, nulls)) return false;
                    break;
                }
            }
            // Stored by layout slot, not by file position, so Build can use fixed indices whatever
            // order the file had.
            objects_[index].values[order[i]] = v;  // objects_ may have grown meanwhile
        }
        return true;
    }

    // Reads both array forms. A BinaryArray carries its shape and element type, while an
    // ArraySingleObject has just an id and a length; its elements, like those of a BinaryArray of
    // objects, are checked for type when Build follows them.
    bool ParseArray(uint8_t type, size_t at, int depth, int32_t& id) {
        Object o;
        o.type = Object::ARRAY;
        o.at = at;
        if (!I32(o.id, "an array record")) return false;
        if (type == RT_BINARY_ARRAY) {
            uint8_t arrayType;
            int32_t rank;
            if (!U8(arrayType, "an array record") || !I32(rank, "an array record")) return false;
            if (arrayType != ARRAY_SINGLE || rank != 1)
                return Fail(at, "array of kind " + std::to_string(arrayType) + " and rank " + std::to_string(rank) +
                                    ", expected a single dimension");
            if (!I32(o.length, "an array length")) return false;
            size_t typeAt = pos_;
            uint8_t elemType;
            if (!U8(elemType, "an array element type")) return false;
            if (elemType == BT_CLASS) {
                std::string_view name;
                int32_t lib;
                if (!Str(name, "a class name") || !I32(lib, "a library id")) return false;
                if (name != SKIN_CLASS)
                    return Fail(typeAt, "an array of '" + std::string(name) + "', expected TempSkinData");
                if (!Library(lib, pos_ - 4, LIBRARY_SIMPLE_NAME, SKIN_CLASS)) return false;
            } else if (elemType != BT_OBJECT) {
                return Fail(typeAt, "an array of member type " + std::to_string(elemType) + ", expected TempSkinData");
            }
        } else if (!I32(o.length, "an array length")) {
            return false;
        }
        if (o.length < 0) return Fail(at, "array length " + std::to_string(o.length));
        id = o.id;
        int32_t length = o.length;
        // Length and id were copied out before this line because the object is moved from here.
        if (!Register(std::move(o))) return false;
        size_t index = objects_.size() - 1;
        // No room is made for `length` slots: a run of nulls takes a few
        // bytes whatever its count, and only the filled slots are kept.
        for (int32_t i = 0; i < length;) {
            // For a length of 4 holding one reference and a run of three nulls, the first round
            // stores item 0 and moves i to 1; the second adds 3, and i == 4 ends the loop with a
            // single item kept.
            Value v;
            int32_t nulls;
            if (!ParseValue(depth, true, v, nulls)) return false;
            if (nulls > 0) {
                // Written as a comparison with the slots left because i + nulls could overflow an
                // int32_t.
                if (nulls > length - i)
                    return Fail(v.at, "a run of " + std::to_string(nulls) + " nulls where " +
                                          std::to_string(length - i) + " slots are left");
                i += nulls;
            } else {
                objects_[index].items.emplace_back(i, v);
                ++i;
            }
        }
        return true;
    }

    // The pointer leads into objects_, so it is good only while no more objects are registered.
    const Object* Find(int32_t id) const {
        auto it = byId_.find(id);
        return it == byId_.end() ? nullptr : &objects_[it->second];
    }

    // Even references the game does not follow must land somewhere, as they
    // must for the .NET reader.
    bool CheckReferences() {
        // Nulls and numbers pass untouched; only references are looked up.
        auto check = [&](const Value& v) {
            if (v.kind != Value::REF || Find(v.v)) return true;
            return Fail(v.at, "reference to object " + std::to_string(v.v) + ", which is not in the file");
        };
        for (const Object& o : objects_) {
            for (const Value& v : o.values)
                if (!check(v)) return false;
            for (const auto& item : o.items)
                if (!check(item.second)) return false;
        }
        return true;
    }

    // The object a reference in `owner`'s member leads to, of the type wanted.
    const Object* Follow(const Value& v, Object::Type type, ClassKind kind, const std::string& member) {
        // Reached with a null when a list entry is empty in a way the caller did not rule out; the
        // callers handle the nulls they allow before calling.
        if (v.kind != Value::REF) {
            Fail(v.at, member + " is null");
            return nullptr;
        }
        // Comes before the type check, so a currSkinData that points back at the PlayerData is
        // reported as a cycle, not as an object of the wrong type.
        for (int32_t id : resolving_)
            if (id == v.v) {
                Fail(v.at, member + " refers back to object " + std::to_string(v.v) + ": a reference cycle");
                return nullptr;
            }
        const Object* o = Find(v.v);
        if (!o) {
            Fail(v.at, member + " refers to object " + std::to_string(v.v) + ", which is not in the file");
            return nullptr;
        }
        if (o->type != type || (type == Object::CLASS && o->kind != kind)) {
            // A throwaway object, made so that Describe can phrase the wanted type the same way as
            // the found one. kind counts only when a class is wanted.
            Object want;
            want.type = type;
            want.kind = kind;
            Fail(v.at, member + " refers to object " + std::to_string(v.v) + ", " + Describe(*o) + ", not " +
                           Describe(want));
            return nullptr;
        }
        return o;
    }

    // Walks root, list, array, skins and names in that order, using the fixed slots of the
    // ClassLayouts. Objects that are parsed but not reached from the root are ignored.
    bool Build(PlayerData& out) {
        const Object* root = Find(rootId_);
        if (!root) return Fail(0, "the root object " + std::to_string(rootId_) + " is not in the file");
        if (root->type != Object::CLASS || root->kind != ClassKind::PLAYER_DATA)
            return Fail(root->at, "the root object is " + Describe(*root) + ", not a PlayerData");
        // Filled on the side and moved to out only at a successful return, so an error halfway
        // through the list leaves out as it was.
        PlayerData result;
        result.currStage = root->values[0].v;
        result.currCoin = root->values[1].v;
        resolving_ = {root->id};
        const Value& listRef = root->values[2];
        // A null list is a player who owns nothing yet.
        if (listRef.kind == Value::NUL) {
            out = std::move(result);
            return true;
        }
        const Object* list = Follow(listRef, Object::CLASS, ClassKind::LIST, "PlayerData.currSkinData");
        if (!list) return false;
        resolving_.push_back(list->id);
        int32_t size = list->values[1].v;
        if (size < 0) return Fail(list->values[1].at, "the list's _size is " + std::to_string(size));
        const Value& itemsRef = list->values[0];
        // A list without a backing array is accepted only as an empty one.
        if (itemsRef.kind == Value::NUL) {
            if (size != 0) return Fail(itemsRef.at, "the list has no array but a _size of " + std::to_string(size));
            out = std::move(result);
            return true;
        }
        const Object* items = Follow(itemsRef, Object::ARRAY, ClassKind::SKIN, "the list's _items");
        if (!items) return false;
        // _size counts the entries in use and the array's length its capacity, so 3 of 4 slots is
        // fine and 5 of 4 is not.
        if (size > items->length)
            return Fail(list->values[1].at, "the list's _size " + std::to_string(size) + " is more than its array's " +
                                                std::to_string(items->length) + " slots");
        resolving_.push_back(items->id);
        // The first `size` slots are the list; the rest is spare capacity.
        // Entries may share a skin and skins may share a name, so the names'
        // total is held to what a file could hold, not to what it holds.
        int32_t filled = 0;
        size_t nameBytes = 0;
        for (const auto& [index, v] : items->items) {
            // Items are in index order, so the first one in the spare part ends the walk; whatever
            // it refers to is not looked at.
            if (index >= size) break;
            // Nulls are not stored, so a gap in the indices is a null entry. With a size of 3 and
            // items at 0 and 2, the second item meets filled == 1, and entry 1 is reported as
            // null.
            if (index != filled)
                return Fail(items->at, "list entry " + std::to_string(filled) + " (of " + std::to_string(size) +
                                           ") is null");
            ++filled;
            const Object* skin = Follow(v, Object::CLASS, ClassKind::SKIN, "list entry " + std::to_string(index));
            if (!skin) return false;
            TempSkinData t;
            t.skinIdx = skin->values[0].v;
            t.hasCustomTrail = skin->values[2].v != 0;
            const Value& nameRef = skin->values[1];
            if (nameRef.kind == Value::REF) {  // a null name reads as an empty one
                // The skin is on the path only while its name is followed. Left there, it would
                // make a later entry that shares the same skin look like a cycle, which is why the
                // pop comes before the result is tested.
                resolving_.push_back(skin->id);
                const Object* name = Follow(nameRef, Object::STRING, ClassKind::SKIN, "TempSkinData.skinName");
                resolving_.pop_back();
                if (!name) return false;
                // Counted per entry, not per string: 1000 entries sharing one name of 2000 bytes
                // would need 2,000,000 bytes, above the limit of 1,048,576, though the file holds
                // the name once.
                nameBytes += name->text.size();
                if (nameBytes > MAX_SAVE_BYTES)
                    return Fail(nameRef.at, "the skins' names add up to more than " + std::to_string(MAX_SAVE_BYTES) +
                                                " bytes");
                // Copied here because text is only a view into the input buffer.
                t.skinName = std::string(name->text);
            }
            result.currSkinData.push_back(std::move(t));
        }
        // Catches nulls at the end, which the loop cannot see: with a size of 3 and items at 0 and
        // 1 only, filled stops at 2 and entry 2 is reported.
        if (filled != size)
            return Fail(items->at, "list entry " + std::to_string(filled) + " (of " + std::to_string(size) + ") is null");
        out = std::move(result);
        return true;
    }
};

}  // namespace

// Returns true with out filled, or false with a message in error; error is not written on success.
// The data has to stay in place only for the length of the call, since the result holds copies of
// the names.
bool ReadPlayerData(const uint8_t* data, size_t size, PlayerData& out, std::string& error) {
    if (!data && size > 0) {
        error = "no data";
        return false;
    }
    // Stands in for a null pointer when size is 0, so the reader always has a real address to work
    // from. It is not read: the header's first byte already fails with "the file ends inside the
    // serialization header".
    static const uint8_t empty = 0;
    try {
        SaveReader reader(data ? data : &empty, size);
        if (reader.Read(out)) return true;
        // Copied out while the reader still exists, as it ends with the try block.
        error = reader.error;
    } catch (const std::bad_alloc&) {  // only a file near the size limit, on a machine short of memory
        error = "out of memory reading " + std::to_string(size) + " bytes";
    }
    return false;
}

}  // namespace plimo
