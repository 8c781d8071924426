/*
 * Checks that SortDrawList, given a list built newest first, leaves the edges in exactly the order
 * that inserting them one by one with InsertSorted gives: greater depth first, and among equal
 * depths the later-queued edge first. BothOrders builds both lists over one vector of edges, and
 * Order reads each list back as indices, so the tests compare plain index vectors. The depths run
 * from a hand-checked case through random ties to NaN, infinities, signed zeros, raw bit patterns,
 * and the empty and one-edge lists.
 */
#include "render/draw_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

// Walks the m_pNext chain and turns each node back into its index by pointer difference, which
// holds only while every node lives in edges.
std::vector<int> Order(const CEdge* pHead, const std::vector<CEdge>& edges)
{
    std::vector<int> order;
    for (const CEdge* e = pHead; e; e = e->m_pNext)
        order.push_back(static_cast<int>(e - edges.data()));
    return order;
}

// Queues the edges in index order both ways: by the defining insertion, and
// newest first followed by SortDrawList. Returns both orders.
std::pair<std::vector<int>, std::vector<int>> BothOrders(const std::vector<float>& depths)
{
    std::vector<CEdge> edges(depths.size());
    for (size_t i = 0; i < depths.size(); ++i)
        edges[i].m_fDepth = depths[i];

    CEdge* pInserted = nullptr;
    for (CEdge& e : edges)
        e.InsertSorted(pInserted);
    const std::vector<int> inserted = Order(pInserted, edges);

    // Pushing each edge onto the front leaves the last index at the head, the newest-first order
    // the sort must keep among equal depths.
    CEdge* pSorted = nullptr;
    for (CEdge& e : edges) {
        e.m_pNext = pSorted;
        pSorted = &e;
    }
    // Scratch room as the test sizes it: one stretch per edge and two 64-bit words per edge.
    std::vector<CEdgeStretch> stretches(edges.size());
    std::vector<uint64_t> order(2 * edges.size());
    SortDrawList(pSorted, CSortRoom{stretches.data(), order.data()});
    return {inserted, Order(pSorted, edges)};
}

TEST(DrawList, InsertionPutsFarthestFirstAndNewestFirstAmongEquals)
{
    const auto orders = BothOrders({0.5f, 0.25f, 0.75f, 0.5f, 0.25f});
    // Index 2 (0.75) leads; of the 0.5s, index 3 came later and so precedes 0; likewise 4 precedes
    // 1 among the 0.25s.
    EXPECT_EQ(orders.first, (std::vector<int>{2, 3, 0, 4, 1}));
    EXPECT_EQ(orders.second, orders.first);
}

TEST(DrawList, SortMatchesInsertionOnRandomDepthsWithTies)
{
    std::mt19937 rng(20261217);
    for (int trial = 0; trial < 2000; ++trial) {
        const int n = static_cast<int>(rng() % 300);
        // Few distinct values make ties common, as edges queued from one
        // vertex share its depth.
        const int nDistinct = 1 + static_cast<int>(rng() % 40);
        std::vector<float> depths(n);
        for (float& d : depths)
            d = static_cast<float>(rng() % nDistinct) / nDistinct;
        const auto orders = BothOrders(depths);
        ASSERT_EQ(orders.second, orders.first) << "trial " << trial;
    }
}

TEST(DrawList, SortMatchesInsertionWithSignedZerosInfinitiesAndNaN)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float pool[] = {nan, inf, -inf, 0.0f, -0.0f, 0.5f, 0.25f, 1.0f};
    std::mt19937 rng(7);
    for (int trial = 0; trial < 2000; ++trial) {
        std::vector<float> depths(rng() % 60);
        for (float& d : depths)
            d = pool[rng() % (sizeof pool / sizeof pool[0])];
        const auto orders = BothOrders(depths);
        ASSERT_EQ(orders.second, orders.first) << "trial " << trial;
    }
}

TEST(DrawList, SortMatchesInsertionOnArbitraryFloatBits)
{
    // Any bit pattern: both signs, subnormals, huge values, every byte of
    // the representation varying, and the odd NaN.
    std::mt19937 rng(1234);
    for (int trial = 0; trial < 300; ++trial) {
        std::vector<float> depths(rng() % 700);
        for (float& d : depths) {
            // Even trials mask out the exponent bits and keep the sign and fraction, so every
            // value is a zero or a subnormal of either sign.
            const uint32_t nBits = static_cast<uint32_t>(rng()) & (trial % 2 ? 0xFFFFFFFFu : 0x807FFFFFu);
            std::memcpy(&d, &nBits, sizeof d);
        }
        const auto orders = BothOrders(depths);
        ASSERT_EQ(orders.second, orders.first) << "trial " << trial;
    }
}

TEST(DrawList, EmptyAndSingleLists)
{
    EXPECT_TRUE(BothOrders({}).second.empty());
    EXPECT_EQ(BothOrders({0.3f}).second, (std::vector<int>{0}));
}

} // namespace
