#include <gtest/gtest.h>

#include <thread>

#include "tovi/core/CriticalSectionLock.h"

using Tovi::CriticalSectionGuard;
using Tovi::CriticalSectionLock;

TEST(CriticalSectionLockTest, HolderMayEnterAgainOthersWait) {
    CriticalSectionLock lock;
    auto otherThreadEnters = [&lock] {
        bool entered = false;
        std::thread other([&] {
            entered = lock.TryEnter();
            if (entered) lock.Leave();
        });
        other.join();
        return entered;
    };
    {
        CriticalSectionGuard outer(lock);
        {
            CriticalSectionGuard inner(lock);  // re-entered on the same thread
            EXPECT_FALSE(otherThreadEnters());
        }
        EXPECT_FALSE(otherThreadEnters()) << "still held by the outer guard";
    }
    EXPECT_TRUE(otherThreadEnters());
}
