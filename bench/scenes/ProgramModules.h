// The modules the program sets up around its scenes, so that the scene benches measure what a player
// gets: UI canvases and events, the GUI pass, sound, and the adverts drawn over the scene. The network
// stays off, so the adverts are the shipped house adverts, and nothing is opened.
#pragma once

#include "engine/audio/AudioModule.h"
#include "engine/core/Engine.h"
#include "engine/gui/GuiModule.h"
#include "engine/net/AddressOpener.h"
#include "engine/net/NetworkReachability.h"
#include "engine/ui/UiRenderer.h"
#include "promo/AGameUtils.h"

inline void installProgramModules(eng::Engine& engine) {
  eng::installUi(engine);
  eng::installGui(engine);
  engine.module<eng::AudioModule>();
  engine.module<eng::NetworkReachability>().setForceOffline(true);
  engine.module<eng::AddressOpener>().configure({.launch = false});
  BrindleAdSdk::installPromo(engine);
}
