// Writing a save: the records, object ids and list capacity exactly as
// BinaryFormatter writes them for the same PlayerData, byte for byte.

#include <utility>

#include "progression/SaveFile.h"
#include "progression/SaveFormat.h"

namespace plimo {
namespace {

using namespace save_format;

class ByteWriter {
public:
    void U8(uint8_t v) { bytes.push_back(v); }
    void I32(int32_t v) {
        auto u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(u >> (8 * i)));
    }
    // LengthPrefixedString: the UTF-8 length in 7-bit groups, low first.
    void Str(std::string_view s) {
        size_t n = s.size();
        do {
            auto c = static_cast<uint8_t>(n & 0x7F);
            n >>= 7;
            U8(n ? c | 0x80 : c);
        } while (n);
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
    std::vector<uint8_t> bytes;
};

// The capacity a .NET List reaches by Add calls: 0, then 4, doubling.
int32_t ListCapacity(size_t count) {
    if (count == 0) return 0;
    size_t cap = 4;
    while (cap < count) cap *= 2;
    // .NET caps an array's length just under 2^31.
    return cap > 0x7FEFFFFF ? 0x7FEFFFFF : static_cast<int32_t>(cap);
}

// A run of unused slots is one record, the smallest that holds the count.
void WriteNullRun(ByteWriter& w, int32_t n) {
    if (n <= 0) return;
    if (n == 1) {
        w.U8(RT_OBJECT_NULL);
    } else if (n < 256) {
        w.U8(RT_OBJECT_NULL_MULTIPLE_256);
        w.U8(static_cast<uint8_t>(n));
    } else {
        w.U8(RT_OBJECT_NULL_MULTIPLE);
        w.I32(n);
    }
}

}  // namespace

std::vector<uint8_t> WritePlayerData(const PlayerData& data) {
    // Object ids in the order BinaryFormatter hands them out: the root, the
    // library, then objects as they are first met (the list, its array, each
    // skin when the array is written), and strings as they are written.
    constexpr int32_t ROOT_ID = 1, LIBRARY_ID = 2, LIST_ID = 3, ARRAY_ID = 4, FIRST_SKIN_ID = 5;
    const auto count = static_cast<int32_t>(data.currSkinData.size());
    const int32_t capacity = ListCapacity(data.currSkinData.size());
    const std::string listName = ListClassName();

    ByteWriter w;
    w.U8(RT_HEADER);
    w.I32(ROOT_ID);
    w.I32(-1);  // header id: no header objects
    w.I32(1);   // format 1.0
    w.I32(0);

    w.U8(RT_LIBRARY);
    w.I32(LIBRARY_ID);
    w.Str(LIBRARY_NAME);

    w.U8(RT_CLASS_WITH_MEMBERS_AND_TYPES);
    w.I32(ROOT_ID);
    w.Str(PLAYER_DATA_CLASS);
    w.I32(3);
    for (auto m : PLAYER_DATA_LAYOUT.members) w.Str(m);
    w.U8(BT_PRIMITIVE);
    w.U8(BT_PRIMITIVE);
    w.U8(BT_SYSTEM_CLASS);
    w.U8(PT_INT32);
    w.U8(PT_INT32);
    w.Str(listName);
    w.I32(LIBRARY_ID);
    w.I32(data.currStage);
    w.I32(data.currCoin);
    w.U8(RT_MEMBER_REFERENCE);
    w.I32(LIST_ID);

    w.U8(RT_SYSTEM_CLASS_WITH_MEMBERS_AND_TYPES);
    w.I32(LIST_ID);
    w.Str(listName);
    w.I32(3);
    for (auto m : LIST_LAYOUT.members) w.Str(m);
    w.U8(BT_CLASS);
    w.U8(BT_PRIMITIVE);
    w.U8(BT_PRIMITIVE);
    w.Str(SKIN_ARRAY_CLASS);
    w.I32(LIBRARY_ID);
    w.U8(PT_INT32);
    w.U8(PT_INT32);
    w.U8(RT_MEMBER_REFERENCE);
    w.I32(ARRAY_ID);
    w.I32(count);  // _size
    w.I32(count);  // _version: one Add per skin

    w.U8(RT_BINARY_ARRAY);
    w.I32(ARRAY_ID);
    w.U8(ARRAY_SINGLE);
    w.I32(1);  // rank
    w.I32(capacity);
    w.U8(BT_CLASS);
    w.Str(SKIN_CLASS);
    w.I32(LIBRARY_ID);
    for (int32_t i = 0; i < count; ++i) {
        w.U8(RT_MEMBER_REFERENCE);
        w.I32(FIRST_SKIN_ID + i);
    }
    WriteNullRun(w, capacity - count);

    // Each name is its own string, as the game's skins each made theirs:
    // BinaryFormatter shares a string only when it is the same instance.
    int32_t stringId = FIRST_SKIN_ID + count;
    for (int32_t i = 0; i < count; ++i) {
        const TempSkinData& s = data.currSkinData[static_cast<size_t>(i)];
        if (i == 0) {
            w.U8(RT_CLASS_WITH_MEMBERS_AND_TYPES);
            w.I32(FIRST_SKIN_ID);
            w.Str(SKIN_CLASS);
            w.I32(3);
            for (auto m : SKIN_LAYOUT.members) w.Str(m);
            w.U8(BT_PRIMITIVE);
            w.U8(BT_STRING);
            w.U8(BT_PRIMITIVE);
            w.U8(PT_INT32);
            w.U8(PT_BOOLEAN);
            w.I32(LIBRARY_ID);
        } else {
            w.U8(RT_CLASS_WITH_ID);
            w.I32(FIRST_SKIN_ID + i);
            w.I32(FIRST_SKIN_ID);
        }
        w.I32(s.skinIdx);
        w.U8(RT_OBJECT_STRING);
        w.I32(stringId++);
        w.Str(s.skinName);
        w.U8(s.hasCustomTrail ? 1 : 0);
    }

    w.U8(RT_MESSAGE_END);
    return std::move(w.bytes);
}

}  // namespace plimo
