/*
 * Lets the user choose a text encoding by showing the same sample lyrics decoded in each one. The
 * constructor builds the controls and fills them from the controller's working settings; after
 * that the edits live in the controls alone until accept() takes them over and asks the controller
 * to store them. Each list row carries its encoding as item data, and both directions of copying
 * go by that data, so neither the row order nor the translated texts matter to them.
 */
#include "settings/ui/lyricsdialog.h"

#include "platform/qt/qttext.h"
#include "platform/qt/textdecoder.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace cantalo {

namespace {

// The sample on one line: its line breaks as spaces, runs of spaces as one.
QString SampleLine(const QString &text) { return text.simplified(); }

} // namespace

LyricsDialog::LyricsDialog(SettingsBacking &store, MessageBox &messages,
                           const LyricsSample &sample, QWidget *parent)
    : QDialog(parent), controller_(store, messages) {
  // The rows must exist before ShowWorking can look for the working encoding among them.
  BuildControls(sample);
  ShowWorking();
}

void LyricsDialog::BuildControls(const LyricsSample &sample) {
  setObjectName("Lyrics");
  setWindowTitle(tr("Lyrics"));

  auto *caption = new QLabel(tr("&Encoding of the songs' texts"), this);
  encoding_ = new QTreeWidget(this);
  encoding_->setObjectName("Encoding");
  caption->setBuddy(encoding_);
  encoding_->setColumnCount(2);
  encoding_->setHeaderLabels({tr("Encoding"), tr("The selected song reads")});
  encoding_->setRootIsDecorated(false);
  encoding_->setUniformRowHeights(true);
  encoding_->setSelectionMode(QAbstractItemView::SingleSelection);
  encoding_->setMinimumSize(440, 300);
  for (const TextEncoding encoding : LyricsDialogEncodings()) {
    // Automatic is no encoding to decode with, so its row is decoded in the one the sample gives
    // for it, and the name shows which in brackets. With an empty sample the brackets are left
    // out.
    const TextEncoding shownIn =
        encoding == TextEncoding::Automatic ? sample.automatic : encoding;
    QString name = ToQString(TextEncodingText(encoding));
    if (encoding == TextEncoding::Automatic && !sample.text.empty()) {
      name += QStringLiteral(" (%1)").arg(ToQString(TextEncodingText(shownIn)));
    }
    // Giving the tree as parent appends the row and hands its ownership to the tree.
    auto *item = new QTreeWidgetItem(encoding_);
    item->setText(0, name);
    item->setText(1, SampleLine(TextDecoder(shownIn).Decode(sample.text)));
    // Kept as an int because TakeControls and ShowWorking read it back with toInt().
    item->setData(0, Qt::UserRole, static_cast<int>(encoding));
  }
  encoding_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);

  sampleNote_ = new QLabel(this);
  sampleNote_->setObjectName("SampleNote");
  sampleNote_->setWordWrap(true);
  sampleNote_->setText(
      sample.text.empty()
          ? tr("Select a song in the song list to see its lyrics read in "
               "each encoding.")
          : tr("Choose the encoding in which the selected song reads right. "
               "Automatic finds it for each song."));

  otherFormats_ =
      new QCheckBox(tr("&List and open other MIDI files with lyrics"), this);
  otherFormats_->setObjectName("OtherFormats");
  otherFormats_->setToolTip(QStringLiteral(
      "MIDI files (.mid, .midi) whose lyrics are not in the karaoke layout"));

  auto *buttons = new QDialogButtonBox(
      QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->setObjectName("Buttons");
  connect(buttons, &QDialogButtonBox::accepted, this, &LyricsDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &LyricsDialog::reject);
  // A double-click on an encoding chooses it and confirms, as Enter does.
  connect(encoding_, &QTreeWidget::itemDoubleClicked, this,
          [this] { accept(); });

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(caption);
  layout->addWidget(encoding_, 1);
  layout->addWidget(sampleNote_);
  layout->addWidget(otherFormats_);
  layout->addWidget(buttons);
}

// If no row carries the working encoding, none is made current here; the loop leaves the list as
// it is.
void LyricsDialog::ShowWorking() {
  const LyricsSettings &lyrics = controller_.Working();
  for (int row = 0; row < encoding_->topLevelItemCount(); ++row) {
    QTreeWidgetItem *item = encoding_->topLevelItem(row);
    if (item->data(0, Qt::UserRole).toInt() ==
        static_cast<int>(lyrics.encoding)) {
      encoding_->setCurrentItem(item);
      encoding_->scrollToItem(item);
    }
  }
  otherFormats_->setChecked(lyrics.otherFormats);
}

void LyricsDialog::TakeControls() {
  LyricsSettings &lyrics = controller_.Working();
  // Without a current row the working encoding keeps its value, so OK does not replace it with an
  // arbitrary one.
  if (const QTreeWidgetItem *item = encoding_->currentItem()) {
    lyrics.encoding =
        static_cast<TextEncoding>(item->data(0, Qt::UserRole).toInt());
  }
  lyrics.otherFormats = otherFormats_->isChecked();
}

void LyricsDialog::accept() {
  TakeControls();
  // On failure the dialog stays open with the controls untouched. The working copy already has
  // their values by then, and the next OK takes them afresh.
  if (controller_.Accept()) {
    QDialog::accept();
  }
}

} // namespace cantalo
