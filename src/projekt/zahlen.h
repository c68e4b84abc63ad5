#pragma once
// Number conversions the file formats rely on.

#include <QString>
#include <cstdint>
#include <optional>

namespace projekt {

// A decimal value converted to a whole number: halves go to the even neighbour
// (2.5 -> 2, 3.5 -> 4). std::nullopt when the value does not fit [min, max] or is not finite.
std::optional<std::int64_t> runden_gerade(double wert, std::int64_t min, std::int64_t max);
std::optional<std::int16_t> zu_int16(double wert);
std::optional<std::uint8_t> zu_byte(double wert);
std::optional<std::int32_t> zu_int32(double wert);

// Format pattern "0", "00", "0.0", "00.000": halves away from zero, a point as separator.
// komma = true writes a decimal comma instead.
QString formatieren(double wert, int ganzstellen, int nachkommastellen, bool komma = false);

}  // namespace projekt
