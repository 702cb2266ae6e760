/*
 * Turns the status of a failed allocation or release into a message number and builds the two
 * report lines that ALLERR shows. The number is worked out first and then selects the text.
 */
#include "matrix/allerr.h"

#include "core/alloc_status.h"
#include "platform/number_text.h"

namespace quor {

// Statuses 6316 to 6325 lose 6000, so 6318 gives 318; 6700 lies outside that range and has its own
// case.
int allerr_message_number(int ISTAT) {
    if (ISTAT == ALLOC_ALREADY_ALLOCATED) return 316;
    if (ISTAT == ALLOC_OUT_OF_MEMORY) return 324;
    if (ISTAT >= 6316 && ISTAT <= 6325) return ISTAT - 6000;
    if (ISTAT == 6700) return 323;
    // Every other status, also those above 6325, is a miscellaneous failure.
    return 325;
}

namespace {
// 320, 321 and 322 can arrive from statuses 6320 to 6322 and have no text of their own, so they
// take the default.
const char* allocation_text(int number) {
    switch (number) {
        case 316: return "An attempt was made to reallocate  an already allocated array.";
        case 317: return "An error in allocatable array dimensions occured.";
        case 318: return "An attempt was made to allocate a non-HUGE array to > 64K.";
        case 319: return "An attempt was made to deallocate a non-allocated array.";
        case 323: return "Allocation lead to unexpected heap error.";
        case 324: return "Out of heap space to allocate array.";
        case 325: return "Miscellaneous memory management error.";
        default: return "Miscellaneous Error.";
    }
}
}  // namespace

std::string allerr_error_line(int ISTAT) {
    int number = allerr_message_number(ISTAT);
    return " ERROR #" + fmt_int(number, 3) + ": " + pad_right(allocation_text(number), 80);
}

std::string allerr_routine_line(std::string_view ROUTINE) {
    // The cut comes before the trimming, so a blank left at the end by the cut is removed too. A
    // name of blanks only becomes empty.
    ROUTINE = ROUTINE.substr(0, 20);  // the operation name is a 20-character text
    std::size_t n = ROUTINE.size();
    while (n > 0 && ROUTINE[n - 1] == ' ') --n;
    return ff("Routine ", ROUTINE.substr(0, n), " may be ", "skipped or impaired.");
}

}  // namespace quor
