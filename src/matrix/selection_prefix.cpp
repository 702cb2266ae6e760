#include "matrix/selection_prefix.h"

#include <algorithm>

#include "matrix/selection_order.h"

namespace quor {

void SelectionPrefix::clear() {
    keys_.clear();
    ids_.clear();
    now_.clear();
    unordered_.clear();
    heap_.clear();
    moved_.clear();
    left_ = 0;
    step_ = 0;
    next_unordered_ = 0;
    started_ = false;
}

void SelectionPrefix::add(int position, double key) {
    keys_.push_back(order_key(key));
    ids_.push_back(position);
}

void SelectionPrefix::add_unordered(int position) { unordered_.push_back(position); }

void SelectionPrefix::start() {
    started_ = true;
    now_ = ids_;
    left_ = size();
    heap_.reserve(keys_.size());
    for (int k = 0; k < size(); ++k) heap_.push_back({keys_[k], ids_[k], k});
    std::make_heap(heap_.begin(), heap_.end());
}

// The record of the list now at a position, -1 when it is none of those added.
int SelectionPrefix::record_at(int position) const {
    if (auto m = moved_.find(position); m != moved_.end() && now_[m->second] == position) return m->second;
    auto it = std::lower_bound(ids_.begin(), ids_.end(), position);
    if (it == ids_.end() || *it != position) return -1;
    const int k = static_cast<int>(it - ids_.begin());
    return now_[k] == position ? k : -1;
}

bool SelectionPrefix::next(int& position) {
    if (!started_) start();
    if (left_ == 0) return false;
    // The next step's position: a record that is not a number stays put.
    ++step_;
    while (next_unordered_ < unordered_.size() && unordered_[next_unordered_] <= step_) {
        if (unordered_[next_unordered_] == step_) ++step_;
        ++next_unordered_;
    }
    Waiting taken{};
    do {
        std::pop_heap(heap_.begin(), heap_.end());
        taken = heap_.back();
        heap_.pop_back();
    } while (now_[taken.k] != taken.at);
    if (taken.at != step_) {
        // The record at this step's position moves to where the taken one stood.
        const int k = record_at(step_);
        if (k >= 0) {
            now_[k] = taken.at;
            moved_[taken.at] = k;
            heap_.push_back({keys_[k], taken.at, k});
            std::push_heap(heap_.begin(), heap_.end());
        }
    }
    now_[taken.k] = 0;
    --left_;
    position = ids_[taken.k];
    return true;
}

}  // namespace quor
