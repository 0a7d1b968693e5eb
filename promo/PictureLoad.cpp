/*
 * Fetches a picture, decodes it into a texture and puts it on the panel's image, in a routine that
 * waits for the request.
 */
#include "promo/PictureLoad.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/image/Sprite.h"
#include "engine/image/Texture.h"
#include "engine/net/WaitRequest.h"
#include "engine/net/WebRequest.h"
#include "engine/ui/Image.h"

namespace BrindleAdSdk {

// The panel and shown are used after the wait, so both must outlive it; the address is the
// routine's own copy.
eng::Routine loadPicture(eng::Engine& engine, std::string address, eng::Object* panel, bool* shown) {
  auto request = eng::WebRequest::get(engine, address);
  co_await eng::WaitRequest(request);
  if (request->failed()) {
    eng::logInfo("filenotfound" + request->error());
    co_return;
  }
  auto texture = eng::Texture::create(512, 512, eng::TextureFormat::DXT1, false);
  // A body that does not decode ends the routine without a log line, and shown stays unset.
  if (!texture->loadImage(request->bytes())) co_return;
  if (auto* image = panel ? panel->get<eng::Image>() : nullptr) {
    image->setEnabled(true);
    image->sprite = eng::Sprite::create(texture, {0.5f, 0.5f}, 128);
    if (shown) *shown = true;
  }
}

}  // namespace BrindleAdSdk
