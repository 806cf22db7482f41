// Plays a song on the device in a small window with the transport control,
// showing the position, so the device can be seen at work:
//   device_demo SONG [SECONDS]
// It presses play itself, as a user would, and quits after SECONDS (10).
#include "platform/fluidsynth/fluidsynthsequencer.h"
#include "platform/qt/mmcontrol.h"
#include "platform/qt/qtmessagebox.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace {

// Turns the device's status ticks into a line of text: each tick reads position, length and mode
// afresh and rewrites the label. The main function opens the song with ticks off, then a delayed
// click on the transport control starts play and ticks are turned on. Both the listener and the
// timers rely on the event loop, which runs until the quit timer fires.
class PositionShown final : public cantalo::SequencerListener {
public:
  PositionShown(const cantalo::Sequencer &device, QLabel &label)
      : device_(device), label_(label) {}
  void PlayRequested() override {}
  void StatusUpdate() override {
    label_.setText(QString("Position %1 of %2, mode %3")
                       .arg(device_.Position())
                       .arg(device_.Length())
                       .arg(static_cast<int>(device_.Mode())));
  }
  void PauseRequested() override {}
  void RewindRequested() override {}

private:
  const cantalo::Sequencer &device_;
  QLabel &label_;
};

} // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  // Counted after QApplication has taken its own options out of argv, so argv[1] is the song even
  // when Qt options come first.
  if (argc < 2) {
    return 2;
  }
  // atoi gives 0 for text that is no number, so "abc", "0" and "-5" all run for 1 second.
  const int seconds = argc > 2 ? std::max(1, atoi(argv[2])) : 10;
  QWidget window;
  window.setWindowTitle("Cantalo: sequencer device");
  cantalo::QtMessageBox messages(&window);
  cantalo::SoundFontNotice notice;
  cantalo::FluidSynthSequencer device(messages, notice);
  auto *layout = new QVBoxLayout(&window);
  auto *song = new QLabel(QFileInfo(argv[1]).fileName(), &window);
  auto *sound =
      new QLabel(QString("SoundFont: %1\nOutput: %2")
                     .arg(QString::fromStdString(device.SoundFont()))
                     .arg(QString::fromStdString(device.OutputName())),
                 &window);
  auto *position = new QLabel(&window);
  auto *control = new cantalo::MMControl(device, &window);
  layout->addWidget(song);
  layout->addWidget(sound);
  layout->addWidget(position);
  layout->addWidget(control, 0, Qt::AlignHCenter);
  PositionShown shown(device, *position);
  device.SetListener(&shown);
  device.SetDeviceType(cantalo::SequencerDeviceType::Sequencer);
  device.SetTimeFormat(cantalo::SequencerTimeFormat::SongPointer);
  device.SetFileName(argv[1]);
  device.SetUpdateInterval(0);
  static_cast<void>(device.Command(cantalo::SequencerCommand::Open));
  window.resize(420, 160);
  window.show();
  // The lambda captures locals by reference, which holds because exec() below keeps main's frame
  // alive.
  QTimer::singleShot(300, [&] {
    control->PlayButton()->click();
    device.SetUpdateInterval(1);
  });
  // Counted from here, not from the click: 10 seconds leave about 9.7 for play.
  QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
  return QApplication::exec();
}
