// The privacy text in UI text fields, deciphered once a run; and PrivacyTextGetter, which loads the same
// text and the splash picture on request.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace eng {
class Text;
}

namespace BrindleAdSdk {

class Privacy_PolicyUIText : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "Privacy_PolicyUIText"; }

  std::vector<eng::Text*> privacyUI;
  static inline std::string result;
  static inline bool check = false;

  void PrivacyEnd();
  void OnPrivacyClick() {}
  static void reset() {
    result.clear();
    check = false;
  }

 protected:
  void start() override;
  void bind(eng::Bindings& b) override;

 private:
  void loadText();
  std::string filePath;
};

class PrivacyTextGetter : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "PrivacyTextGetter"; }

  static inline std::string privacy_Content;
  eng::Object* G_loadingsplash = nullptr;

  void onloadprivacycontent();

 protected:
  void bind(eng::Bindings& b) override;

 private:
  std::string filePath, imagePath;
};

/// The deciphered privacy text, or "" (logged) when it is missing or does not decipher.
std::string readPrivacyText(eng::Engine& engine);

}  // namespace BrindleAdSdk
