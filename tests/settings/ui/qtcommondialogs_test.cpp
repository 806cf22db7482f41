/*
 * Checks the filter translation and drives real Qt dialogs without a user. A Choose call blocks
 * until its dialog closes, so each dialog test first queues an answer with WhenShown and only then
 * makes the call. The answer runs inside the dialog's own event loop, where it can note what the
 * dialog started with and then accept or reject it. What the call returns is compared after the
 * loop has ended.
 */
#include "settings/ui/qtcommondialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace cantalo {
namespace {

TEST(QtFileFilter, ShowsTheBitmapFilterForBmpInAnyCase) {
  EXPECT_EQ(ToQtFileFilter("Bitmap Files (*.BMP)|*.BMP"),
            "Bitmap Files (*.BMP *.bmp)");
  // A pattern is followed by its twin in the other case, whichever case it came in. "*.*" has no
  // letters and so gains no twin, and ";;" parts the entries.
  EXPECT_EQ(ToQtFileFilter("Songs (*.kar)|*.kar;*.MID|All (*.*)|*.*"),
            "Songs (*.kar *.KAR *.MID *.mid);;All (*.*)");
}

// Runs `answer` on the modal dialog of type T as soon as it is shown.
template <typename T> void WhenShown(std::function<void(T *)> answer) {
  auto *timer = new QTimer(qApp);
  // Captured by value, since this function returns before the dialog exists.
  QObject::connect(timer, &QTimer::timeout, [timer, answer] {
    // The cast gives null while no modal dialog, or one of another type, is active, and the timer
    // then tries again.
    if (auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget())) {
      // Stopped before the answer runs, so that it cannot be given twice. The timer is inside its
      // own signal here, hence deleteLater.
      timer->stop();
      timer->deleteLater();
      answer(dialog);
    }
  });
  timer->start(0);
}

TEST(QtCommonDialogs, TheColourDialogStartsFromTheColourAndGivesTheChoice) {
  QtCommonDialogs dialogs;
  QColor start;
  WhenShown<QColorDialog>([&start](QColorDialog *dialog) {
    start = dialog->currentColor();
    dialog->setCurrentColor(QColor(0x11, 0x22, 0x33));
    dialog->accept();
  });
  // A Colour holds red in its lowest byte: 0x00FF8040 is red 40, green 80, blue FF, and the choice
  // 11, 22, 33 comes back as 0x00332211.
  EXPECT_EQ(dialogs.ChooseColour(0x00FF8040), Colour{0x00332211});
  EXPECT_EQ(start, QColor(0x40, 0x80, 0xFF));
}

TEST(QtCommonDialogs, ACancelledColourDialogGivesNothing) {
  QtCommonDialogs dialogs;
  WhenShown<QColorDialog>([](QColorDialog *dialog) { dialog->reject(); });
  EXPECT_EQ(dialogs.ChooseColour(kYellow), std::nullopt);
}

TEST(QtCommonDialogs, TheFontDialogStartsFromTheFontAndGivesTheChoice) {
  QtCommonDialogs dialogs;
  WhenShown<QFontDialog>([](QFontDialog *dialog) {
    QFont chosen("DejaVu Serif");
    chosen.setPointSizeF(14);
    dialog->setCurrentFont(chosen);
    dialog->accept();
  });
  const auto chosen = dialogs.ChooseFont(DefaultDisplayOptions().font);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(chosen->name, "DejaVu Serif");
  EXPECT_EQ(chosen->size, 14.0f);
  EXPECT_FALSE(chosen->bold);
}

TEST(QtCommonDialogs, ACancelledFontDialogGivesNothing) {
  QtCommonDialogs dialogs;
  QFont start;
  WhenShown<QFontDialog>([&start](QFontDialog *dialog) {
    start = dialog->currentFont();
    dialog->reject();
  });
  // The dialog offers whole point sizes only.
  EXPECT_EQ(dialogs.ChooseFont(
                SongFont{"DejaVu Sans", Decimal4::FromWhole(12), true, true}),
            std::nullopt);
  EXPECT_EQ(start.family(), "DejaVu Sans");
  EXPECT_EQ(start.pointSizeF(), 12);
  EXPECT_TRUE(start.bold());
  EXPECT_TRUE(start.italic());
}

TEST(QtCommonDialogs, TheFileDialogOffersExistingBitmapsOnly) {
  QtCommonDialogs dialogs;
  QStringList filters;
  QFileDialog::FileMode mode = QFileDialog::AnyFile;
  WhenShown<QFileDialog>([&](QFileDialog *dialog) {
    filters = dialog->nameFilters();
    mode = dialog->fileMode();
    dialog->reject();
  });
  EXPECT_EQ(dialogs.ChooseOpenFile("Bitmap Files (*.BMP)|*.BMP"), std::nullopt);
  EXPECT_EQ(filters, QStringList{"Bitmap Files (*.BMP *.bmp)"});
  EXPECT_EQ(mode, QFileDialog::ExistingFile);
}

} // namespace
} // namespace cantalo
