// The start-up's readings on threads of their own: the font configuration,
// the font database, the icon theme and the image plugins. What the
// user-interface thread reads after them is what it reads without them.
#include "app/startupreads.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QIcon>
#include <QImage>
#include <QStyle>

#include <thread>

namespace cantalo {
namespace {

TEST(StartUpReads, WhatTheWindowsReadAfterwardsIsThere) {
  {
    const std::jthread configuration = StartUpReads::ReadFontConfiguration();
    StartUpReads reads;
    reads.WaitForIcons();
    // Waiting again returns at once.
    reads.WaitForIcons();
    // The folder list's icons, looked up on this thread once the theme has
    // been read on the other.
    const QStyle *style = QApplication::style();
    EXPECT_FALSE(style->standardIcon(QStyle::SP_DirOpenIcon).isNull());
    EXPECT_FALSE(style->standardIcon(QStyle::SP_DirClosedIcon).isNull());
    EXPECT_FALSE(QFontDatabase::families().isEmpty());
  }
  // Both threads have ended with the readings; the fonts read are still
  // the database's.
  EXPECT_FALSE(QFontDatabase::families().isEmpty());
  const QIcon open =
      QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon);
  EXPECT_FALSE(open.pixmap(16, 16).isNull());
}

TEST(StartUpReads, EndsWithoutAnyoneWaitingForIt) {
  // A start that ends before the browser loads: the destructor waits for
  // the readings.
  const std::jthread configuration = StartUpReads::ReadFontConfiguration();
  StartUpReads reads;
  SUCCEED();
}

} // namespace
} // namespace cantalo
