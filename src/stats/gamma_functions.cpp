#include "stats/gamma_functions.h"

#include <cmath>

namespace quor {

namespace {

// Half the logarithm of 2 pi, as a 32-bit constant.
constexpr float HALF_LN_2PI = 0.9189385f;
// The accuracy and the overflow bound of the incomplete gamma ratio.
constexpr float ACU = 1.0e-8f;
constexpr float OFLO = 1.0e30f;

float f32(double v) { return static_cast<float>(v); }

}  // namespace

float ALG(float X, int& IFAULT) {
    IFAULT = 2;
    if (X <= 0.0f) return 0.0f;
    IFAULT = 0;
    double y = X;
    double f = 0.0;
    if (y < 7.0) {
        // X (X + 1) ... (X + k - 1) with the smallest k that brings X + k to 7;
        // the counter and the sums X + k are single precision.
        double product = 1.0;
        float k = 0.0f;
        do {
            product *= static_cast<double>(X + k);
            k += 1.0f;
        } while (X + k < 7.0f);
        f = -std::log(product);
        y = static_cast<double>(X + k);
    }
    const float z = f32(1.0 / (y * y));
    const double zd = z;
    float t = f32((y - 0.5) * std::log(y) + f - y + static_cast<double>(HALF_LN_2PI));
    t = f32(t + 1.0 / (12.0 * y) - zd / (360.0 * y));
    const float z3 = z * z * z;
    return f32(t + zd * zd / (1260.0 * y) - static_cast<double>(z3) / (1680.0 * y));
}

namespace {

// The series. A shape beyond 2^24 can freeze the single-precision counter;
// when the term then stops changing as well the sum can never end, and the
// call fails with fault 3 instead of looping for ever.
float gamain_series(double X, float P, float factor, int& IFAULT) {
    float sum = 1.0f, term = 1.0f, r = P;
    do {
        const float r0 = r, term0 = term;
        r += 1.0f;
        term = f32(term * X / r);
        sum += term;
        if (r == r0 && term == term0 && term > ACU) {
            IFAULT = 3;
            return 0.0f;
        }
    } while (term > ACU);
    return sum * factor / P;
}

// The continued fraction; the result uses the estimate before the last one.
// For an upper limit far beyond 1e9 the recurrence can overflow single
// precision; once its numerators have, no estimate can settle any more. The
// result is then 1 when the factor is 0 (as it would be for any finite
// estimate), otherwise the call fails with fault 3.
float gamain_fraction(double X, float P, float factor, int& IFAULT) {
    float a = 1.0f - P;
    float b = f32(a + X + 1.0);
    float term = 0.0f;
    float PN[7];  // PN[1..6]
    PN[1] = 1.0f;
    PN[2] = f32(X);
    PN[3] = f32(X + 1.0);
    PN[4] = f32(X * b);
    float g = PN[3] / PN[4];
    for (;;) {
        a += 1.0f;
        b += 2.0f;
        term += 1.0f;
        const float an = a * term;
        PN[5] = b * PN[3] - an * PN[1];
        PN[6] = b * PN[4] - an * PN[2];
        if (PN[6] != 0.0f) {
            const float r = PN[5] / PN[6];
            const float d = std::fabs(g - r);
            if (d <= ACU && d <= ACU * r) return 1.0f - factor * g;
            g = r;
        }
        // Once the numerators overflow they stay infinite or not a number,
        // and no later estimate can settle.
        if (!std::isfinite(PN[5])) {
            if (factor == 0.0f) return 1.0f;
            IFAULT = 3;
            return 0.0f;
        }
        for (int i = 1; i <= 4; ++i) PN[i] = PN[i + 2];
        if (std::fabs(PN[5]) >= OFLO)
            for (int i = 1; i <= 4; ++i) PN[i] /= OFLO;
    }
}

}  // namespace

float GAMAIN(double X, float P, float G, int& IFAULT) {
    IFAULT = 0;
    if (P <= 0.0f) IFAULT = 1;
    if (X < 0.0) IFAULT = 2;
    if (IFAULT > 0 || X == 0.0) return 0.0f;
    const float factor = f32(std::exp(static_cast<double>(P) * std::log(X) - X - static_cast<double>(G)));
    // A factor beyond single precision (from a limit or a shape that is not a
    // number, or a ln Gamma too coarse for a huge shape) gives no ratio.
    if (!std::isfinite(factor)) {
        IFAULT = 3;
        return 0.0f;
    }
    if (X > 1.0 && X >= static_cast<double>(P)) return gamain_fraction(X, P, factor, IFAULT);
    return gamain_series(X, P, factor, IFAULT);
}

}  // namespace quor
