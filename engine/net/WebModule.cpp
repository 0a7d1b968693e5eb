// Starting, polling and finishing web requests and file reads.
#include "engine/net/WebModule.h"

#include <cerrno>
#include <chrono>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/BoundedFile.h"
#include "engine/core/Log.h"
#include "engine/net/FileAddress.h"

namespace eng {

WebModule::WebModule(Engine& engine) : EngineModule(engine) {
  // Reference-counted by curl, so several engines in one process (tests) each hold their own.
  curlReady_ = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!curlReady_) logError("Web: curl could not start; every web request will fail");
  if (curlReady_ && !multi_) logError("Web: curl could not make a multi handle; every web request will fail");
}

WebModule::~WebModule() {
  for (auto& r : transfers_) {
    detach(*r);
    if (!r->done_) r->finish("the engine shut down");
  }
  transfers_.clear();
  for (auto& r : files_)
    if (!r->done_) r->finish("the engine shut down");
  files_.clear();
  multi_ = CurlMulti();
  if (curlReady_) curl_global_cleanup();
}

std::shared_ptr<WebRequest> WebModule::get(std::string address) { return get(std::move(address), settings_.limits); }

std::shared_ptr<WebRequest> WebModule::get(std::string address, const RequestLimits& limits) {
  auto request = std::make_shared<WebRequest>(std::move(address));
  request->maxBody_ = limits.maxBodyBytes;
  const std::string scheme = FileAddress::scheme(request->url());
  if (FileAddress::hasControlCharacter(request->url())) {
    files_.push_back(request);  // refused in readFile, next frame, like every other failure
  } else if (scheme == "http" || scheme == "https") {
    startTransfer(request, limits);
  } else {
    // Files (and addresses we refuse) finish next frame too, so callers see one behaviour for every address.
    files_.push_back(request);
  }
  return request;
}

std::shared_ptr<WebRequest> WebModule::getWebOnly(std::string address) {
  return getWebOnly(std::move(address), settings_.limits);
}

std::shared_ptr<WebRequest> WebModule::getWebOnly(std::string address, const RequestLimits& limits) {
  const std::string scheme = FileAddress::scheme(address);
  if (scheme == "http" || scheme == "https") return get(std::move(address), limits);
  auto request = std::make_shared<WebRequest>(std::move(address));
  request->maxBody_ = limits.maxBodyBytes;
  request->webOnly_ = true;
  files_.push_back(request);
  return request;
}

void WebModule::startTransfer(const std::shared_ptr<WebRequest>& r, const RequestLimits& limits) {
  if (!curlReady_ || !multi_ || !(r->easy_ = CurlEasy())) {
    files_.push_back(r);
    return;
  }
  CURL* e = r->easy_.get();
  curl_easy_setopt(e, CURLOPT_URL, r->url_.c_str());
  curl_easy_setopt(e, CURLOPT_PRIVATE, r.get());
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WebRequest::onBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, r.get());
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &WebRequest::onHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, r.get());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, r->curlError_);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  // Only web addresses go to curl, also after a redirect: never file:// or other schemes a server names.
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, settings_.followRedirects ? 1L : 0L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, long(std::max(0, limits.maxRedirects)));
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(settings_.connectTimeoutSeconds * 1000));
  if (limits.deadlineSeconds > 0) curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, long(limits.deadlineSeconds * 1000));
  // A declared length over the cap fails before any of the body arrives; onBody stops the rest.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(std::min<std::size_t>(limits.maxBodyBytes, 0x7fffffffffffffffull)));
  if (settings_.stallTimeoutSeconds > 0) {
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, std::max(1L, limits.lowSpeedBytesPerSecond));
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, long(settings_.stallTimeoutSeconds));
  }
  if (curl_multi_add_handle(multi_.get(), e) != CURLM_OK) {
    r->easy_ = CurlEasy(nullptr);
    files_.push_back(r);
    return;
  }
  transfers_.push_back(r);
  curlDue_ = {};  // a new transfer wants curl at once
}

void WebModule::beginFrame() {
  if (!files_.empty()) {
    // Taken out first: a caller's code run from here must not see the list change under it.
    auto files = std::move(files_);
    files_.clear();
    for (auto& r : files)
      if (!r->done_) readFile(*r);
  }
  if (transfers_.empty()) return;

  // Requests that were aborted, or that nobody holds any more, are taken off curl before it moves them on.
  std::erase_if(transfers_, [this](const std::shared_ptr<WebRequest>& r) {
    if (!r->done_ && r.use_count() > 1) return false;
    detach(*r);
    if (!r->done_) r->finish("aborted");
    return true;
  });
  if (transfers_.empty()) return;

  // A new frame's share for each transfer; those paused at last frame's share go on (curl hands over
  // the chunk it kept, inside curl_easy_pause).
  bool resumed = false;
  for (auto& r : transfers_) {
    r->frameBytes_ = 0;
    if (r->paused_ && r->easy_) {
      r->paused_ = false;
      resumed = true;
      curl_easy_pause(r->easy_.get(), CURLPAUSE_CONT);
    }
  }

  // One poll over every socket; curl is only run when one has something or a timer of its own is due,
  // because running it makes a read attempt on each transfer.
  const auto now = std::chrono::steady_clock::now();
  int ready = 0;
  curl_multi_wait(multi_.get(), nullptr, 0, 0, &ready);
  if (ready == 0 && !resumed && now < curlDue_) return;
  int running = 0;
  curl_multi_perform(multi_.get(), &running);
  long ms = -1;
  curl_multi_timeout(multi_.get(), &ms);
  curlDue_ = now + std::chrono::milliseconds(ms < 0 ? 1000 : ms);
  int queued = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi_.get(), &queued)) {
    if (msg->msg != CURLMSG_DONE) continue;
    void* owner = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &owner);
    if (owner) complete(*static_cast<WebRequest*>(owner), msg->data.result);
  }
  std::erase_if(transfers_, [](const std::shared_ptr<WebRequest>& r) { return r->done_; });
}

void WebModule::complete(WebRequest& r, CURLcode result) {
  curl_easy_getinfo(r.easy_.get(), CURLINFO_RESPONSE_CODE, &r.responseCode_);
  std::string error;
  if (r.tooLarge_ || result == CURLE_FILESIZE_EXCEEDED) {
    error = "the answer is larger than the " + std::to_string(r.maxBody_) + " bytes accepted";
    r.body_.clear();
    r.body_.shrink_to_fit();
  } else if (result != CURLE_OK) {
    error = r.curlError_[0] ? r.curlError_ : curl_easy_strerror(result);
  } else if (r.responseCode_ >= 400) {
    error = "HTTP " + std::to_string(r.responseCode_) + (r.statusReason_.empty() ? "" : " " + r.statusReason_);
  } else if (r.responseCode_ >= 300) {
    // A redirect left here (not followed, or one without a target) carries no answer: its body is not
    // the document asked for, whatever it holds.
    error = "HTTP " + std::to_string(r.responseCode_) + (r.statusReason_.empty() ? "" : " " + r.statusReason_) +
            " (redirect not followed)";
    r.body_.clear();
  }
  detach(r);
  if (error.empty()) {
    r.finish({});
  } else {
    fail(r, std::move(error));
  }
}

void WebModule::detach(WebRequest& r) {
  if (!r.easy_) return;
  curl_multi_remove_handle(multi_.get(), r.easy_.get());
  r.easy_ = CurlEasy(nullptr);
}

void WebModule::fail(WebRequest& r, std::string error) {
  const std::string scheme = FileAddress::scheme(r.url_);
  const bool web = scheme == "http" || scheme == "https";
  logWarning(std::string(web ? "Web: GET " : "Web: reading ") + FileAddress::printable(r.url_) + " failed: " + error);
  r.finish(std::move(error));
}

void WebModule::readFile(WebRequest& r) {
  if (FileAddress::hasControlCharacter(r.url_)) return fail(r, "the address holds a control character");
  const std::string scheme = FileAddress::scheme(r.url_);
  if (scheme == "http" || scheme == "https") return fail(r, "curl is not available");
  if (r.webOnly_) return fail(r, "only http and https addresses are fetched here");
  if (!scheme.empty() && scheme != "file") return fail(r, "unsupported address scheme \"" + scheme + "\"");
  std::string error;
  auto path = FileAddress::toPath(r.url_, error);
  if (!path) return fail(r, error);
  // A device or pipe is refused rather than read: one that never ends would hold the frame.
  FileReadResult read = readBoundedFile(*path, r.maxBody_);
  if (!read) return fail(r, read.message);
  r.body_ = std::move(*read.bytes);
  r.finish({});
}

}  // namespace eng
