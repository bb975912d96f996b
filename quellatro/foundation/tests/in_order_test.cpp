#include <gtest/gtest.h>

#include <string>

#include "foundation/in_order.h"

namespace {

// A record's fields go to the stream in the order listed, and a failed field does not stop the
// ones after it from being tried.
TEST(InOrderTest, FieldsRunLeftToRightAndEveryOneIsTriedAfterAFailure) {
    std::string calls;
    auto field = [&calls](char name, int result) {
        calls += name;
        return result;
    };
    EXPECT_EQ(1, AllInOrder({field('a', 1), field('b', 1), field('c', 1)}));
    EXPECT_EQ("abc", calls);

    calls.clear();
    EXPECT_EQ(0, AllInOrder({field('a', 0), field('b', 1), field('c', 1)}));
    EXPECT_EQ("abc", calls);

    calls.clear();
    EXPECT_EQ(0, AllInOrder({field('a', 1), field('b', 1), field('c', 0)}));
    EXPECT_EQ("abc", calls);
}

}  // namespace
