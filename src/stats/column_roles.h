// The columns of a design matrix that have a role of their own.
//
// A design carries, besides the columns whose coefficients are estimated,
// columns that the fitters read in another way: the intercept (a coefficient,
// but never tested for spread), the response, the parameter column, the
// fixed part (an offset) and the frequencies. The design builder records
// where it put them and every step that removes or inserts columns moves the
// numbers with their columns, so that a column is known by its role, never
// by its position. 0 means the design has no such column.
#pragma once

namespace quor {

struct ColumnRoles {
    int intercept = 0;
    int IRT = 0;
    int IPAR = 0;
    int IFIX = 0;
    int IFRQ = 0;

    // Whether column j has one of the roles.
    bool has_role(int j) const {
        return j > 0 && (j == intercept || j == IRT || j == IPAR || j == IFIX || j == IFRQ);
    }
    // The highest column with a role (0 for none).
    int last() const {
        int m = intercept;
        for (int c : {IRT, IPAR, IFIX, IFRQ})
            if (c > m) m = c;
        return m;
    }
    // Column j was removed: the later columns moved one place left.
    void removed(int j) {
        for (int* c : {&intercept, &IRT, &IPAR, &IFIX, &IFRQ})
            if (*c > j) --*c;
    }
    // A column was opened at j: columns j and later moved one place right.
    void inserted(int j) {
        for (int* c : {&intercept, &IRT, &IPAR, &IFIX, &IFRQ})
            if (*c >= j) ++*c;
    }
};

}  // namespace quor
