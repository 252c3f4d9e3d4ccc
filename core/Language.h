// The interface language and the one rule that reads it from the setting record.
#pragma once

#include <cstdint>

namespace sv {

enum class Language { German, English };

// The record's `Sprache`: 2 is English; 1, and anything a damaged or foreign file may hold,
// German (the window stores 1 for it the first time it applies its texts).
constexpr Language LanguageOf(int32_t sprache) { return sprache == 2 ? Language::English : Language::German; }
// The places that test `Sprache` themselves (the welcome page's documents and mail link, the
// value labels, the sounds' descriptions) read it the other way round: 1 is German, anything
// else English. Both readings agree on 1 and 2, which is all the window ever stores.
constexpr Language LanguageOfOwnTest(int32_t sprache) { return sprache == 1 ? Language::German : Language::English; }
// The value the record stores for a language.
constexpr int32_t SpracheOf(Language language) { return language == Language::English ? 2 : 1; }

}  // namespace sv
