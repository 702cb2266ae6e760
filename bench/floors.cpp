// The one-core floor of each step of the speed table: a plain loop on one
// thread doing only the step's arithmetic over the 2,878,800 pairs of 2400
// units (the units of bench_field_effect's file), on data already in memory,
// with nothing of the run around it (no matrices of the run, no listing, no
// graph, no page brought in). The gap between a step's time in the table and
// its floor is what the program costs beyond the arithmetic.
//
//   bench_floors [repetitions]
//
// Prints the best of the repetitions (5 unless given) for each loop, with a
// checksum that shows the loop did its work; exits with 1 when one is not a
// finite, non-zero number.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int UNITS = 2400;

struct Units {
    std::vector<double> lat, lon, cos_lat, sin_lat;
};

// The places of bench_field_effect's groups.
Units units() {
    Units u;
    const double to_radians = std::acos(-1.0) / 180.0;
    for (int g = 1; g <= UNITS; ++g) {
        const double lat = 30.0 + (g % 97) * 0.17, lon = -120.0 + (g % 89) * 0.41;
        u.lat.push_back(lat);
        u.lon.push_back(lon * to_radians);
        u.cos_lat.push_back(std::cos(lat * to_radians));
        u.sin_lat.push_back(std::sin(lat * to_radians));
    }
    return u;
}

double best_of(int reps, const std::function<double()>& loop, double& check) {
    double best = 1e30;
    for (int k = 0; k < reps; ++k) {
        const auto t0 = Clock::now();
        check = loop();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    return best;
}

// A stable least-significant-digit radix sort of (key, position) pairs, one
// byte a pass: the plain form of what the sorts of the pair lists do first.
void radix_sort(std::vector<std::uint64_t>& key, std::vector<std::int32_t>& pos) {
    const std::size_t n = key.size();
    std::vector<std::uint64_t> k2(n);
    std::vector<std::int32_t> p2(n);
    for (int d = 0; d < 8; ++d) {
        std::size_t count[257] = {};
        for (std::size_t e = 0; e < n; ++e) ++count[((key[e] >> (8 * d)) & 0xFF) + 1];
        if (count[((key[0] >> (8 * d)) & 0xFF) + 1] == n) continue;
        for (int b = 1; b <= 256; ++b) count[b] += count[b - 1];
        for (std::size_t e = 0; e < n; ++e) {
            const std::size_t at = count[(key[e] >> (8 * d)) & 0xFF]++;
            k2[at] = key[e];
            p2[at] = pos[e];
        }
        key.swap(k2);
        pos.swap(p2);
    }
}

std::uint64_t order_key(double d) {
    std::uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return (b >> 63) ? ~b : (b | (std::uint64_t{1} << 63));
}

}  // namespace

int main(int argc, char** argv) {
    const int reps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const Units u = units();
    const double R = static_cast<double>(3959.873f);
    const std::size_t pairs = static_cast<std::size_t>(UNITS) * (UNITS - 1) / 2;
    std::vector<double> dist(pairs), gam(pairs);
    int failures = 0;
    auto report = [&](const char* what, double seconds, double check) {
        const bool ok = std::isfinite(check) && check != 0.0;
        if (!ok) ++failures;
        std::printf("%-44s %8.1f ms   check %.6g%s\n", what, seconds * 1e3, check, ok ? "" : "  FAILED");
    };
    double check = 0.0;

    double t = best_of(reps, [&] {
        std::size_t q = 0;
        double s = 0.0;
        for (int i = 0; i < UNITS; ++i)
            for (int j = i + 1; j < UNITS; ++j) {
                double a = std::acos(u.cos_lat[i] * u.cos_lat[j] * std::cos(u.lon[j] - u.lon[i]) + u.sin_lat[i] * u.sin_lat[j]);
                if (std::isnan(a)) a = 0.0;
                s += dist[q++] = R * a;
            }
        return s;
    }, check);
    report("DIST GEO: great-circle distance per pair", t, check);

    std::vector<double> root(UNITS);
    for (int i = 0; i < UNITS; ++i) root[i] = std::sqrt(u.lat[i] * u.lat[i] + 1.0);
    t = best_of(reps, [&] {
        std::size_t q = 0;
        double s = 0.0;
        for (int i = 0; i < UNITS; ++i)
            for (int j = i + 1; j < UNITS; ++j) s += gam[q++] = (1.0 + u.lat[i] * u.lat[j]) / (root[i] * root[j]);
        return s;
    }, check);
    report("SINGLE CORR: cosine of slopes per pair", t, check);

    t = best_of(reps, [&] {
        double num = 0.0, lden = 0.0, fden = 0.0;
        for (std::size_t q = 0; q < pairs; ++q) {
            num = num + gam[q] * dist[q] * 1.0;
            lden = lden + gam[q] * 1.0 * 1.0;
            fden = fden + dist[q] * 1.0;
        }
        return num + lden + fden;
    }, check);
    report("DO: the three sums in pair order", t, check);

    std::vector<std::uint64_t> key(pairs);
    std::vector<std::int32_t> pos(pairs);
    t = best_of(reps, [&] {
        for (std::size_t q = 0; q < pairs; ++q) {
            key[q] = order_key(dist[q]);
            pos[q] = static_cast<std::int32_t>(q);
        }
        radix_sort(key, pos);
        return static_cast<double>(pos[pairs / 2]) + 1.0;
    }, check);
    report("DO: stable radix sort of the distances", t, check);

    std::vector<double> sorted(pairs);
    for (std::size_t q = 0; q < pairs; ++q) sorted[q] = dist[static_cast<std::size_t>(pos[q])];
    t = best_of(reps, [&] {
        const int npts = 639;
        const double lo = sorted.front(), width = (sorted.back() - lo) / npts;
        std::vector<double> sum(npts + 1, 0.0);
        std::vector<int> count(npts + 1, 0);
        std::size_t q = 0;
        for (int b = 1; b <= npts; ++b) {
            const double edge = b * width + lo;
            for (; q < pairs && (b == npts || !(sorted[q] > edge)); ++q) {
                sum[b] += gam[static_cast<std::size_t>(pos[q])];
                ++count[b];
            }
        }
        double s = 0.0;
        for (int b = 1; b <= npts; ++b) s += count[b] ? sum[b] / count[b] : 0.0;
        return s;
    }, check);
    report("DO: 639 bin means over the sorted pairs", t, check);

    t = best_of(reps, [&] {
        std::vector<double> score(pairs, 0.0);
        for (int variable = 0; variable < 3; ++variable) {
            const std::vector<double>& v = variable == 0 ? u.lat : variable == 1 ? u.lon : u.cos_lat;
            std::size_t q = 0;
            for (int i = 0; i < UNITS; ++i)
                for (int j = i + 1; j < UNITS; ++j, ++q) {
                    key[q] = order_key(std::fabs(v[i] - v[j]));
                    pos[q] = static_cast<std::int32_t>(q);
                }
            radix_sort(key, pos);
            for (std::size_t m = 0; m < pairs; ++m)
                score[static_cast<std::size_t>(pos[m])] += static_cast<double>(pairs - m - 1) / static_cast<double>(pairs);
        }
        return score[12345];
    }, check);
    report("MULTIPLE CORR: 3 variables, sort and scores", t, check);

    std::printf("(%zu pairs; one thread; best of %d)\n", pairs, reps);
    return failures == 0 ? 0 : 1;
}
