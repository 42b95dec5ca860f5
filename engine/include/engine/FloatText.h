#pragma once
// Floats as text for stored data: the shortest decimal that reads back to the same value, and a strict reader.
// The standard's float to_chars / from_chars are used where the library has them; older libraries (the browser
// toolchain's) get a fallback on snprintf / strtof that writes text the standard reader takes and reads every
// text the standard writer makes.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The float's bits and back (std::bit_cast where the library has it).
std::uint32_t FloatBits(float f);
float FloatFromBits(std::uint32_t bits);

// Appends the shortest decimal of a finite or infinite float ("1.5", "1e+30", "-inf"). NaN is the caller's case.
void AppendShortestFloat(std::string& out, float f);
// The whole of `text` as a decimal float ([-]digits[.digits][e[+-]digits], or inf / infinity / nan in any case),
// as std::from_chars reads it; false for anything else, an empty text, or a value out of the float's range.
bool ParseFloatText(std::string_view text, float& out);

// The same for doubles.
void AppendShortestDouble(std::string& out, double d);
bool ParseDoubleText(std::string_view text, double& out);

namespace fallback {
// The snprintf / strtof forms, built everywhere so that tests hold them to the standard ones.
void AppendShortestFloat(std::string& out, float f);
bool ParseFloatText(std::string_view text, float& out);
void AppendShortestDouble(std::string& out, double d);
bool ParseDoubleText(std::string_view text, double& out);
}  // namespace fallback

}  // namespace engine
