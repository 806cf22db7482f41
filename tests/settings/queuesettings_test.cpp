/*
 * Pins the queue section's key texts, its defaults and the range of its pause. Reads and writes go
 * through an in-memory backing, new for each case, and every read reports the keys that failed in
 * the value whose Any() is checked.
 */
#include "settings/queuesettings.h"

#include "settings/settingskeys.h"
#include "testkit/memorysettingsbacking.h"

#include <gtest/gtest.h>

namespace cantalo {
namespace {

using testing::MemorySettingsBacking;

TEST(QueueSettings, AreASectionOfTheirOwnWhoseDefaultsLeaveTheProgramAsBefore) {
  EXPECT_EQ(QueueSection().name, "Queue");
  ASSERT_EQ(QueueSection().rows.size(), 3u);
  EXPECT_EQ(QueueSection().rows[0].key, "AutoAdvance");
  EXPECT_EQ(QueueSection().rows[0].defaultText, "False");
  EXPECT_EQ(QueueSection().rows[1].key, "PauseSeconds");
  EXPECT_EQ(QueueSection().rows[1].defaultText, "5");
  MemorySettingsBacking store;
  // The pause starts at 9 instead of 5, so the comparison with a new record holds only if the read
  // overwrites fields whose keys are missing.
  QueueSettings queue{true, 9, true};
  EXPECT_FALSE(ReadQueueSettings(store, queue).Any());
  EXPECT_EQ(queue, QueueSettings{});
}

TEST(QueueSettings, TakeAPauseFromNoneToAMinuteAndNothingElse) {
  struct Case {
    const char *text;
    std::int16_t seconds;
    bool failed;
  };
  // Both ends, 0 and 60, are taken; 61 and -1 lie just outside, so they give the default 5 and a
  // failure.
  const Case cases[] = {{"0", 0, false}, {"60", 60, false}, {"61", 5, true},
                        {"-1", 5, true}, {"soon", 5, true}, {"12", 12, false}};
  for (const Case &c : cases) {
    MemorySettingsBacking store;
    EXPECT_TRUE(store
                    .SetValue(kAppName, settings::kQueue,
                              settings::kPauseSeconds, c.text)
                    .Ok());
    QueueSettings queue;
    EXPECT_EQ(ReadQueueSettings(store, queue).Any(), c.failed) << c.text;
    EXPECT_EQ(queue.pauseSeconds, c.seconds) << c.text;
  }
}

TEST(QueueSettings, WriteAndReadBack) {
  MemorySettingsBacking store;
  const QueueSettings written{true, 12, true};
  ASSERT_TRUE(WriteQueueSettings(store, written).Ok());
  QueueSettings read;
  EXPECT_FALSE(ReadQueueSettings(store, read).Any());
  EXPECT_EQ(read, written);
}

} // namespace
} // namespace cantalo
