#pragma once
// The interface languages by number: the language list's buttons are in this
// order and "UserLanguage" stores the number. The texts know each language by
// the member's name (host::Localization::LANGUAGES, in the same order).

namespace plimo {

enum class LANGUAGE_TYPE {
    ENGLISH = 0, KOREAN = 1, JAPANESE = 2, S_CHINESE = 3, T_CHINESE = 4, FRENCH = 5,
    SPANISH = 6, PORTUGUESE = 7, GERMAN = 8, ITALIAN = 9, RUSSIAN = 10, NONE = 11
};

}  // namespace plimo
