#pragma once
// What the reader and the writer of the save file share: the names written
// into every save and the MS-NRBF record and member types they use. Only the
// save file's own sources include this.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace plimo::save_format {

// The names inside every save. They are part of the file forever: changing
// one makes every existing save unreadable. They are the names the game's C#
// build gave its classes and its script library.
constexpr std::string_view LIBRARY_NAME = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
constexpr std::string_view LIBRARY_SIMPLE_NAME = "Assembly-CSharp";
constexpr std::string_view CORE_LIBRARY_SIMPLE_NAME = "mscorlib";
constexpr std::string_view PLAYER_DATA_CLASS = "PlayerData";
constexpr std::string_view SKIN_CLASS = "TempSkinData";
constexpr std::string_view SKIN_ARRAY_CLASS = "TempSkinData[]";
constexpr std::string_view LIST_CLASS_HEAD = "System.Collections.Generic.List`1[[TempSkinData, ";

// A save is a few hundred bytes; anything this big is not one of ours.
constexpr size_t MAX_SAVE_BYTES = 1 << 20;

// MS-NRBF record types.
enum RecordType : uint8_t {
    RT_HEADER = 0,
    RT_CLASS_WITH_ID = 1,
    RT_SYSTEM_CLASS_WITH_MEMBERS = 2,
    RT_CLASS_WITH_MEMBERS = 3,
    RT_SYSTEM_CLASS_WITH_MEMBERS_AND_TYPES = 4,
    RT_CLASS_WITH_MEMBERS_AND_TYPES = 5,
    RT_OBJECT_STRING = 6,
    RT_BINARY_ARRAY = 7,
    RT_MEMBER_PRIMITIVE_TYPED = 8,
    RT_MEMBER_REFERENCE = 9,
    RT_OBJECT_NULL = 10,
    RT_MESSAGE_END = 11,
    RT_LIBRARY = 12,
    RT_OBJECT_NULL_MULTIPLE_256 = 13,
    RT_OBJECT_NULL_MULTIPLE = 14,
    RT_ARRAY_SINGLE_PRIMITIVE = 15,
    RT_ARRAY_SINGLE_OBJECT = 16,
    RT_ARRAY_SINGLE_STRING = 17,
    RT_METHOD_CALL = 21,
    RT_METHOD_RETURN = 22,
};

// MS-NRBF member types (BinaryTypeEnumeration) and the primitives we use.
enum BinaryType : uint8_t {
    BT_PRIMITIVE = 0, BT_STRING = 1, BT_OBJECT = 2, BT_SYSTEM_CLASS = 3, BT_CLASS = 4,
    BT_OBJECT_ARRAY = 5, BT_STRING_ARRAY = 6, BT_PRIMITIVE_ARRAY = 7,
};
enum PrimitiveType : uint8_t { PT_BOOLEAN = 1, PT_INT32 = 8 };
constexpr uint8_t ARRAY_SINGLE = 0;  // BinaryArrayTypeEnumeration: one dimension, from 0

inline std::string ListClassName() {
    return std::string(LIST_CLASS_HEAD) + std::string(LIBRARY_NAME) + "]]";
}

// Which of our three classes a class record describes.
enum class ClassKind : uint8_t { PLAYER_DATA, SKIN, LIST };
// How a member's value is stored after the record's header.
enum class Slot : uint8_t { INT32, BOOLEAN, RECORD };

struct ClassLayout {
    ClassKind kind;
    std::string_view name;
    std::string_view members[3];
    Slot slots[3];
};
// Members in the order our writer puts them; a reader matches them by name.
constexpr ClassLayout PLAYER_DATA_LAYOUT{ClassKind::PLAYER_DATA, PLAYER_DATA_CLASS,
    {"currStage", "currCoin", "currSkinData"}, {Slot::INT32, Slot::INT32, Slot::RECORD}};
constexpr ClassLayout SKIN_LAYOUT{ClassKind::SKIN, SKIN_CLASS,
    {"skinIdx", "skinName", "hasCustomTrail"}, {Slot::INT32, Slot::RECORD, Slot::BOOLEAN}};
constexpr ClassLayout LIST_LAYOUT{ClassKind::LIST, "List<TempSkinData>",
    {"_items", "_size", "_version"}, {Slot::RECORD, Slot::INT32, Slot::INT32}};

inline const ClassLayout& Layout(ClassKind k) {
    switch (k) {
        case ClassKind::PLAYER_DATA: return PLAYER_DATA_LAYOUT;
        case ClassKind::SKIN: return SKIN_LAYOUT;
        case ClassKind::LIST: return LIST_LAYOUT;
    }
    return PLAYER_DATA_LAYOUT;
}

}  // namespace plimo::save_format
