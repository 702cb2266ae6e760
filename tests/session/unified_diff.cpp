/*
 * Turns two texts into a readable diff for failed comparisons. Both are split into lines, a
 * longest-common-subsequence table yields one script of kept, removed and added lines, and the
 * changes in that script are then printed as hunks with their surrounding kept lines. The table
 * has a cell for each pair of lines, so time and memory grow with the product of the two line
 * counts.
 */
#include "unified_diff.h"

#include <algorithm>
#include <sstream>

namespace quor::testing {

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            // The marker makes texts that differ only in their final newline differ in this line
            // too.
            lines.push_back(text.substr(start) + "\\ (no newline at end)");
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

namespace {
// One line of the edit script: ' ' kept, '-' only expected, '+' only actual.
struct Edit {
    char op;
    std::size_t a, b;  // line numbers (0-based) in expected and actual
};

std::vector<Edit> edit_script(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    const std::size_t n = a.size(), m = b.size();
    // Longest common subsequence lengths of the suffixes.
    std::vector<std::vector<unsigned>> lcs(n + 1, std::vector<unsigned>(m + 1, 0));
    // Filled from the ends, because each cell reads its neighbours at i + 1 and j + 1.
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            lcs[i][j] = a[i] == b[j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
    std::vector<Edit> script;
    std::size_t i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && a[i] == b[j]) {
            script.push_back({' ', i++, j++});
        } else if (i < n && (j == m || lcs[i + 1][j] >= lcs[i][j + 1])) {
            // A tie goes to the removal, so a changed line prints as '-' before '+'.
            script.push_back({'-', i++, j});
        } else {
            script.push_back({'+', i, j++});
        }
    }
    return script;
}
}  // namespace

std::string unified_diff(const std::string& expected, const std::string& actual, const std::string& label) {
    if (expected == actual) return "";
    const auto a = split_lines(expected);
    const auto b = split_lines(actual);
    const auto script = edit_script(a, b);
    std::ostringstream out;
    out << "--- expected " << label << "\n+++ actual " << label << "\n";
    const std::size_t context = 3;
    std::size_t k = 0;
    while (k < script.size()) {
        if (script[k].op == ' ') {
            ++k;
            continue;
        }
        // A hunk: from `context` kept lines before the change to `context` after the last change near it.
        std::size_t first = k >= context ? k - context : 0;
        std::size_t last = k;
        // Up to six kept lines between changes stay in one hunk; seven or more split it, so the
        // contexts of neighbouring hunks cannot overlap.
        for (std::size_t q = k; q < script.size(); ++q) {
            if (script[q].op != ' ') last = q;
            else if (q - last > 2 * context) break;
        }
        std::size_t end = std::min(script.size(), last + context + 1);
        std::size_t na = 0, nb = 0;
        for (std::size_t q = first; q < end; ++q) {
            // Kept lines count on both sides: script ' ', '-', '+', ' ' gives 3 and 3.
            if (script[q].op != '+') ++na;
            if (script[q].op != '-') ++nb;
        }
        out << "@@ -" << script[first].a + 1 << "," << na << " +" << script[first].b + 1 << "," << nb << " @@\n";
        for (std::size_t q = first; q < end; ++q) {
            const Edit& e = script[q];
            // An added line must be read from b, since its a index may already be a.size().
            out << e.op << (e.op == '+' ? b[e.b] : a[e.a]) << "\n";
        }
        k = end;
    }
    return out.str();
}

}  // namespace quor::testing
