/*
 * Sends one bounded request and turns its outcome into a single success or failure call on the
 * delegate. seturl has to come first, as the request takes whatever address is set; setPackage or
 * SendRequest then starts it. The delegate is dropped when the response arrives, so a handler
 * serves one answer.
 */
#include "promo/NetworkHandler.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/WaitRequest.h"
#include "engine/net/WebModule.h"
#include "promo/BrindleNetworkHandlerDelegate.h"
#include "promo/Korvexlocal.h"
#include "promo/KorvexAds.h"
#include "promo/UtilsSdk.h"

namespace BrindleAdSdk {

void NetworkHandler::seturl() {
  if (Korvexlocal::xmltype == XML::Global) url = KorvexAds::UR;
  else if (Korvexlocal::xmltype == XML::AGlobal) url = KorvexAds::AUR;
}

void NetworkHandler::setPackage(const std::string&) {
  // The delegate also gives access to the engine, so without it nothing can be sent.
  if (!networkDelegate) return;
  if (UtilsSdk::isInternetConnected(networkDelegate->engine())) SendRequest();
  else eng::logInfo("Internet Not Available...");
}

void NetworkHandler::SendRequest() {
  if (!networkDelegate) return;
  // The address comes from a downloaded document: web addresses only, never a local file.
  // A document is small and due inside the start-up's window: the request is bounded to match.
  eng::RequestLimits limits;
  limits.maxBodyBytes = kMaxDocumentBytes;
  limits.deadlineSeconds = 10;
  auto request = networkDelegate->engine().module<eng::WebModule>().getWebOnly(url, limits);
  UtilsSdk::Log("URL is: " + url);
  // The routine holds a shared pointer to the handler, which keeps it alive until the response
  // even if its creator lets go. shared_from_this needs the shared ownership that create sets up.
  networkDelegate->startRoutine(WaitForRequest(shared_from_this(), std::move(request)));
}

eng::Routine NetworkHandler::WaitForRequest(std::shared_ptr<NetworkHandler> self, std::shared_ptr<eng::WebRequest> request) {
  co_await eng::WaitRequest(request);
  BrindleNetworkHandlerDelegate* d = self->networkDelegate;
  // Cleared before the callbacks, so a delegate that calls setPackage on this handler from inside
  // one gets no second request.
  self->networkDelegate = nullptr;
  if (!d) co_return;
  if (request->failed()) {
    UtilsSdk::Log("WWW Error: " + request->error());
    // A body of exactly 262144 bytes still passes.
    d->NetworkCallFailure(request->error());
  } else if (request->text().size() > kMaxDocumentBytes) {
    const std::string why = "document too large (" + std::to_string(request->text().size()) + " bytes)";
    eng::logError("promo: " + self->url + ": " + why + "; ignored");
    d->NetworkCallFailure(why);
  } else if (request->text().find("site-info") != std::string::npos) {
    UtilsSdk::Log("URL is: " + self->url);
    d->NetworkCallFailure("No Ad File Found");
  } else {
    UtilsSdk::Log("WWW Ok!: " + request->text());
    d->NetworkCallSuccess(request->text());
  }
}

}  // namespace BrindleAdSdk
