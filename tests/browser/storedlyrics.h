#pragma once

// The "Lyrics" section as a test stores it before the browser loads.

#include "platform/apptitle.h"
#include "platform/settingsbacking.h"
#include "settings/settingskeys.h"

#include <gtest/gtest.h>

#include <string>

namespace cantalo::testing {

// Stores the texts of Encoding and OtherFormats, each as the user's file
// would hold it.
inline void StoreLyrics(SettingsBacking &settings, const std::string &encoding,
                        const std::string &otherFormats) {
  EXPECT_TRUE(
      settings
          .SetValue(kAppName, settings::kLyrics, settings::kEncoding, encoding)
          .Ok());
  EXPECT_TRUE(settings
                  .SetValue(kAppName, settings::kLyrics,
                            settings::kOtherFormats, otherFormats)
                  .Ok());
}

} // namespace cantalo::testing
