// Status words of storage requests. 0 is success; the failure codes are those
// the allocation failure report (ALLERR) turns into its numbered messages.
#pragma once

namespace quor {

inline constexpr int ALLOC_OK = 0;
// Asking for storage that is already held: reported as message 316.
inline constexpr int ALLOC_ALREADY_ALLOCATED = 151;
// The system could not supply the storage: reported as message 324.
inline constexpr int ALLOC_OUT_OF_MEMORY = 6018;
// Dimensions that cannot be allocated (negative, or too large to address): message 317.
inline constexpr int ALLOC_BAD_DIMENSIONS = 6317;
// Releasing storage that is not held: reported as message 319.
inline constexpr int ALLOC_NOT_ALLOCATED = 6319;
// Any other storage failure: reported as message 325.
inline constexpr int ALLOC_OTHER = 6325;

}  // namespace quor
