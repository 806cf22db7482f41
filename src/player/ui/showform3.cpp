#include "player/ui/showform3.h"

#include "player/ui/form3.h"

namespace cantalo {

bool ShowForm3(QWidget &browser, const Form3Source &source,
               SettingsBacking &store, MessageBox &messages, Clock &clock,
               const DeviceFactory &makeDevice,
               const std::function<void(Form3 &)> &shown) {
  std::unique_ptr<Sequencer> device = makeDevice();
  if (!device) {
    return false;
  }
  // The window goes before the device it plays on.
  // The real device also takes the key, the tempo and the channels.
  auto *adjustments = dynamic_cast<SongAdjustments *>(device.get());
  auto player = std::make_unique<Form3>(store, messages, *device, adjustments,
                                        clock, &browser);
  switch (player->Load(source)) {
  case Form3LoadOutcome::Failed:
    return false;
  case Form3LoadOutcome::SongNotRead:
    // Its messages are shown; the window closes without being shown.
    return true;
  case Form3LoadOutcome::Loaded:
    break;
  }
  if (shown) {
    shown(*player);
  }
  player->exec();
  return true;
}

} // namespace cantalo
