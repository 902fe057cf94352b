/*
 * Checks that a subscriber gets the current value at once, then only values that differ, until its
 * token is unsubscribed.
 */
#include <gtest/gtest.h>

#include "host/Observable.h"

TEST(ObservableTest, SubscribeDeliversNowAndEqualSetsNotifyNobody) {
    host::Observable<int> v(3);
    std::vector<int> seen;
    auto token = v.Subscribe([&](const int& x) { seen.push_back(x); });
    v.Set(3);
    v.Set(4);
    v.Set(4);
    v.Unsubscribe(token);
    v.Set(5);
    EXPECT_EQ(seen, (std::vector<int>{3, 4}));
    EXPECT_EQ(v.Value(), 5);
}
