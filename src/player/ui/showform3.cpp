#include "player/ui/showform3.h"

#include "player/ui/form3.h"

namespace cantalo {

bool ShowForm3(QWidget &browser, const Form3Source &source,
               SettingsBacking &store, MessageBox &messages, Clock &clock,
               const DeviceFactory &makeDevice,
               const std::function<void(Form3 &)> &shown) {
  SequencerDevice device = makeDevice();
  if (!device.sequencer) {
    return false;
  }
  // The window goes before the device it plays on.
  auto player = std::make_unique<Form3>(store, messages, *device.sequencer,
                                        device.adjustments, clock, &browser);
  player->SetLiveSound(device.sound);
  if (const Outcome loaded = player->Load(source); !loaded.Ok()) {
    // A refused song has shown its messages; the window closes without
    // being shown. Any other failure is the browser's to report.
    return loaded.Is(Outcome::kRefused);
  }
  if (shown) {
    shown(*player);
  }
  player->exec();
  return true;
}

} // namespace cantalo
