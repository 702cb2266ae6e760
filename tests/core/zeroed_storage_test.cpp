#include "core/zeroed_storage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/mat.h"

namespace quor {
namespace {

// A page source that takes its blocks from the heap and notes every call.
struct NotingPages {
    // Static because the callbacks receive no object, so the records outlive a test and must be
    // cleared in SetUp.
    static inline std::vector<std::size_t> mapped, unmapped, dropped;
    static inline bool refuse_map = false, refuse_drop = false;
    static inline void* last_unmapped = nullptr;

    static void* map(std::size_t bytes) {
        mapped.push_back(bytes);
        // The call is noted even when refused; calloc supplies the zeros expected of a new matrix.
        return refuse_map ? nullptr : std::calloc(bytes, 1);
    }
    static void unmap(void* block, std::size_t bytes) {
        unmapped.push_back(bytes);
        last_unmapped = block;
        std::free(block);
    }
    static bool drop(void* block, std::size_t bytes) {
        dropped.push_back(bytes);
        // A refusal leaves the old contents in place, so any zeros found afterwards were written
        // by the caller.
        if (refuse_drop) return false;
        std::memset(block, 0, bytes);
        return true;
    }
    static constexpr detail::PageSource source{map, unmap, drop};
};

class ZeroedStorage : public ::testing::Test {
protected:
    void SetUp() override {
        NotingPages::mapped.clear();
        NotingPages::unmapped.clear();
        NotingPages::dropped.clear();
        NotingPages::refuse_map = NotingPages::refuse_drop = false;
        NotingPages::last_unmapped = nullptr;
    }
    // The installed source outlasts the test body, and the heap test asserts that none is set.
    void TearDown() override { detail::use_page_source(nullptr); }

    // A matrix of at least the mapped size, every element written.
    static constexpr int kRows = 1024, kCols = 64;  // 512 KiB of doubles
    static constexpr std::size_t kBytes = std::size_t{kRows} * kCols * sizeof(double);
    static void write_all(Mat<double>& m) {
        // The smallest value written is 1 + 1 = 2, so all_zero cannot pass on elements that were
        // never cleared.
        for (int j = 1; j <= kCols; ++j)
            for (int i = 1; i <= kRows; ++i) m(i, j) = i + j;
    }
    static bool all_zero(const Mat<double>& m) {
        for (int j = 1; j <= kCols; ++j)
            for (int i = 1; i <= kRows; ++i)
                if (m(i, j) != 0.0) return false;
        return true;
    }
};

TEST_F(ZeroedStorage, WithoutAPageSourceLargeBlocksComeFromTheHeapZeroed) {
    ASSERT_EQ(detail::page_source(), nullptr);
    Mat<double> m(kRows, kCols);
    EXPECT_TRUE(all_zero(m));
    write_all(m);
    m.zero();
    EXPECT_TRUE(all_zero(m));
}

TEST_F(ZeroedStorage, LargeBlocksGoThroughThePageSourceSmallOnesNever) {
    detail::use_page_source(&NotingPages::source);
    {
        // 100 doubles take 800 bytes; the single entry in mapped shows that they bypassed the
        // source.
        Vec<double> small(100);
        Mat<double> large(kRows, kCols);
        EXPECT_EQ(NotingPages::mapped, std::vector<std::size_t>{kBytes});
        EXPECT_TRUE(all_zero(large));
        write_all(large);
        large.zero();
        EXPECT_EQ(NotingPages::dropped, std::vector<std::size_t>{kBytes});
        EXPECT_TRUE(all_zero(large));
    }
    // Checked after the inner block closes, because the destructor of the large matrix is what
    // returns its pages.
    EXPECT_EQ(NotingPages::unmapped, std::vector<std::size_t>{kBytes});
}

TEST_F(ZeroedStorage, RefusedDropStillZeroesTheBlock) {
    detail::use_page_source(&NotingPages::source);
    NotingPages::refuse_drop = true;
    Mat<double> m(kRows, kCols);
    write_all(m);
    m.zero();
    EXPECT_EQ(NotingPages::dropped.size(), 1u);
    EXPECT_TRUE(all_zero(m));
}

TEST_F(ZeroedStorage, RefusedMapIsOutOfMemory) {
    detail::use_page_source(&NotingPages::source);
    NotingPages::refuse_map = true;
    Mat<double> m;
    EXPECT_EQ(m.allocate(kRows, kCols), ALLOC_OUT_OF_MEMORY);
    EXPECT_FALSE(m.allocated());
}

TEST_F(ZeroedStorage, BlockIsReleasedThroughTheSourceThatSuppliedIt) {
    Mat<double> from_heap(kRows, kCols);
    detail::use_page_source(&NotingPages::source);
    Mat<double> mapped(kRows, kCols);
    // Kept before the release so that it can be compared with the pointer unmap receives.
    void* block = mapped.data();
    // The source changes while both blocks live: each goes back where it came from.
    detail::use_page_source(nullptr);
    from_heap.release();
    EXPECT_TRUE(NotingPages::unmapped.empty());
    mapped.release();
    EXPECT_EQ(NotingPages::unmapped, std::vector<std::size_t>{kBytes});
    EXPECT_EQ(NotingPages::last_unmapped, block);
}

}  // namespace
}  // namespace quor
