/*
 * Logs the component's gameid and writes it to the store on awake.
 */
#include "promo/GameId.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace BrindleAdSdk {

void GameId::awake() {
  eng::logInfo(gameid);
  engine().store().setString("GameId", gameid);
}

}  // namespace BrindleAdSdk
