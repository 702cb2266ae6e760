// The error state of the numerical library's stand-ins: each routine sets the
// code of its last call (0 when it succeeded), and IERCD reads it back, as the
// callers of the scaling and tetrachoric routines do after every call.
#pragma once

namespace quor {

// The codes the stand-ins set.
inline constexpr int LIB_OK = 0;
inline constexpr int LIB_BAD_SIZE = 1;           // a count or a declared size the routine cannot take
inline constexpr int LIB_BAD_VALUE = 2;          // an input value that is negative, infinite or not a number
inline constexpr int LIB_NO_INFORMATION = 3;     // the data determine no result (no spread, an empty margin)
inline constexpr int LIB_NUMERICAL_FAILURE = 4;  // a decomposition or a root search that did not succeed

class LibraryStatus {
public:
    // The error code of the last call; greater than 0 when it failed.
    int IERCD() const { return code_; }
    void set(int code) { code_ = code; }

private:
    int code_ = LIB_OK;
};

}  // namespace quor
