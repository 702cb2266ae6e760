#include "stats/descriptive_stats.h"

#include <cmath>

#include "console/messages.h"

namespace quor {

void MEANSD(Io& io, VecRef<const double> X, int N, double& MEAN, double& SD, double& VAR, double XMISS, bool USEMISS) {
    int n = N;
    double sum = 0.0;
    for (int i = 1; i <= N; ++i) {
        if (USEMISS && X(i) == XMISS)
            --n;
        else
            sum += X(i);
    }
    if (n < 1) {
        ERRMESS(io, 224);
        return;
    }
    const double count = static_cast<double>(n);
    MEAN = sum / count;
    double d1 = 0.0;
    double d2 = 0.0;
    for (int i = 1; i <= N; ++i) {
        if (USEMISS && X(i) == XMISS) continue;
        double d = X(i) - MEAN;
        d1 += d;
        d2 += d * d;
    }
    if (n < 2) {
        ERRMESS(io, 224);
        return;
    }
    VAR = (d2 - d1 * d1 / count) / (count - 1.0);
    if (!std::isnan(VAR)) SD = std::sqrt(VAR);
}

}  // namespace quor
