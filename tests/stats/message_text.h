// Expected lines of numbered messages, written out in the tests: the head
// (" ERROR #166: ") and the text, which the message line pads to 80
// characters.
#pragma once

#include <string>

namespace quor {

inline std::string numbered(const std::string& head, const std::string& text) {
    std::string padded = text;
    if (padded.size() < 80) padded.resize(80, ' ');
    return head + padded + "\n";
}

}  // namespace quor
