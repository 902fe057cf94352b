/*
 * Turns the JSON text of one skin record into a SkinData, building it in a local copy that reaches
 * the caller only when the reader reports no error.
 */
#include "progression/SkinData.h"

#include "host/FieldReader.h"

namespace plimo {

bool ParseSkinRecord(const std::string& text, const std::string& file, int skin, SkinData& out, std::string& error) {
    host::FieldReader f(file);
    nlohmann::json j;
    SkinData d;
    d.skinIdx = -1;
    // The chain stops at the first read that returns false, so the numbers are compared only after
    // all fields were read. A skinIdx of 5 passes the range 0 to 27 but fails when `skin` is 7.
    if (f.ParseObject(text, j) && f.KnownFields(j, "", {"skinIdx", "skinName", "hasCustomTrail"}) &&
        f.Whole(j, "", "skinIdx", d.skinIdx, 0, SKIN_RECORD_COUNT - 1, true) &&
        f.String(j, "", "skinName", d.skinName, 64, true) && f.Bool(j, "", "hasCustomTrail", d.hasCustomTrail) &&
        d.skinIdx != skin)
        f.Fail("skinIdx", std::to_string(d.skinIdx) + " is not this record's skin (" + std::to_string(skin) + ")");
    if (!f.Ok()) {
        error = f.Error();
        return false;
    }
    out = d;
    return true;
}

}  // namespace plimo
