// Short vectors of small integers packed into one integer and back: 0/1 flags
// as a base-2 number, decimal digits as a decimal number, and levels as the
// cell number of a table with given numbers of levels (a mixed-radix number).
// They serve as codes of response patterns.
//
// IN holds entries 1..N; HIGH(j) is the number of levels of position j (only
// HIGH(2..N) enter the arithmetic). No routine reads or writes past the room
// of the vectors it is given: an N beyond the room of IN (or of HIGH) counts
// as that room. The packing routines accept any entries and compute their
// sums in 32-bit arithmetic that wraps around (an entry of 2 in IPACK counts
// twice its place value). Nothing is kept, written or reported.
#pragma once

#include <cstdint>

#include "core/mat.h"

namespace quor {

// The sum of IN(i) * 2^(N-i): IN(1) most significant.
std::int32_t IPACK(VecRef<const std::int32_t> IN, int N);
// The sum of IN(i) * 2^(i-1): IN(1) least significant.
std::int32_t LPACK(VecRef<const std::int32_t> IN, int N);
// The inverse of IPACK: IN(1..N) = the N base-2 digits of IVAL, most
// significant first. Each position takes 1 while the remaining value reaches
// its power, so a value beyond 2^N - 1 gives ones where it overflows and a
// negative value gives all zeros.
void UNPACK(std::int32_t IVAL, VecRef<std::int32_t> IN, int N);
// The inverse of LPACK: the digits of UNPACK in reverse order (least
// significant first). Any N, not only up to 20.
void LNPACK(std::int32_t IVAL, VecRef<std::int32_t> IN, int N);

// The sum of IN(i) * 10^(N-i): IN(1) most significant.
std::int32_t TENPACK(VecRef<const std::int32_t> IN, int N);
// The sum of IN(i) * 10^(i-1): IN(1) least significant.
std::int32_t RTENPACK(VecRef<const std::int32_t> IN, int N);
// The inverse of TENPACK: IN(1..N) = the N decimal digits of IVAL, most
// significant first (the first takes whatever lies above 10^(N-1); the
// digits of a negative value are negative).
void UNTENPAK(std::int32_t IVAL, VecRef<std::int32_t> IN, int N);

// The 1-based cell number of the levels IN(1..N), IN(1) most significant:
// 1 + the sum of (IN(i) - 1) * HIGH(i+1) * ... * HIGH(N).
std::int32_t POLYPACK(VecRef<const std::int32_t> IN, int N, VecRef<const std::int32_t> HIGH);
// The inverse of POLYPACK: IN(1..N) = the levels of cell ICELL. A cell beyond
// the table runs over into the first level (13 of a 3 x 4 table gives 4, 1).
// A position whose later dimensions multiply to 0 (a HIGH of 0) reads level 1.
void UNPOLY(std::int32_t ICELL, VecRef<std::int32_t> IN, int N, VecRef<const std::int32_t> HIGH);

}  // namespace quor
