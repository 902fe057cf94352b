/*
 * Turns JSON text into a PlayTuning by walking the tables TUNING_FIELDS and TUNING_COLORS, so a
 * new value needs an entry there to be read or recognised. Parse starts from the struct's built-in
 * values, logs names the tables lack, then overwrites value by value. Load falls back to the same
 * built-in values when the file can't be read.
 */
#include "app/PlayTuning.h"

#include "host/FieldReader.h"
#include "host/Log.h"

namespace plimo {

PlayTuning PlayTuning::Load(const std::string& path) {
    std::string text, why;
    if (!host::ReadContentFile(path, text, why)) {
        host::Log("Tuning: ", path, ": ", why, "; using built-in values.");
        return PlayTuning{};
    }
    return Parse(text, path);
}

PlayTuning PlayTuning::Parse(const std::string& text, const std::string& file) {
    PlayTuning t;
    host::FieldReader f(file);
    nlohmann::json j;
    if (!f.ParseObject(text, j)) {
        host::Log("Tuning: ", f.Error(), "; using built-in values.");
        return t;
    }
    // A misspelt name would silently keep the built-in value: say so.
    for (auto g = j.begin(); g != j.end(); ++g) {
        // "about" passes at both levels without a log line, and its content is never used.
        bool known = g.key() == "about";
        for (const TuningField& field : TUNING_FIELDS) known = known || g.key() == field.group;
        for (const TuningColor& field : TUNING_COLORS) known = known || g.key() == field.group;
        if (!known) host::Log("Tuning: ", file, ": ", g.key(), ": unknown field; ignored.");
        if (!known || !g->is_object()) continue;
        for (auto k = g->begin(); k != g->end(); ++k) {
            bool knownKey = k.key() == "about";
            // Group and key must match in the same entry: "size" is known under "egg" and "fish",
            // but logged under "frog".
            for (const TuningField& field : TUNING_FIELDS)
                knownKey = knownKey || (g.key() == field.group && k.key() == field.key);
            for (const TuningColor& field : TUNING_COLORS)
                knownKey = knownKey || (g.key() == field.group && k.key() == field.key);
            if (!knownKey) host::Log("Tuning: ", file, ": ", g.key(), ".", k.key(), ": unknown field; ignored.");
        }
    }
    // Each value stands alone: a bad one keeps its built-in value, the others still count.
    for (const TuningField& field : TUNING_FIELDS) {
        f.Clear();
        const nlohmann::json* group = host::FieldReader::Find(j, field.group);
        if (!group) continue;
        // A reference into t, still holding the built-in value here: a frog mass of 9 lies outside
        // 0.25 to 4, so the log reports keeping 1.
        float& dst = t.*field.member;
        if (!f.Number(*group, field.group, field.key, dst, field.lo, field.hi))
            host::Log("Tuning: ", f.Error(), "; keeping ", dst, ".");
    }
    for (const TuningColor& field : TUNING_COLORS) {
        f.Clear();
        const nlohmann::json* group = host::FieldReader::Find(j, field.group);
        // A colour left out of the file is no error, so it is skipped before String could log one.
        if (!group || !host::FieldReader::Find(*group, field.key)) continue;
        std::string text;
        // Parsed into a local first, so t changes only once the whole colour has been accepted.
        host::Color c;
        if (!f.String(*group, field.group, field.key, text, 16))
            host::Log("Tuning: ", f.Error(), "; keeping the built-in colour.");
        else if (!host::Color::Parse(text, c))
            host::Log("Tuning: ", file, ": ", field.group, ".", field.key, ": \"", text,
                      "\" is not a colour such as \"#8fd3f8\"; keeping the built-in colour.");
        else
            t.*field.member = c;
    }
    return t;
}

}  // namespace plimo
