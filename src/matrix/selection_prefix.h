// The first records of the selection sort's order, taken one at a time.
//
// The selection sort (see selection_order.h) fills position i = 1, 2, ...
// with the leftmost record of the smallest key from i on, and the record it
// pushes aside moves to the place the taken one left. While records with keys
// of at most a bound remain, every step takes one of them; the records with
// larger keys are never taken before, and only their places matter. So the
// records up to the bound come out in the sort's order from those records and
// their positions alone, which is much less work than sorting a long list of
// which only a short head is read.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace quor {

class SelectionPrefix {
public:
    // A record of the list: its position 1..N and its distance key.
    void clear();
    // Positions must be added in ascending order.
    void add(int position, double key);
    // A position whose key is not a number: the sort never moves its record.
    void add_unordered(int position);
    int size() const { return static_cast<int>(keys_.size()); }
    // The next record of the sort's order among those added, by its
    // position in the list as given; false when none is left.
    bool next(int& position);

private:
    struct Waiting {
        std::uint64_t key;
        int at;  // where the record stood when this entry was made
        int k;   // its entry in keys_ and ids_
        // The heap's order: the smallest key, then the leftmost, on top.
        bool operator<(const Waiting& o) const { return key != o.key ? key > o.key : at > o.at; }
    };
    std::vector<std::uint64_t> keys_;
    std::vector<int> ids_;                // positions as given, ascending
    std::vector<int> now_;                // where each record stands; 0 once taken
    std::vector<int> unordered_;
    std::vector<Waiting> heap_;           // entries whose record has moved are stale
    std::unordered_map<int, int> moved_;  // position -> record moved there
    int left_ = 0;                        // records not yet taken
    int step_ = 0;                        // the position filled last
    std::size_t next_unordered_ = 0;
    bool started_ = false;
    int record_at(int position) const;
    void start();
};

}  // namespace quor
