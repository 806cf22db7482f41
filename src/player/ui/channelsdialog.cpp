/*
 * Builds a grid with one row per channel that the song's sound controls report, and connects the
 * widgets of a row straight to those controls, so nothing waits for a confirmation. The rows are
 * built once, in the constructor; later only the instrument labels are rewritten, found again by
 * object names made from the row's number. The controls are held by reference in the handlers and
 * must outlive the dialog. Each widget gets its starting value before it is connected, so filling
 * the grid changes nothing in the song.
 */
#include "player/ui/channelsdialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <utility>

namespace cantalo {

namespace {

// The instrument's name, with what the song does on the channel.
QString ChannelName(const ChannelRow &row) {
  QString name = QString::fromStdString(row.instrument);
  // A free function has no tr(), so the context is named to keep these texts with the dialog's
  // own.
  if (row.melody) {
    name += QCoreApplication::translate("ChannelsDialog", " (melody)");
  }
  if (!row.hasNotes) {
    name += QCoreApplication::translate("ChannelsDialog", " (no notes)");
  }
  return name;
}

} // namespace

void ChannelsDialog::RenameChannels(const SongSoundControls &sound) {
  for (const ChannelRow &row : sound.Channels()) {
    // The constructor gave the label this object name; a row without such a label is skipped.
    if (auto *name = findChild<QLabel *>(
            QStringLiteral("Instrument%1").arg(row.number))) {
      name->setText(ChannelName(row));
    }
  }
}

ChannelsDialog::ChannelsDialog(SongSoundControls &sound,
                               std::function<void()> muteChanged,
                               QWidget *parent)
    : QDialog(parent) {
  setObjectName("ChannelsDialog");
  setWindowTitle(tr("Channels"));
  auto *grid = new QGridLayout;
  grid->addWidget(new QLabel(tr("Channel"), this), 0, 0);
  grid->addWidget(new QLabel(tr("Instrument"), this), 0, 1);
  grid->addWidget(new QLabel(tr("Mute"), this), 0, 2);
  grid->addWidget(new QLabel(tr("Volume"), this), 0, 3);
  grid->addWidget(new QLabel(tr("Melody"), this), 0, 4);
  auto *melodies = new QButtonGroup(this);
  int line = 1;
  for (const ChannelRow &row : sound.Channels()) {
    grid->addWidget(new QLabel(QString::number(row.number), this), line, 0);
    auto *name = new QLabel(ChannelName(row), this);
    name->setObjectName(QStringLiteral("Instrument%1").arg(row.number));
    grid->addWidget(name, line, 1);
    auto *mute = new QCheckBox(this);
    mute->setObjectName(QStringLiteral("Mute%1").arg(row.number));
    mute->setAccessibleName(tr("Mute channel %1").arg(row.number));
    mute->setChecked(sound.ChannelMuted(row.channel));
    grid->addWidget(mute, line, 2);
    auto *volume = new QSpinBox(this);
    volume->setObjectName(QStringLiteral("Volume%1").arg(row.number));
    volume->setAccessibleName(tr("Volume of channel %1").arg(row.number));
    volume->setRange(0, 100);
    volume->setSingleStep(10);
    volume->setSuffix(QStringLiteral(" %"));
    volume->setValue(sound.ChannelVolume(row.channel));
    grid->addWidget(volume, line, 3);
    // The handlers outlive this loop, so they keep their own copy of the number instead of the
    // reference row.
    const int channel = row.channel;
    if (row.hasNotes) {
      auto *melody = new QRadioButton(this);
      melody->setObjectName(QStringLiteral("Melody%1").arg(row.number));
      melody->setAccessibleName(
          tr("Guide melody on channel %1").arg(row.number));
      melody->setChecked(row.melody);
      melodies->addButton(melody);
      grid->addWidget(melody, line, 4);
      connect(melody, &QRadioButton::toggled, this,
              [this, &sound, muteChanged, channel](bool on) {
                // A change of pick toggles two buttons, the old one off and the new one on; the
                // off signal is ignored. A refused channel leaves the names alone and runs no
                // callback.
                if (on && sound.SetMelodyChannel(channel)) {
                  RenameChannels(sound);
                  if (muteChanged) {
                    muteChanged();
                  }
                }
              });
    }
    connect(mute, &QCheckBox::toggled, this,
            [&sound, muteChanged, channel](bool on) {
              sound.SetChannelMuted(channel, on);
              if (muteChanged) {
                muteChanged();
              }
            });
    connect(volume, &QSpinBox::valueChanged, this,
            [&sound, channel](int value) {
              sound.SetChannelVolume(channel, value);
            });
    ++line;
  }
  melodies->setExclusive(true);
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  // Close has the reject role, so it arrives as rejected; the changes already made stay.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(buttons);
}

} // namespace cantalo
