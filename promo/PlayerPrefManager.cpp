/*
 * Keeps reward totals directly in the engine's store, with no copy in memory. The first instance
 * to awake becomes the shared one, and a later one destroys its own object.
 */
#include "promo/PlayerPrefManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace BrindleAdSdk {

void PlayerPrefManager::awake() {
  if (instance_ && instance_ != this) {
    scene().destroy(&object());
    return;
  }
  instance_ = this;
}
void PlayerPrefManager::onDestroy() {
  // A destroyed duplicate must not clear the pointer to the instance that stays.
  if (instance_ == this) instance_ = nullptr;
}
void PlayerPrefManager::start() { eng::logInfo("initialized PlayerPrefManager"); }

// With 50 stored, a call with 20 leaves 70; a negative value takes away, with no lower limit.
void PlayerPrefManager::SetGameCoins(int v) { engine().store().setInt("Coins", engine().store().getInt("Coins") + v); }
void PlayerPrefManager::SetGameDiamonds(int v) { engine().store().setInt("Diamonds", engine().store().getInt("Diamonds") + v); }
void PlayerPrefManager::SetGameGems(int v) { engine().store().setInt("Gems", engine().store().getInt("Gems") + v); }
void PlayerPrefManager::SetGameReward(int c, int d, int g) {
  SetGameCoins(c);
  SetGameDiamonds(d);
  SetGameGems(g);
}
int PlayerPrefManager::GetGameCoins() { return engine().store().getInt("Coins"); }
int PlayerPrefManager::GetGameDiamonds() { return engine().store().getInt("Diamonds"); }
int PlayerPrefManager::GetGameGems() { return engine().store().getInt("Gems"); }

}  // namespace BrindleAdSdk
