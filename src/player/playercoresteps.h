/*
 * Passes the window controller's load and resize steps straight to a PlayerCore. The adapter holds
 * only a reference, so the core must outlive it; the song checks stay in the core.
 */
#pragma once

#include "player/form3controller.h"
#include "player/player.h"

namespace cantalo {

// The steps of the real core.
class PlayerCoreSteps final : public Form3CoreSteps {
public:
  explicit PlayerCoreSteps(PlayerCore &core) : core_(core) {}
  void PrepareLines() override { core_.PrepareLines(); }
  BackgroundLoad LoadBackground() override { return core_.LoadBackground(); }
  void SetStartingValues() override { core_.SetStartingValues(); }
  void StopForResize() override { core_.StopForResize(); }
  void ShowInterimPage() override { core_.ShowInterimPage(); }

private:
  PlayerCore &core_;
};

} // namespace cantalo
